// Alt-S: sysop mode on and off.
#include "core/core.h"
#include "sysop/sysop.h"

namespace sysop {

namespace {

constexpr const char* normalTitle = "[ Normal Mode ]";
constexpr const char* sysopTitle = "[ Sysop  Mode ]";

// Each window's list is written from its own directory: the active one first, then the other
// (made active for it), and the first one is active again afterwards. False when a list could
// not be written and the sysop kept its changes.
bool writeBothLists(core::Program& p) {
    int window = p.activeWindow;
    if (!writeChangedList(p, window)) return false;
    int other = core::switchWindow(p, window);
    bool written = writeChangedList(p, other);
    core::switchWindow(p, other);
    return written;
}

}  // namespace

bool toggleSysopMode(core::Program& p) {
    if (p.sysopMode) {
        // Read again as plain directories, the windows would lose the changes the sysop kept.
        if (!writeBothLists(p)) return false;
        core::showModeTitle(p, normalTitle);
        p.sysopMode = false;
        return true;
    }
    // A type without a reader (a hand-edited defaults file) is no BBS either: there would be
    // no areas to pick from.
    if (!knownBbsType(p.settings.bbsType)) {
        core::messageAndWait(p, "No BBS System specified...press any key");
        return true;
    }
    if (!p.sysop.areasLoaded) {
        core::showStatus(p, "Getting bbs system files...");
        int result = readAreaList(p);
        if (p.ended) return false;
        if (result < 0) {
            core::messageAndWait(p, "Error reading system files...press any key");
            core::showModeTitle(p, normalTitle);
            return true;
        }
        p.sysop.areasLoaded = true;
    }
    core::showModeTitle(p, sysopTitle);
    p.sysopMode = true;
    return true;
}

void sysopModeCommand(core::Program& p) {
    int window = p.activeWindow;
    if (!toggleSysopMode(p) || p.ended) return;
    // Both windows are read again under the new mode; `window` stays active.
    int other = core::switchWindow(p, window);
    core::showWindow(p, other);
    if (p.ended) return;
    core::switchWindow(p, other);
    core::showWindow(p, window);
}

}  // namespace sysop
