// ZIP: the local file headers from the start of the archive, each followed by its name, its
// extra field and the member data. The walk ends at the first other signature.
#include "archive/archive.h"
#include "archive/archive_file.h"

namespace archive {

namespace {

const char* zipMethodText(int method) {
    static const char* const texts[] = {
        "  Stored  ", "  Shrunk  ", " Reduce(1)", " Reduce(2)",
        " Reduce(3)", " Reduce(4)", " Imploded ",
    };
    return method >= 0 && method <= 6 ? texts[method] : " Unknown  ";
}

}  // namespace

int readZipDirectory(ArchiveListing& listing, const std::string& fileName, int32_t archiveOffset) {
    writeListingHeader(listing, "ZIP", fileName);
    ArchiveFile file;
    if (!file.open(fileName)) return -1;
    if (archiveOffset != 0 && !file.seek(archiveOffset)) return 0;
    int64_t end = file.length();
    std::string name;
    for (;;) {
        uint8_t h[30];
        if (file.read(h, 4) != 4 || h[2] != 0x03 || h[3] != 0x04) break;
        if (file.read(h + 4, 26) != 26) break;
        uint32_t compressed = le32(h + 18);
        size_t nameLength = le16(h + 26);
        name.assign(nameLength, '\0');
        size_t got = file.read(name.data(), nameLength);
        name.resize(got);
        // A name is a C string to every archiver; bytes after a NUL are not part of it.
        if (size_t nul = name.find('\0'); nul != std::string::npos) name.resize(nul);
        if (!addListingLine(listing, name, le32(h + 22), compressed, zipMethodText(le16(h + 8)),
                            dosDateText(le16(h + 12)), dosTimeText(le16(h + 10)),
                            static_cast<uint16_t>(le32(h + 14)))) {
            break;
        }
        if (!file.skip(int64_t{compressed} + le16(h + 28))) break;
        if (got == 0 || file.position() >= end) break;
    }
    return 0;
}

}  // namespace archive
