// Maxi 1.00: AREA.DAT, records of 525 bytes, the directory at offset 167 and the name at 367.
#include "bbs/area_reader.h"
#include "platform/dos/dos.h"

namespace sysop::areas {

namespace {

constexpr size_t areaDatBytes = 525;
constexpr size_t pathOffset = 167;
constexpr size_t nameOffset = 367;

}  // namespace

AreaList readMaxiAreas(const std::string& bbsPath) {
    AreaList list;
    int handle = dos::openFile(bbsPath + "AREA.DAT", dos::OpenMode::read);
    if (handle < 0) {
        list.stop = Stop::unreadable;
        return list;
    }
    int64_t length = dos::fileLength(handle);
    int64_t position = 0;
    std::vector<uint8_t> record;
    // A last record cut short reads as if its missing bytes were zero.
    do {
        int64_t got = readRecord(handle, areaDatBytes, record);
        if (got < 0) {
            list.stop = Stop::unreadable;
            break;
        }
        position += got;
        std::string path = fieldText(record, pathOffset);
        if (!isBlankText(path) && !appendArea(list, std::move(path), fieldText(record, nameOffset)))
            break;
        if (got == 0) break;
    } while (position < length);
    dos::closeFile(handle);
    return list;
}

}  // namespace sysop::areas
