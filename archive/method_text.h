// The method column of DWC and ZOO members, which share their codes: 0 stored, 1 LZW.
#pragma once

namespace archive {

inline const char* storedOrLzwMethodText(int method) {
    switch (method) {
        case 0:
            return "  Stored  ";
        case 1:
            return " Norm LZW ";
        default:
            return "  Unknown ";
    }
}

}  // namespace archive
