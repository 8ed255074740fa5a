// Levels 0 and 1 begin with a header size byte and a checksum byte and carry a DOS stamp and
// the name in the base header. Levels 2 and 3 begin with a 16-bit size (3: a word size of 4
// and a 32-bit size further on), carry a Unix stamp, and keep the name in extended headers.
#include "archive/lzh_header.h"

#include "archive/archive.h"

namespace archive {

namespace {

constexpr size_t levelByte = 20;
constexpr uint32_t largestHeader = 1u << 20;

bool readRest(ByteSource& file, LzhHeader& header, size_t total) {
    size_t have = header.bytes.size();
    if (total < have) return false;
    header.bytes.resize(total);
    return file.read(header.bytes.data() + have, total - have) == total - have;
}

bool readLowLevel(ByteSource& file, LzhHeader& header) {
    const size_t n = header.bytes[0];
    if (n < 20 || !readRest(file, header, n + 2)) return false;
    const uint8_t* h = header.bytes.data();
    unsigned sum = 0;
    for (size_t i = 2; i < n + 2; ++i) sum += h[i];
    if ((sum & 0xFF) != h[1]) return false;
    const size_t nameLength = h[21];
    if (22 + nameLength > n + 2) return false;
    header.name.assign(reinterpret_cast<const char*>(h + 22), nameLength);
    header.time = dosMemberTime(le16(h + 17), le16(h + 15));
    // The data's CRC-16 follows the name (a header too short for it has none).
    header.crcShown = 22 + nameLength + 2 <= n + 2 ? le16(h + 22 + nameLength) : 0;
    return true;
}

// Takes the name and directory from one extended header (type byte, data, next size).
void takeExtendedName(const uint8_t* ext, size_t dataLength, std::string& fileName,
                      std::string& directory) {
    const char* data = reinterpret_cast<const char*>(ext + 1);
    if (ext[0] == 0x01) fileName.assign(data, dataLength);
    if (ext[0] == 0x02) directory.assign(data, dataLength);
}

// The directory's parts are separated by 0xFF.
std::string joinedName(std::string directory, const std::string& fileName) {
    for (char& c : directory) {
        if (static_cast<uint8_t>(c) == 0xFF) c = '/';
    }
    if (!directory.empty() && directory.back() != '/') directory += '/';
    return directory + fileName;
}

// Extended headers of levels 2 and 3, inside the header: the size of the next one ends each
// (0 ends the list).
void readExtendedNames(LzhHeader& header, size_t first, size_t firstSize, size_t sizeWidth) {
    const std::vector<uint8_t>& h = header.bytes;
    std::string fileName, directory;
    size_t at = first, size = firstSize;
    while (size != 0) {
        if (size < 1 + sizeWidth || at + size > h.size()) break;
        takeExtendedName(h.data() + at, size - 1 - sizeWidth, fileName, directory);
        const uint8_t* next = h.data() + at + size - sizeWidth;
        at += size;
        size = sizeWidth == 2 ? le16(next) : le32(next);
    }
    header.name = joinedName(directory, fileName);
}

// Level 1 keeps its extended headers after the base header, counted in the compressed size:
// they may carry the name and its directory. Returns the bytes they take, or -1 when they do
// not read whole or would not fit the compressed size.
int64_t readLevelOneExtensions(ByteSource& file, LzhHeader& header, uint32_t compressedField) {
    const std::vector<uint8_t>& base = header.bytes;
    size_t size = le16(base.data() + base.size() - 2);
    std::string fileName, directory;
    int64_t taken = 0;
    std::vector<uint8_t> ext;
    while (size != 0) {
        if (size < 3 || taken + static_cast<int64_t>(size) > compressedField) return -1;
        ext.resize(size);
        if (file.read(ext.data(), size) != size) return -1;
        takeExtendedName(ext.data(), size - 3, fileName, directory);
        taken += static_cast<int64_t>(size);
        size = le16(ext.data() + size - 2);
    }
    if (!fileName.empty()) header.name = fileName;
    header.name = joinedName(directory, header.name);
    return taken;
}

bool readHighLevel(ByteSource& file, LzhHeader& header) {
    uint8_t* h = header.bytes.data();
    size_t total = 0, first = 0, sizeWidth = 0;
    if (header.level == 2) {
        total = le16(h);
        first = 26;
        sizeWidth = 2;
    } else {
        if (!readRest(file, header, 32)) return false;
        h = header.bytes.data();
        if (le16(h) != 4 || le32(h + 24) > largestHeader) return false;
        total = le32(h + 24);
        first = 32;
        sizeWidth = 4;
    }
    if (total < first || !readRest(file, header, total)) return false;
    h = header.bytes.data();
    size_t firstSize = sizeWidth == 2 ? le16(h + 24) : le32(h + 28);
    readExtendedNames(header, first, firstSize, sizeWidth);
    header.time = unixMemberTime(le32(h + 15));
    header.crcShown = le16(h + 21);
    return true;
}

}  // namespace

bool readLzhHeader(ByteSource& file, LzhHeader& header) {
    header = LzhHeader{};
    header.bytes.resize(levelByte + 2);
    const int64_t start = file.position();
    size_t got = file.read(header.bytes.data(), header.bytes.size());
    if (got == 0 || header.bytes[0] == 0) {
        header.endMark = true;
        return false;
    }
    if (got < header.bytes.size()) return false;
    header.level = header.bytes[levelByte];
    bool read = false;
    if (header.level <= 1) {
        // The base header may be shorter than what was read to find the level.
        header.bytes.resize(1);
        read = file.seek(start + 1) && readLowLevel(file, header);
    } else if (header.level <= 3) {
        read = readHighLevel(file, header);
    }
    if (!read) return false;
    header.compressedSize = le32(header.bytes.data() + 7);
    header.uncompressedSize = le32(header.bytes.data() + 11);
    if (header.level == 1) {
        // A level-1 base header ends in the size of the first extended header.
        if (header.bytes.size() < 22 + header.bytes[21] + 2u + 2u) return false;
        int64_t extensions = readLevelOneExtensions(file, header, header.compressedSize);
        if (extensions < 0) return false;
        header.compressedSize -= static_cast<uint32_t>(extensions);
    }
    return true;
}

}  // namespace archive
