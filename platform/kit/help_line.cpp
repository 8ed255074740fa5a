/*
 * Recognises the marker lines of a help text and turns a raw line into the text shown plus its
 * links. Link columns count shown characters, not raw ones, so they can be used directly on the
 * returned string.
 */
#include "platform/kit/help_line.h"

namespace kit {

namespace {

bool startsWithMarker(const std::string& line, char letter) {
    return line.size() >= 2 && line[0] == '*' && (line[1] == letter || line[1] == letter + 32);
}

}  // namespace

bool isHelpPageBreak(const std::string& line) {
    return startsWithMarker(line, 'P');
}

bool isHelpTextEnd(const std::string& line) {
    return startsWithMarker(line, 'E');
}

std::string splitHelpLine(const std::string& line, int lineNumber, std::vector<HelpLink>& links) {
    std::string shown;
    bool inLink = false;
    size_t linkStart = 0;  // in `shown`
    size_t openedAt = 0;   // in `line`, for an unclosed link
    for (size_t i = 0; i < line.size(); ++i) {
        char c = line[i];
        if (c != '^') {
            shown += c;
            continue;
        }
        // Tested before a single caret, so a doubled one neither opens nor closes a link.
        if (i + 1 < line.size() && line[i + 1] == '^') {
            shown += '^';
            ++i;
            continue;
        }
        if (!inLink) {
            inLink = true;
            linkStart = shown.size();
            openedAt = i;
        } else {
            inLink = false;
            // "See ^Copy^ now" shows "See Copy now" and records column 4 with the text "Copy".
            links.push_back({lineNumber, static_cast<int>(linkStart), shown.substr(linkStart)});
        }
    }
    if (inLink) {
        // No closing caret: the rest of the line is plain text, caret and all.
        shown.resize(linkStart);
        // Copies again from the opening caret, still halving doubled ones: "a ^b^^c" shows "a
        // ^b^c".
        for (size_t i = openedAt; i < line.size(); ++i) {
            shown += line[i];
            if (line[i] == '^' && i + 1 < line.size() && line[i + 1] == '^') ++i;
        }
    }
    return shown;
}

}  // namespace kit
