// ZOO: a text header that names the first directory entry; entries are chained by their
// next-entry positions, relative to the start of the archive.
#include "archive/archive.h"
#include "archive/byte_source.h"
#include "archive/method_text.h"

#include <vector>

namespace archive {

namespace {

constexpr size_t headerSize = 34;
constexpr size_t entrySize = 56;
constexpr uint8_t longNameEntry = 2;  // entry type with a variable part after the fixed one

// The bytes of a text field up to its first NUL.
std::string textField(const uint8_t* field, size_t width) {
    size_t length = 0;
    while (length < width && field[length] != 0) ++length;
    return std::string(reinterpret_cast<const char*>(field), length);
}

// The name unpackers use: the long name (else the 13-byte one) below the directory field, '/'
// between them.
std::string entryName(ByteSource& file, const uint8_t* e) {
    std::string name = fixedName(e + 38, 13);
    if (e[4] != longNameEntry || le16(e + 51) < 2) return name;
    uint8_t lengths[2] = {};
    if (file.read(lengths, 2) != 2) return name;
    std::vector<uint8_t> fields(size_t{lengths[0]} + lengths[1]);
    if (!fields.empty() && file.read(fields.data(), fields.size()) != fields.size()) return name;
    std::string longName = textField(fields.data(), lengths[0]);
    std::string directory = textField(fields.data() + lengths[0], lengths[1]);
    if (!longName.empty()) name = longName;
    if (!directory.empty()) name = directory + "/" + name;
    return name;
}

bool startsWithZoo(const uint8_t* h) {
    return (h[0] | 0x20) == 'z' && (h[1] | 0x20) == 'o' && (h[2] | 0x20) == 'o';
}

}  // namespace

ReadResult readZooDirectory(ArchiveListing& listing, ByteSource& file, const std::string& fileName,
                            int32_t archiveOffset) {
    uint8_t h[headerSize] = {};
    if (!file.seek(archiveOffset) || file.read(h, headerSize) != headerSize || !startsWithZoo(h)) {
        return ReadResult::failed("no ZOO header");
    }
    writeListingHeader(listing, archiveHeaderLabel(ArchiveType::Zoo), fileName);

    int64_t entryAt = int64_t{archiveOffset} + le32(h + 24);
    uint8_t e[entrySize] = {};
    for (;;) {
        if (!file.seek(entryAt) || file.read(e, entrySize) != entrySize) {
            return ReadResult::stopped("directory entry cut short");
        }
        if (le32(e + 10) == 0) return ReadResult::complete();
        if (!addListingLine(listing, {entryName(file, e), le32(e + 20), le32(e + 24),
                                      storedOrLzwMethodText(e[5], true),
                                      dosMemberTime(le16(e + 14), le16(e + 16)), le16(e + 54)})) {
            return ReadResult::stopped("listing full");
        }
        // Entries are appended to the file, so the chain only runs forward; a link back
        // would list the same entries again and again.
        int64_t next = int64_t{archiveOffset} + le32(e + 6);
        if (next <= entryAt) return ReadResult::stopped("directory chain runs backwards");
        entryAt = next;
    }
}

}  // namespace archive
