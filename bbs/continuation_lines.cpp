/*
 * Splits a continuation line into its form and its text, and builds one from the two. The text is
 * cut by the length of the prefix, so both parts together always give the line back.
 */
#include "bbs/continuation_lines.h"

namespace sysop {

namespace {

bool isBlank(char c) {
    return c == ' ' || c == '\t';
}

}  // namespace

std::string continuationPrefix(const std::string& line) {
    size_t i = 0;
    while (i < line.size() && isBlank(line[i])) ++i;
    // One mark at most belongs to the form: "| + more" has the text "+ more".
    if (i < line.size() && (line[i] == '|' || line[i] == '+')) {
        ++i;
        while (i < line.size() && isBlank(line[i])) ++i;
    }
    return line.substr(0, i);
}

std::string continuationText(const std::string& line) {
    return line.substr(continuationPrefix(line).size());
}

std::string continuationLine(const std::string& prefix, const std::string& text) {
    if (!text.empty()) return prefix + text;
    // The prefix "  | " gives "  |"; an empty or blank one gives " ", since an empty line would
    // not carry on an entry.
    size_t end = prefix.find_last_not_of(" \t");
    return end == std::string::npos ? std::string(" ") : prefix.substr(0, end + 1);
}

std::vector<std::string> shownDescriptionLines(const std::string& description,
                                               const std::vector<std::string>& continuation) {
    std::vector<std::string> lines{description};
    for (const std::string& line : continuation) lines.push_back(continuationText(line));
    return lines;
}

}  // namespace sysop
