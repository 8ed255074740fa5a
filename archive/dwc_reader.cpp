// DWC: a 27-byte trailer ending in "DWC" near the end of the file, and the directory of
// fixed entries right before it.
#include <vector>

#include "archive/archive.h"
#include "archive/byte_source.h"
#include "archive/dwc_trailer.h"
#include "archive/find_text.h"
#include "archive/method_text.h"

namespace archive {

namespace {

constexpr int64_t blockSize = 256;
constexpr int64_t searchedBlocks = 19;
constexpr size_t trailerSize = 27;
constexpr size_t entrySize = 34;

// Distance of the trailer from the end of the file, or -1. The search covers whole 256-byte
// blocks from the end that start after the first byte of the file, at most 19 of them, read as
// one stretch so that a trailer across two blocks is found too.
int64_t findTrailer(ByteSource& file, int64_t fileLength) {
    int64_t blocks = fileLength > 0 ? (fileLength - 1) / blockSize : 0;
    if (blocks > searchedBlocks) blocks = searchedBlocks;
    if (blocks == 0) return -1;
    std::vector<unsigned char> stretch(static_cast<size_t>(blocks * blockSize));
    if (!file.seek(fileLength - blocks * blockSize) ||
        file.read(stretch.data(), stretch.size()) != stretch.size()) {
        return -1;
    }
    size_t at = findTextBackwards(stretch.data(), stretch.size(), "DWC");
    if (at == textNotFound) return -1;
    return static_cast<int64_t>(stretch.size() - at) + 24;
}

}  // namespace

bool hasDwcTrailer(ByteSource& file) {
    const int64_t fileLength = file.length();
    const int64_t distance = findTrailer(file, fileLength);
    uint8_t t[trailerSize] = {};
    return distance >= 0 && distance <= fileLength && file.seek(fileLength - distance) &&
           file.read(t, trailerSize) == trailerSize && le16(t) == trailerSize;
}

ReadResult readDwcDirectory(ArchiveListing& listing, ByteSource& file, const std::string& fileName,
                            int32_t) {
    const int64_t fileLength = file.length();
    const int64_t distance = findTrailer(file, fileLength);
    uint8_t t[trailerSize] = {};
    if (distance < 0 || distance > fileLength || !file.seek(fileLength - distance) ||
        file.read(t, trailerSize) != trailerSize || le16(t) != trailerSize) {
        return ReadResult::failed("no DWC trailer");
    }
    // Entries smaller than the fields read from them would mix two members' fields.
    const int64_t stride = t[2];
    const int64_t count = le16(t + 20);
    const int64_t directoryAt = fileLength - distance - stride * count;
    if (stride < static_cast<int64_t>(entrySize) || directoryAt < 0) {
        return ReadResult::failed("directory does not fit the file");
    }
    writeListingHeader(listing, archiveHeaderLabel(ArchiveType::Dwc), fileName);
    for (int64_t i = 0; i < count; ++i) {
        uint8_t e[entrySize];
        if (!file.seek(directoryAt + i * stride) || file.read(e, entrySize) != entrySize) {
            return ReadResult::stopped("directory entry cut short");
        }
        if (!addListingLine(listing, {fixedName(e, 13), le32(e + 13), le32(e + 21),
                                      storedOrLzwMethodText(e[29]), unixMemberTime(le32(e + 17)),
                                      le16(e + 32)})) {
            return ReadResult::stopped("listing full");
        }
    }
    return ReadResult::complete();
}

}  // namespace archive
