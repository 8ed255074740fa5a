// LZH: member headers from the start of the archive, each followed by the member data, up to
// the end mark (a 0 byte) or the first header that does not read whole.
#include "archive/archive.h"
#include "archive/lzh_header.h"

namespace archive {

int readLzhDirectory(ArchiveListing& listing, const std::string& fileName, int32_t archiveOffset) {
    ArchiveFile file;
    if (!file.open(fileName)) return -1;
    bool placed = archiveOffset == 0 || file.seek(archiveOffset);
    writeListingHeader(listing, archiveHeaderLabel(Lzh), fileName);
    LzhHeader header;
    while (placed && readLzhHeader(file, header)) {
        if (!addListingLine(listing, {header.name, header.uncompressedSize, header.compressedSize,
                                      "  Frozen  ", header.time, header.crcShown})) {
            break;
        }
        if (!file.skip(header.compressedSize)) break;
    }
    return Lzh;
}

}  // namespace archive
