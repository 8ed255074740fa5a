// QBBS 2.64: the menu files *.MNU, records of 167 bytes; a record whose first byte is a blank
// names a file area, its directory a length-prefixed text at offset 84.
#include "core/core.h"
#include "platform/dos/dos.h"
#include "sysop/area_reader.h"

namespace sysop {

namespace {

constexpr size_t menuRecordBytes = 167;
constexpr uint8_t areaMark = 32;
constexpr size_t pathLengthOffset = 84;
constexpr size_t pathOffset = 85;

// The length byte may claim more than the record holds; the text stops at the record's end
// (and, as a C text would, at a zero byte).
std::string menuPath(const std::vector<uint8_t>& record) {
    size_t length = record[pathLengthOffset];
    size_t end = std::min(record.size(), pathOffset + length);
    std::string path;
    for (size_t i = pathOffset; i < end && record[i] != 0; ++i)
        path += static_cast<char>(record[i]);
    return path;
}

// -1 on a read error, 0 when the list is full, 1 to go on.
int readMenuFile(core::Program& p, int handle) {
    int64_t length = dos::fileLength(handle);
    int64_t position = 0;
    std::vector<uint8_t> record;
    while (position < length) {
        int64_t got = areas::readRecord(handle, menuRecordBytes, record);
        if (got < 0) return -1;
        if (got == 0) break;
        position += got;
        if (record[0] == areaMark && !areas::appendArea(p, menuPath(record), "")) return 0;
    }
    return 1;
}

}  // namespace

int readQbbsAreas(core::Program& p) {
    areas::startList(p);
    const std::string& bbsPath = p.settings.bbsPath;
    for (const std::string& name : areas::findControlFiles(bbsPath, "*.MNU")) {
        int handle = dos::openFile(bbsPath + name, dos::OpenMode::read);
        if (handle < 0) return -1;
        int result = readMenuFile(p, handle);
        dos::closeFile(handle);
        if (result < 0) return -1;
        if (result == 0) break;
    }
    return areas::finishList(p);
}

}  // namespace sysop
