/*
 * Detects an archive's type and hands the source to the reader registered for that kind, which
 * fills the listing.
 */
#include "archive/archive.h"
#include "archive/archive_kinds.h"

namespace archive {

ArchiveType listArchive(ArchiveListing& listing, ByteSource& source, const std::string& fileName,
                        ReadResult* result) {
    emptyListing(listing);
    int32_t offset = 0;
    ArchiveType type = detectArchiveType(source, offset);
    // Set after emptyListing, which zeroes this field.
    listing.archiveOffset = offset;
    const ArchiveKind* kind = archiveKind(type);
    ReadResult read = ReadResult::failed("not an archive of a known kind");
    // An unknown type, or a kind without a reader, keeps the failure set above.
    if (kind && kind->read) read = kind->read(listing, source, fileName, offset);
    if (result) *result = read;
    return read.listed ? type : ArchiveType::none;
}

ArchiveType listArchive(ArchiveListing& listing, const std::string& fileName) {
    emptyListing(listing);
    ByteSource source;
    if (!openArchiveFile(source, fileName, listing.hooks)) return ArchiveType::none;
    return listArchive(listing, source, fileName);
}

}  // namespace archive
