#include "archive/zip64_extra.h"

#include "archive/byte_source.h"

namespace archive {

namespace {

constexpr uint16_t zip64Tag = 0x0001;
// Larger values are no file's: positions computed from them could not be added up.
constexpr uint64_t largestValue = uint64_t{1} << 62;

}  // namespace

void takeZip64Fields(const uint8_t* extra, size_t length, bool localHeader, ZipWideFields& fields) {
    size_t at = 0;
    while (at + 4 <= length) {
        const uint16_t tag = le16(extra + at);
        const size_t size = le16(extra + at + 2);
        const uint8_t* data = extra + at + 4;
        at += 4 + size;
        if (at > length) return;
        if (tag != zip64Tag) continue;
        // Some writers leave out the local size that fits; the block's length tells.
        const bool bothSizes =
            localHeader && size >= 16 &&
            (fields.uncompressedSize == zip64Marker || fields.compressedSize == zip64Marker);
        uint64_t* const wanted[] = {&fields.uncompressedSize, &fields.compressedSize,
                                    &fields.localHeaderAt};
        size_t taken = 0;
        for (size_t i = 0; i < 3; ++i) {
            const bool present = *wanted[i] == zip64Marker || (bothSizes && i < 2);
            if (!present) continue;
            if (taken + 8 > size) return;
            const uint64_t value = le64(data + taken);
            taken += 8;
            if (value <= largestValue && *wanted[i] == zip64Marker) {
                *wanted[i] = value;
            }
        }
        return;
    }
}

}  // namespace archive
