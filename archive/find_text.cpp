/*
 * Searches a byte block from its end towards its start for a text.
 */
#include "archive/find_text.h"

#include <cctype>

namespace archive {

size_t findTextBackwards(const unsigned char* block, size_t length, std::string_view text) {
    if (text.empty() || text.size() > length) return textNotFound;
    const size_t last = text.size() - 1;
    // The counter starts one too high because at-- lowers it before the body: with length 10 and 3
    // letters, at runs from 7 to 0.
    for (size_t at = length - text.size() + 1; at-- > 0;) {
        if (block[at + last] != static_cast<unsigned char>(text[last])) continue;
        bool same = true;
        for (size_t i = 0; i < last && same; ++i) {
            same = std::toupper(block[at + i]) == std::toupper(static_cast<unsigned char>(text[i]));
        }
        if (same) return at;
    }
    return textNotFound;
}

}  // namespace archive
