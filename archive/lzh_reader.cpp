// LZH: member headers from the start of the archive, each followed by the member data, up to
// the end mark (a 0 byte) or the first header that does not read whole.
#include "archive/archive.h"
#include "archive/lzh_header.h"

namespace archive {

namespace {

// LHarc's and LHA's methods are all "  Frozen  "; LArc's (-lzs-, -lz4-, -lz5-) show their
// names, so that a LArc archive is told from an LHA one in the listing.
std::string lzhMethodText(const LzhHeader& header) {
    const std::vector<uint8_t>& h = header.bytes;
    if (h.size() >= 7 && h[2] == '-' && h[3] == 'l' && h[4] == 'z' && h[6] == '-') {
        return "  " + std::string(h.begin() + 2, h.begin() + 7) + "   ";
    }
    return "  Frozen  ";
}

}  // namespace

int readLzhDirectory(ArchiveListing& listing, const std::string& fileName, int32_t archiveOffset) {
    ArchiveFile file;
    if (!file.open(fileName)) return -1;
    bool placed = archiveOffset == 0 || file.seek(archiveOffset);
    writeListingHeader(listing, archiveHeaderLabel(Lzh), fileName);
    LzhHeader header;
    while (placed && readLzhHeader(file, header)) {
        if (!addListingLine(listing, {header.name, header.uncompressedSize, header.compressedSize,
                                      lzhMethodText(header), header.time, header.crcShown})) {
            break;
        }
        if (!file.skip(header.compressedSize)) break;
    }
    return Lzh;
}

}  // namespace archive
