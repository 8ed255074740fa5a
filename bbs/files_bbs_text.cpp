/*
 * Takes the lines of a FILES.BBS apart into entries and the lines around them, and gives the line
 * to write for an entry. parseFilesBbs asks kindOf about each line and puts it in one place: an
 * entry, the continuations under it, the lines before the next entry, or the trailing lines.
 * entryLine returns the line as read until its name or description changes. isUtf8 judges raw
 * bytes and needs none of this.
 */
#include "bbs/files_bbs_text.h"

namespace sysop {

namespace {

enum class LineKind { entry, continuation, other };

// A line that begins with white space, '|' or '+' carries on the entry above it; a comment,
// header or blank line, or one that begins with a control or high byte, is no entry.
LineKind kindOf(const std::string& line) {
    if (line.empty()) return LineKind::other;
    unsigned char first = static_cast<unsigned char>(line[0]);
    if (first == ' ' || first == '\t' || first == '|' || first == '+')
        return LineKind::continuation;
    if (first == '-' || first < 0x20 || first > 0x7E) return LineKind::other;
    return LineKind::entry;
}

}  // namespace

void splitEntryLine(const std::string& line, std::string& name, std::string& description) {
    // Only the first blank splits, and a tab does not. Further blanks stay in the description:
    // "A.ZIP  Text" gives " Text", which entryLine relies on.
    size_t space = line.find(' ');
    name = line.substr(0, space);
    description = space == std::string::npos ? std::string() : line.substr(space + 1);
}

ListText parseFilesBbs(const std::vector<std::string>& lines) {
    ListText list;
    std::vector<std::string> pending;  // lines waiting for the next entry
    bool underEntry = false;
    for (const std::string& line : lines) {
        LineKind kind = kindOf(line);
        // A continuation counts only while an entry is open. After a comment or blank line it
        // waits in `pending` with that line and goes to the next entry, or to `trailing`.
        if (kind == LineKind::continuation && underEntry) {
            list.entries.back().lines.continuation.push_back(line);
            continue;
        }
        if (kind != LineKind::entry) {
            pending.push_back(line);
            underEntry = false;
            continue;
        }
        ListedEntry entry;
        splitEntryLine(line, entry.name, entry.description);
        entry.lines.lineText = line;
        entry.lines.readName = entry.name;
        entry.lines.readDescription = entry.description;
        entry.lines.before = std::move(pending);
        // A moved-from vector has no promised content, so it is emptied before it collects again.
        pending.clear();
        list.entries.push_back(std::move(entry));
        underEntry = true;
    }
    list.trailing = std::move(pending);
    return list;
}

std::string entryLine(const std::string& name, const std::string& description,
                      const EntryLines& lines, const std::string& alignment) {
    if (!lines.lineText.empty() && name == lines.readName && description == lines.readDescription)
        return lines.lineText;
    // A description that begins with white space brings its own alignment; adding `alignment`
    // would push it further right.
    if (description.empty() || description[0] == ' ' || description[0] == '\t')
        return name + " " + description;
    return name + " " + alignment + description;
}

bool isUtf8(std::string_view bytes) {
    size_t i = 0;
    while (i < bytes.size()) {
        unsigned char c = static_cast<unsigned char>(bytes[i]);
        size_t length = c < 0x80           ? 1
                        : (c >> 5) == 0x6  ? 2
                        : (c >> 4) == 0xE  ? 3
                        : (c >> 3) == 0x1E ? 4
                                           : 0;
        // The bytes 0xC0 and 0xC1 could only begin overlong pairs. The length test here keeps the
        // loop below from reading past the end.
        if (length == 0 || (length == 2 && c < 0xC2) || i + length > bytes.size()) return false;
        // Keeps the value bits of the lead byte: for three bytes the mask is 0x0F, so E2 82 AC
        // starts with 2, goes on to 0x82 and ends as 0x20AC.
        char32_t value = length == 1 ? c : c & (0x7F >> length);
        for (size_t k = 1; k < length; ++k) {
            unsigned char next = static_cast<unsigned char>(bytes[i + k]);
            if ((next & 0xC0) != 0x80) return false;
            value = (value << 6) | (next & 0x3F);
        }
        // Overlong forms, surrogates and values beyond Unicode are no UTF-8.
        if ((length == 3 && value < 0x800) ||
            (length == 4 && (value < 0x10000 || value > 0x10FFFF)) ||
            (value >= 0xD800 && value <= 0xDFFF))
            return false;
        i += length;
    }
    return true;
}

}  // namespace sysop
