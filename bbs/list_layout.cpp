/*
 * Finds how a list lays out its descriptions and shapes new entries to match. countEntry tallies
 * the entries read, layoutOf picks the winners from those tallies, and alignmentBlanks and
 * entryFromLines apply the result. The entries must be counted first, since layoutOf sees just
 * what the tallies hold when it is called.
 */
#include "bbs/list_layout.h"

#include <algorithm>

#include "bbs/continuation_lines.h"

namespace sysop {

namespace {

// Needs a non-empty order whose keys are all in counts. Just a strictly greater count replaces
// best, so of two columns counted 4 times each the one seen first stays.
template <typename Key>
Key mostCommon(const std::map<Key, int>& counts, const std::vector<Key>& order) {
    Key best = order.front();
    for (const Key& key : order)
        if (counts.at(key) > counts.at(best)) best = key;
    return best;
}

}  // namespace

void countEntry(LayoutCount& count, const std::string& name, const std::string& description,
                const std::vector<std::string>& continuation) {
    size_t text = description.find_first_not_of(" \t");
    // Blanks alone count: a tab's column depends on the viewer.
    if (text != std::string::npos && description.find('\t') >= text) {
        // A.ZIP with 7 blanks before its text gives 5 + 1 + 7 = 13.
        size_t column = name.size() + 1 + text;
        if (count.columns[column]++ == 0) count.columnOrder.push_back(column);
        if (text > 0) count.aligned = true;
    }
    for (const std::string& line : continuation) {
        std::string prefix = continuationPrefix(line);
        // A line with no form, or all form (a separator of blanks), says nothing of the form.
        if (prefix.empty() || prefix.size() == line.size()) continue;
        if (count.prefixes[prefix]++ == 0) count.prefixOrder.push_back(prefix);
    }
}

ListLayout layoutOf(const LayoutCount& count) {
    ListLayout layout;
    // A list that puts one blank after every name keeps doing so.
    if (!count.columnOrder.empty())
        layout.descriptionColumn = count.aligned ? mostCommon(count.columns, count.columnOrder) : 0;
    if (!count.prefixOrder.empty())
        layout.continuationPrefix = mostCommon(count.prefixes, count.prefixOrder);
    return layout;
}

std::string alignmentBlanks(const ListLayout& layout, const std::string& name) {
    size_t at = name.size() + 1;
    // Comparing before subtracting keeps the unsigned difference from wrapping round.
    return at < layout.descriptionColumn ? std::string(layout.descriptionColumn - at, ' ') : "";
}

MadeEntry entryFromLines(const ListLayout& layout, const std::string& name,
                         const std::vector<std::string>& lines) {
    MadeEntry made;
    if (lines.empty()) return made;
    size_t first = lines[0].find_first_not_of(" \t");
    made.description = first == std::string::npos ? "" : lines[0].substr(first);
    std::string prefix = layout.continuationPrefix;
    if (prefix.empty()) {
        // A 15-character name pushes its description to column 16, past a layout column of 13, so
        // the blanks follow the name.
        size_t column = std::max(layout.descriptionColumn, name.size() + 1);
        prefix = std::string(column, ' ');
    }
    for (size_t i = 1; i < lines.size(); ++i)
        made.continuation.push_back(continuationLine(prefix, lines[i]));
    return made;
}

}  // namespace sysop
