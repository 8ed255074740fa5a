// QBBS 2.64: the menu files *.MNU, records of 167 bytes; a record whose first byte is a blank
// names a file area, its directory a length-prefixed text at offset 84.
#include "bbs/area_reader.h"
#include "platform/dos/dos.h"

namespace sysop::areas {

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
int readMenuFile(AreaList& list, int handle) {
    int64_t length = dos::fileLength(handle);
    int64_t position = 0;
    std::vector<uint8_t> record;
    while (position < length) {
        int64_t got = readRecord(handle, menuRecordBytes, record);
        if (got < 0) return -1;
        if (got == 0) break;
        position += got;
        if (record[0] == areaMark && !appendArea(list, menuPath(record), "")) return 0;
    }
    return 1;
}

}  // namespace

AreaList readQbbsAreas(const std::string& bbsPath) {
    AreaList list;
    for (const std::string& name : findControlFiles(bbsPath, "*.MNU")) {
        int handle = dos::openFile(bbsPath + name, dos::OpenMode::read);
        int result = handle < 0 ? -1 : readMenuFile(list, handle);
        if (handle >= 0) dos::closeFile(handle);
        if (result < 0) list.stop = Stop::unreadable;
        if (result <= 0) break;
    }
    return list;
}

}  // namespace sysop::areas
