// Alt-S: sysop mode on and off.
#include "core/core.h"

namespace sysop {

namespace {

constexpr const char* normalTitle = "[ Normal Mode ]";
constexpr const char* sysopTitle = "[ Sysop  Mode ]";

// Each window's list is written from its own directory: the active one first, then the other
// (made active for it), and the first one is active again afterwards.
void writeBothLists(core::Program& p) {
    int w = p.activeWindow;
    writeChangedList(p, w);
    int o = core::switchWindow(p, w);
    writeChangedList(p, o);
    core::switchWindow(p, o);
}

}  // namespace

void toggleSysopMode(core::Program& p) {
    if (p.sysopMode) {
        writeBothLists(p);
        core::showModeTitle(p, normalTitle);
        p.sysopMode = false;
        return;
    }
    // A type without a reader (a hand-edited defaults file) is no BBS either: there would be
    // no areas to pick from.
    if (!knownBbsType(p.settings.bbsType)) {
        core::messageAndWait(p, "No BBS System specified...press any key");
        return;
    }
    if (!p.sysop.areasLoaded) {
        core::showStatus(p, "Getting bbs system files...");
        int result = readAreaList(p);
        if (p.ended) return;
        if (result < 0) {
            core::messageAndWait(p, "Error reading system files...press any key");
            core::showModeTitle(p, normalTitle);
            return;
        }
        p.sysop.areasLoaded = true;
    }
    core::showModeTitle(p, sysopTitle);
    p.sysopMode = true;
}

void sysopModeCommand(core::Program& p) {
    int w = p.activeWindow;
    toggleSysopMode(p);
    if (p.ended) return;
    // Both windows are read again under the new mode; w stays active.
    int o = core::switchWindow(p, w);
    core::window(p, o).lastIndex = core::showWindow(p, o);
    if (p.ended) return;
    core::switchWindow(p, o);
    core::window(p, w).lastIndex = core::showWindow(p, w);
}

}  // namespace sysop
