// LZH: member headers from the start of the archive, each followed by the member data, up to
// the end mark (a 0 byte) or the first header that does not read whole.
#include "archive/archive.h"
#include "archive/lzh_header.h"

namespace archive {

namespace {

// LHarc's methods (-lh0- to -lh3-) are "  Frozen  "; the later ones of LHA (-lh4- to -lh7-,
// -lhd- for directories) and LArc's (-lzs-, -lz4-, -lz5-) show their ids, so that the packing
// of a member can be told in the listing.
std::string lzhMethodText(const LzhHeader& header) {
    const std::vector<uint8_t>& h = header.bytes;
    if (h.size() < 7 || h[2] != '-' || h[3] != 'l' || h[6] != '-') return "  Frozen  ";
    const uint8_t kind = h[4], id = h[5];
    const bool later = kind == 'z' || (kind == 'h' && ((id >= '4' && id <= '7') || id == 'd'));
    if (!later) return "  Frozen  ";
    return "  " + std::string(h.begin() + 2, h.begin() + 7) + "   ";
}

}  // namespace

ReadResult readLzhDirectory(ArchiveListing& listing, ByteSource& file, const std::string& fileName,
                            int32_t archiveOffset) {
    bool placed = file.seek(archiveOffset);
    writeListingHeader(listing, archiveHeaderLabel(ArchiveType::Lzh), fileName);
    if (!placed) return ReadResult::stopped("archive start out of reach");
    LzhHeader header;
    while (readLzhHeader(file, header)) {
        if (!addListingLine(listing, {header.name, header.uncompressedSize, header.compressedSize,
                                      lzhMethodText(header), header.time, header.crcShown})) {
            return ReadResult::stopped("listing full");
        }
        if (!file.skip(header.compressedSize))
            return ReadResult::stopped("member data out of reach");
    }
    if (!header.endMark) return ReadResult::stopped("member header unreadable");
    return ReadResult::complete();
}

}  // namespace archive
