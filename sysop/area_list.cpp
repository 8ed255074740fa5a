// readAreaList: the reader of the configured BBS type.
#include "core/core.h"
#include "sysop/area_files.h"
#include "sysop/area_reader.h"

namespace sysop {

namespace {

// The areas of a text configuration file into the program's list, with what the sysop must
// know of it said on the way.
int takeAreaFiles(core::Program& p, areas::AreaFiles files) {
    areas::startList(p);
    if (!files.controlRead) {
        core::messageAndWait(p, files.controlName + " not found...press any key");
        return -1;
    }
    if (!files.missingInclude.empty())
        core::messageAndWait(p,
                             "Included file " + files.missingInclude + " not read...press any key");
    for (BbsArea& area : files.areas) {
        if (!areas::appendArea(p, area.path, area.name)) break;
        p.sysop.areaList.back() = std::move(area);
    }
    if (p.ended) return -1;
    if (files.more)
        core::messageAndWait(p, "More than 255 areas...the first 255 are listed...press any key");
    return areas::finishList(p);
}

}  // namespace

bool knownBbsType(int bbsType) {
    return bbsType > bbsNone && bbsType <= bbsHusky;
}

int readMaximusAreas(core::Program& p) {
    return takeAreaFiles(p, areas::readMaximusAreaFiles(p.settings.bbsPath));
}

int readHuskyAreas(core::Program& p) {
    return takeAreaFiles(p, areas::readHuskyAreaFiles(p.settings.bbsPath));
}

int readAreaList(core::Program& p) {
    switch (p.settings.bbsType) {
        case bbsOpus103:
            return readOpus103Areas(p);
        case bbsOpus110:
            return readOpus110Areas(p);
        case bbsMaxi100:
            return readMaxiAreas(p);
        case bbsQbbs264:
            return readQbbsAreas(p);
        case bbsFlsearch:
            return readFlsearchAreas(p);
        case bbsGeneric:
            return readGenericAreas(p);
        case bbsMaximus3:
            return readMaximusAreas(p);
        case bbsHusky:
            return readHuskyAreas(p);
        default:
            // No reader: nothing is read, and sysop mode is not offered for such a type.
            return -1;
    }
}

}  // namespace sysop
