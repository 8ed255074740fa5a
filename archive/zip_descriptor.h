// The data descriptor that follows the data of a ZIP member written with flag bit 3: CRC-32,
// compressed and uncompressed size, 32-bit or (ZIP64) 64-bit, with or without its signature
// 0x08074b50.
#pragma once

#include <cstdint>

#include "archive/byte_source.h"

namespace archive {

struct ZipDescriptor {
    uint32_t crc32 = 0;
    uint64_t compressedSize = 0;
    uint64_t uncompressedSize = 0;
    int64_t end = 0;  // file position just after the descriptor
};

// The descriptor at `at` whose compressed size is `compressedSize` and after which another
// header's signature or the end of the file stands. Leaves the file's position where it was.
bool zipDescriptorAt(ByteSource& file, int64_t at, uint64_t compressedSize, ZipDescriptor& found);

// The first place after `dataAt` where a descriptor stands whose compressed size is its
// distance from `dataAt`: the end of data that no header measures. Reads forward to the end of
// the file at most. Leaves the file's position where it was.
bool findZipDescriptor(ByteSource& file, int64_t dataAt, ZipDescriptor& found);

}  // namespace archive
