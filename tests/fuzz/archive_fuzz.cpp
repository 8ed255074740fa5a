// libFuzzer target: the input becomes a file on drive C, then detection or one directory
// reader runs on it. ZORBEL_FUZZ_TARGET picks which (see CMakeLists.txt).
#include <stdlib.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>

#include "archive/archive.h"
#include "platform/dos/dos.h"

namespace {

const char* const fileName = "C:\\FUZZ.BIN";

bool writeInput(const uint8_t* data, size_t size) {
    int handle = dos::createFile(fileName);
    if (handle < 0) return false;
    bool whole = dos::writeFile(handle, data, size) == static_cast<int64_t>(size);
    dos::closeFile(handle);
    return whole;
}

char directory[] = "/tmp/archive-fuzz-XXXXXX";

// libFuzzer ends a timed run with exit(): the drive goes with it, so runs leave nothing in /tmp.
void removeDrive() {
    std::error_code ignored;
    std::filesystem::remove_all(directory, ignored);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    std::string error;
    if (!mkdtemp(directory) ||
        !dos::initDrivesFrom(std::string("C=") + directory, directory, error)) {
        abort();
    }
    atexit(removeDrive);
    setenv("TZ", "UTC", 1);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (!writeInput(data, size)) abort();
    archive::ArchiveListing listing;
    int32_t offset = 0;
    switch (ZORBEL_FUZZ_TARGET) {
        case 0:
            archive::detectArchiveType(fileName, offset);
            archive::quickArchiveCheck(fileName);
            archive::listArchive(listing, fileName);
            break;
        case 1:
            archive::readArcDirectory(listing, fileName, 0);
            break;
        case 2:
            archive::readZooDirectory(listing, fileName, 0);
            break;
        case 3:
            archive::readZipDirectory(listing, fileName, 0);
            break;
        case 4:
            archive::readLzhDirectory(listing, fileName, 0);
            break;
        case 5:
            archive::readDwcDirectory(listing, fileName);
            break;
        default:
            abort();
    }
    if (listing.lines.size() != listing.memberNames.size() ||
        listing.lines.size() != listing.members.size()) {
        abort();
    }
    return 0;
}
