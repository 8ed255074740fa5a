// ARC and PAK: a chain of members, each a 0x1A mark, a method byte and a fixed header, then
// the member data. Method 0 ends the archive.
#include "archive/archive.h"
#include "archive/byte_source.h"

namespace archive {

namespace {

constexpr int lastMethod = 11;  // PAK 2 "distilled"; higher bytes are no member

const char* arcMethodText(int method) {
    static const char* const texts[] = {
        "",           "    --    ", "  Stored  ", "  Packed  ", " Squeezed ", " Crunched ",
        " Crunched ", " Crunched ", " Crunched ", " Squashed ", "  Crushed ", " Distilled",
    };
    return method >= 1 && method <= lastMethod ? texts[method] : "";
}

int readMethod(ByteSource& file) {
    uint8_t method = 0;
    return file.read(&method, 1) == 1 ? method : -1;
}

}  // namespace

ReadResult readArcDirectory(ArchiveListing& listing, ByteSource& file, const std::string& fileName,
                            int32_t archiveOffset) {
    int method = file.seek(int64_t{archiveOffset} + 1) ? readMethod(file) : -1;
    writeListingHeader(listing, archiveHeaderLabel(ArchiveType::ArcPak), fileName);
    while (method >= 1 && method <= lastMethod) {
        // Method 1 is the first ARC's header, which has no separate uncompressed size.
        uint8_t h[27] = {};
        size_t want = method == 1 ? 23 : 27;
        if (file.read(h, want) != want) return ReadResult::stopped("member header cut short");
        uint32_t compressed = le32(h + 13);
        uint32_t uncompressed = method == 1 ? compressed : le32(h + 23);
        if (!addListingLine(listing,
                            {fixedName(h, 13), uncompressed, compressed, arcMethodText(method),
                             dosMemberTime(le16(h + 17), le16(h + 19)), le16(h + 21)})) {
            return ReadResult::stopped("listing full");
        }
        if (!file.skip(int64_t{compressed} + 1))
            return ReadResult::stopped("member data cut short");
        method = readMethod(file);
    }
    if (method != 0) return ReadResult::stopped("no end mark");
    return ReadResult::complete();
}

}  // namespace archive
