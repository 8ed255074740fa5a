// libFuzzer target: detection or one directory reader runs on the input in memory.
// ZORBEL_FUZZ_TARGET picks which (see CMakeLists.txt).
#include <stdlib.h>

#include <cstddef>
#include <cstdint>
#include <string>

#include "archive/archive.h"
#include "archive/byte_source.h"

namespace {

// Hands each input to the archive code as an in-memory source and aborts when the resulting
// listing is inconsistent, which libFuzzer reports as a crash. The target number is fixed at build
// time, so one binary exercises one reader, or detection followed by the full listing.
const char* const fileName = "C:\\FUZZ.BIN";

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // Keeps local time conversions the same on every machine; the 1 overrides a TZ already set.
    setenv("TZ", "UTC", 1);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    archive::ByteSource source;
    source.openMemory(data, size);
    archive::ArchiveListing listing;
    int32_t offset = 0;
    switch (ZORBEL_FUZZ_TARGET) {
        case 0:
            archive::detectArchiveType(source, offset);
            archive::listArchive(listing, source, fileName);
            break;
        case 1:
            archive::readArcDirectory(listing, source, fileName, 0);
            break;
        case 2:
            archive::readZooDirectory(listing, source, fileName, 0);
            break;
        case 3:
            archive::readZipDirectory(listing, source, fileName, 0);
            break;
        case 4:
            archive::readLzhDirectory(listing, source, fileName, 0);
            break;
        case 5:
            archive::readDwcDirectory(listing, source, fileName, 0);
            break;
        case 6:
            archive::readArjDirectory(listing, source, fileName, 0);
            break;
        case 7:
            archive::readRarDirectory(listing, source, fileName, 0);
            break;
        // An unknown target number stops at the first input instead of fuzzing nothing.
        default:
            abort();
    }
    // The three lists run in parallel, one element per member, even for damaged input: three lines
    // with two names would abort.
    if (listing.lines.size() != listing.memberNames.size() ||
        listing.lines.size() != listing.members.size()) {
        abort();
    }
    return 0;
}
