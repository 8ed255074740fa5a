// DOS wildcard matching on a name split at its last dot.
#include "platform/dos/internal.h"

namespace dos {

namespace {

char lower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// "*" takes the rest of the part; "?" takes one character or nothing at the part's end.
bool matchPart(const std::string& name, const std::string& mask) {
    size_t n = 0;
    for (char m : mask) {
        if (m == '*') return true;
        if (m == '?') {
            if (n < name.size()) ++n;
            continue;
        }
        if (n >= name.size() || lower(name[n]) != lower(m)) return false;
        ++n;
    }
    return n == name.size();
}

void split(const std::string& text, std::string& base, std::string& extension) {
    size_t dot = text.rfind('.');
    if (dot == std::string::npos || text == "." || text == "..") {
        base = text;
        extension.clear();
    } else {
        base = text.substr(0, dot);
        extension = text.substr(dot + 1);
    }
}

}  // namespace

bool matchWildcard(const std::string& name, const std::string& mask) {
    std::string nameBase, nameExtension, maskBase, maskExtension;
    split(name, nameBase, nameExtension);
    if (mask == "." || mask == "..") return name == mask;
    split(mask, maskBase, maskExtension);
    return matchPart(nameBase, maskBase) && matchPart(nameExtension, maskExtension);
}

}  // namespace dos
