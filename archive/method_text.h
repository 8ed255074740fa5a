// The method column of the report: ten characters.
#pragma once

#include <string>
#include <string_view>

namespace archive {

// The method column of DWC and ZOO members, which share their codes: 0 stored, 1 LZW; ZOO 2.1
// packs with LZH as method 2.
inline const char* storedOrLzwMethodText(int method, bool zoo = false) {
    switch (method) {
        case 0:
            return "  Stored  ";
        case 1:
            return " Norm LZW ";
        case 2:
            return zoo ? "   LZH    " : "  Unknown ";
        default:
            return "  Unknown ";
    }
}

// A method name centred in the column (an odd blank goes to the left); a member whose data is
// encrypted gets a '*' after its name. Longer names are cut.
inline std::string centredMethodText(std::string_view name, bool encrypted = false) {
    std::string text(name.substr(0, encrypted ? 9 : 10));
    if (encrypted) text += '*';
    const size_t pad = 10 - text.size();
    return std::string((pad + 1) / 2, ' ') + text + std::string(pad / 2, ' ');
}

}  // namespace archive
