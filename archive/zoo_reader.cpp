// ZOO: a text header that names the first directory entry; entries are chained by their
// next-entry positions, relative to the start of the archive.
#include "archive/archive.h"
#include "archive/byte_source.h"
#include "archive/method_text.h"

namespace archive {

namespace {

constexpr size_t headerSize = 34;
constexpr size_t entrySize = 56;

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
        if (!addListingLine(listing, {fixedName(e + 38, 13), le32(e + 20), le32(e + 24),
                                      storedOrLzwMethodText(e[5]),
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
