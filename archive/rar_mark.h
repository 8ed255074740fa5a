// The mark that starts a RAR archive: "Rar!" 0x1A 0x07, then 0x00 (RAR 1.5 to 4.x) or 0x01
// 0x00 (RAR 5).
#pragma once

#include <cstddef>
#include <cstdint>

#include "archive/byte_source.h"

namespace archive {

inline constexpr size_t rar4MarkSize = 7;
inline constexpr size_t rar5MarkSize = 8;

// 4 or 5 for the mark at `bytes`, 0 for none.
inline int rarMarkVersion(const uint8_t* bytes, size_t count) {
    if (count < rar4MarkSize || bytes[0] != 'R' || bytes[1] != 'a' || bytes[2] != 'r' ||
        bytes[3] != '!' || bytes[4] != 0x1A || bytes[5] != 0x07) {
        return 0;
    }
    if (bytes[6] == 0x00) return 4;
    if (bytes[6] == 0x01 && count >= rar5MarkSize && bytes[7] == 0x00) return 5;
    return 0;
}

// True when a RAR mark followed by a whole first block (the archive's, or RAR 5's encryption
// block) starts at `at`: a mark alone may be a string in a self-extractor's code. Moves the
// file's position.
bool isRarArchiveAt(ByteSource& file, int64_t at);

}  // namespace archive
