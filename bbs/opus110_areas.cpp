// Opus 1.10: one SYSTEMnn.DAT per area, its name at offset 80 and its directory at 130.
#include "bbs/area_reader.h"

namespace sysop::areas {

namespace {

constexpr size_t systemDatBytes = 512;
constexpr size_t nameOffset = 80;
constexpr size_t pathOffset = 130;

bool takeSystemDat(AreaList& list, const std::vector<uint8_t>& record) {
    std::string path = fieldText(record, pathOffset);
    if (isBlankText(path)) return true;
    return appendArea(list, std::move(path), fieldText(record, nameOffset));
}

}  // namespace

AreaList readOpus110Areas(const std::string& bbsPath) {
    return readSystemFiles(bbsPath, "SYSTEM??.DAT", systemDatBytes, takeSystemDat);
}

}  // namespace sysop::areas
