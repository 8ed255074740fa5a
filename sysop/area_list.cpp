// The area list of the configured BBS: the reader of its type, its areas into the program
// state, and what the reader's stop means on the screen.
#include "core/core.h"
#include "platform/dos/dos.h"
#include "platform/kit/kit.h"
#include "platform/kit/palette.h"
#include "sysop/sysop.h"

namespace sysop {

namespace {

// The readers' own way out when an area record cannot be had: not the fatal exit's screen.
void memoryFailure(core::Program& p) {
    if (p.ended) return;
    kit::closeAllWindows();
    kit::resetConsoleWindow();
    kit::textAttribute(kit::attrGreyOnBlack);
    kit::clearScreen();
    kit::leaveProgramMode();
    kit::cputs("\nMemory allocation failure");
    p.ended = true;
    p.exitCode = 1;
    p.hooks.endProgram(1);
}

using Reader = areas::AreaList (*)(const std::string& bbsPath);

// The list read before is emptied and its memory given back before the reader starts; the
// areas it gives stay charged while they are the list.
int takeAreas(core::Program& p, Reader reader) {
    std::vector<BbsArea>& list = p.sysop.areaList;
    dos::farRelease(list.size() * areas::areaRecordBytes);
    list.clear();
    if (p.ended) return -1;
    areas::AreaList read = reader(p.settings.bbsPath);
    list = std::move(read.areas);
    switch (read.stop) {
        case areas::Stop::none:
            // The text configurations of today's packages say what they left out.
            if (!read.missingInclude.empty())
                core::messageAndWait(
                    p, "Included file " + read.missingInclude + " not read...press any key");
            if (read.more)
                core::messageAndWait(
                    p, "More than 255 areas...the first 255 are listed...press any key");
            return list.empty() ? -1 : 0;
        case areas::Stop::missingFile:
            core::messageAndWait(p, read.missingFile + " not found...press any key");
            return -1;
        case areas::Stop::noMemory:
            memoryFailure(p);
            return -1;
        case areas::Stop::unreadable:
            break;
    }
    return -1;
}

}  // namespace

int readOpus103Areas(core::Program& p) {
    return takeAreas(p, areas::readOpus103Areas);
}
int readOpus110Areas(core::Program& p) {
    return takeAreas(p, areas::readOpus110Areas);
}
int readMaxiAreas(core::Program& p) {
    return takeAreas(p, areas::readMaxiAreas);
}
int readQbbsAreas(core::Program& p) {
    return takeAreas(p, areas::readQbbsAreas);
}
int readFlsearchAreas(core::Program& p) {
    return takeAreas(p, areas::readFlsearchAreas);
}
int readGenericAreas(core::Program& p) {
    return takeAreas(p, areas::readGenericAreas);
}
int readMaximusAreas(core::Program& p) {
    return takeAreas(p, areas::readMaximusAreas);
}
int readHuskyAreas(core::Program& p) {
    return takeAreas(p, areas::readHuskyAreas);
}

bool knownBbsType(int bbsType) {
    return bbsType > bbsNone && bbsType <= bbsHusky;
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
