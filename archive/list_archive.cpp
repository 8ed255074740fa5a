/*
 * Detects an archive's type and lets the matching reader fill the emptied listing.
 */
#include "archive/archive.h"

namespace archive {

int listArchive(ArchiveListing& listing, const std::string& fileName) {
    emptyListing(listing);
    int32_t offset = 0;
    int type = detectArchiveType(fileName, offset, listing.hooks);
    // Stored after emptyListing, which sets this field to 0.
    listing.archiveOffset = offset;
    int result = -1;
    switch (type) {
        case ArcPak:
            result = readArcDirectory(listing, fileName, offset);
            break;
        case Zoo:
            result = readZooDirectory(listing, fileName, offset);
            break;
        case Zip:
            result = readZipDirectory(listing, fileName, offset);
            break;
        case Dwc:
            result = readDwcDirectory(listing, fileName);
            break;
        case Lzh:
            result = readLzhDirectory(listing, fileName, offset);
            break;
        default:
            break;
    }
    // Only the sign of a reader's result counts: readDwcDirectory gives 0 and readLzhDirectory
    // gives Lzh for success, and the caller gets the detected type for both.
    return result < 0 ? archiveNone : type;
}

}  // namespace archive
