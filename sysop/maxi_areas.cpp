// Maxi 1.00: AREA.DAT, records of 525 bytes, the directory at offset 167 and the name at 367.
#include "core/core.h"
#include "platform/dos/dos.h"
#include "sysop/area_reader.h"

namespace sysop {

namespace {

constexpr size_t areaDatBytes = 525;
constexpr size_t pathOffset = 167;
constexpr size_t nameOffset = 367;

}  // namespace

int readMaxiAreas(core::Program& p) {
    areas::startList(p);
    int handle = dos::openFile(p.settings.bbsPath + "AREA.DAT", dos::OpenMode::read);
    if (handle < 0) return -1;
    int64_t length = dos::fileLength(handle);
    int64_t position = 0;
    std::vector<uint8_t> record;
    int result = 0;
    // A last record cut short reads as if its missing bytes were zero.
    do {
        int64_t got = areas::readRecord(handle, areaDatBytes, record);
        if (got < 0) {
            result = -1;
            break;
        }
        position += got;
        std::string path = areas::fieldText(record, pathOffset);
        if (!areas::isBlankText(path) &&
            !areas::appendArea(p, std::move(path), areas::fieldText(record, nameOffset)))
            break;
        if (got == 0) break;
    } while (position < length);
    dos::closeFile(handle);
    return result < 0 ? -1 : areas::finishList(p);
}

}  // namespace sysop
