// Opus 1.10: one SYSTEMnn.DAT per area, its name at offset 80 and its directory at 130.
#include "core/core.h"
#include "sysop/area_reader.h"

namespace sysop {

namespace {

constexpr size_t systemDatBytes = 512;
constexpr size_t nameOffset = 80;
constexpr size_t pathOffset = 130;

bool takeSystemDat(core::Program& p, const std::vector<uint8_t>& record) {
    std::string path = areas::fieldText(record, pathOffset);
    if (areas::isBlankText(path)) return true;
    return areas::appendArea(p, std::move(path), areas::fieldText(record, nameOffset));
}

}  // namespace

int readOpus110Areas(core::Program& p) {
    areas::startList(p);
    return areas::readSystemFiles(p, "SYSTEM??.DAT", systemDatBytes, takeSystemDat);
}

}  // namespace sysop
