/*
 * Tidies typed paths and texts in place, with normalisePath built from the smaller helpers.
 */
#include "config/settings.h"

namespace config {

namespace {

bool isWhite(char c) {
    return c == ' ' || (c >= '\t' && c <= '\r');
}

}  // namespace

void appendBackslash(std::string& path) {
    if (!path.empty() && path.back() != '\\') path.push_back('\\');
}

void trimWhiteSpace(std::string& text) {
    size_t first = 0;
    while (first < text.size() && isWhite(text[first])) ++first;
    // last stops at first, so text of nothing but white space becomes empty.
    size_t last = text.size();
    while (last > first && isWhite(text[last - 1])) --last;
    text = text.substr(first, last - first);
}

void trimTrailingWhiteSpace(std::string& text) {
    while (!text.empty() && isWhite(text.back())) text.pop_back();
}

// For example, " c:/tmp " becomes "c:\tmp\". Trimming comes first, or the backslash would land
// behind trailing spaces.
void normalisePath(std::string& path) {
    trimWhiteSpace(path);
    // A typed '/' separates as '\\' does; the file keeps DOS paths.
    for (char& c : path)
        if (c == '/') c = '\\';
    appendBackslash(path);
}

bool isBlank(const std::string& text) {
    for (char c : text)
        if (!isWhite(c)) return false;
    return true;
}

}  // namespace config
