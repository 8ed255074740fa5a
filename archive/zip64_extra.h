// ZIP64: a size or header offset too wide for its 32-bit field is written as 0xFFFFFFFF and
// its true value kept in the extra field's ZIP64 block (tag 0x0001).
#pragma once

#include <cstddef>
#include <cstdint>

namespace archive {

inline constexpr uint32_t zip64Marker = 0xFFFFFFFF;

struct ZipWideFields {
    uint64_t uncompressedSize = 0;
    uint64_t compressedSize = 0;
    uint64_t localHeaderAt = 0;  // central records only
};

// Replaces each field that holds zip64Marker by its value from the ZIP64 block of `extra`, in
// the format's order (uncompressed size, compressed size, header offset). A local header's
// block holds both sizes when it holds either. A value no file can reach (above 2^62), or
// a block too short for the fields it should hold, leaves the field as it was.
void takeZip64Fields(const uint8_t* extra, size_t length, bool localHeader, ZipWideFields& fields);

}  // namespace archive
