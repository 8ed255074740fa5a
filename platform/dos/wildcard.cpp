// DOS wildcard matching on a name split at its last dot.
#include "platform/dos/internal.h"

namespace dos {

namespace {

char lower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// The length of the character at `at`: a whole UTF-8 sequence (host names are UTF-8), else
// one byte.
size_t characterLength(std::string_view name, size_t at) {
    const auto b = static_cast<unsigned char>(name[at]);
    const size_t length = b >= 0xF0 && b <= 0xF4  ? 4
                          : b >= 0xE0             ? 3
                          : b >= 0xC2 && b < 0xE0 ? 2
                                                  : 1;
    if (b >= 0xF5 || at + length > name.size()) return 1;
    for (size_t i = 1; i < length; ++i)
        if ((static_cast<unsigned char>(name[at + i]) & 0xC0) != 0x80) return 1;
    return length;
}

// "*" takes the rest of the part; "?" takes one character or nothing at the part's end.
bool matchPart(std::string_view name, std::string_view mask) {
    size_t n = 0;
    for (char m : mask) {
        if (m == '*') return true;
        if (m == '?') {
            if (n < name.size()) n += characterLength(name, n);
            continue;
        }
        if (n >= name.size() || lower(name[n]) != lower(m)) return false;
        ++n;
    }
    return n == name.size();
}

void split(std::string_view text, std::string_view& base, std::string_view& extension) {
    size_t dot = text.rfind('.');
    if (dot == std::string::npos || text == "." || text == "..") {
        base = text;
        extension = {};
    } else {
        base = text.substr(0, dot);
        extension = text.substr(dot + 1);
    }
}

}  // namespace

bool sameNameBlind(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (lower(a[i]) != lower(b[i])) return false;
    return true;
}

bool matchWildcard(std::string_view name, std::string_view mask) {
    std::string_view nameBase, nameExtension, maskBase, maskExtension;
    split(name, nameBase, nameExtension);
    if (mask == "." || mask == "..") return name == mask;
    split(mask, maskBase, maskExtension);
    return matchPart(nameBase, maskBase) && matchPart(nameExtension, maskExtension);
}

}  // namespace dos
