#include "archive/zip_descriptor.h"

#include <algorithm>
#include <vector>

namespace archive {

namespace {

// The longest descriptor (signature, CRC, two 64-bit sizes) and the signature after it.
constexpr size_t longestLook = 24 + 4;

// What may follow a member: the next local header, the central directory, or an end record.
bool isHeaderSignature(const uint8_t* p) {
    if (p[0] != 'P' || p[1] != 'K') return false;
    return (p[2] == 3 && p[3] == 4) || (p[2] == 1 && p[3] == 2) || (p[2] == 5 && p[3] == 6) ||
           (p[2] == 6 && p[3] == 6);
}

// `bytes` holds the `available` bytes found at file position `at`.
bool descriptorIn(const uint8_t* bytes, size_t available, int64_t at, int64_t fileLength,
                  uint64_t compressedSize, ZipDescriptor& found) {
    struct Form {
        bool signature;
        bool wide;
    };
    // The signature is optional, so a CRC may look like one: the signed reading goes first
    // and the sizes and what follows decide.
    static constexpr Form forms[] = {{true, false}, {true, true}, {false, false}, {false, true}};
    for (const Form& form : forms) {
        const size_t sizesAt = form.signature ? 8 : 4;
        const size_t length = sizesAt + (form.wide ? 16 : 8);
        if (available < length) continue;
        if (form.signature &&
            !(bytes[0] == 'P' && bytes[1] == 'K' && bytes[2] == 7 && bytes[3] == 8)) {
            continue;
        }
        const uint64_t compressed = form.wide ? le64(bytes + sizesAt) : le32(bytes + sizesAt);
        if (compressed != compressedSize) continue;
        const int64_t end = at + static_cast<int64_t>(length);
        const bool followed =
            end == fileLength || (available >= length + 4 && isHeaderSignature(bytes + length));
        if (!followed) continue;
        found.crc32 = le32(bytes + sizesAt - 4);
        found.compressedSize = compressed;
        found.uncompressedSize = form.wide ? le64(bytes + sizesAt + 8) : le32(bytes + sizesAt + 4);
        found.end = end;
        return true;
    }
    return false;
}

}  // namespace

bool zipDescriptorAt(ByteSource& file, int64_t at, uint64_t compressedSize, ZipDescriptor& found) {
    const int64_t saved = file.position();
    uint8_t bytes[longestLook];
    const size_t got = file.seek(at) ? file.read(bytes, sizeof bytes) : 0;
    file.seek(saved);
    return descriptorIn(bytes, got, at, file.length(), compressedSize, found);
}

bool findZipDescriptor(ByteSource& file, int64_t dataAt, ZipDescriptor& found) {
    const int64_t saved = file.position();
    const int64_t length = file.length();
    constexpr size_t step = 32768;
    std::vector<uint8_t> window(step + longestLook);
    bool hit = false;
    for (int64_t chunkAt = dataAt; !hit && chunkAt < length;
         chunkAt += static_cast<int64_t>(step)) {
        if (!file.seek(chunkAt)) break;
        const size_t got = file.read(window.data(), window.size());
        if (got == 0) break;
        const size_t last = std::min(got, step);
        for (size_t i = 0; i < last && !hit; ++i) {
            const int64_t at = chunkAt + static_cast<int64_t>(i);
            hit = descriptorIn(window.data() + i, got - i, at, length,
                               static_cast<uint64_t>(at - dataAt), found);
        }
    }
    file.seek(saved);
    return hit;
}

}  // namespace archive
