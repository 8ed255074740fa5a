#include "core/core.h"
#include "platform/kit/kit.h"

namespace core {

void rereadWindow(Program& p, int w) {
    // A list that could not be written stays as it is, unread.
    if (sysop::writeChangedList(p, w)) readWindowAgain(p, w);
}

void readWindowAgain(Program& p, int w) {
    FileWindow& fw = window(p, w);
    if (!takeFreshEntries(p, w)) fw.lastIndex = readDirectory(p, w, fw.mask);
    if (p.ended) return;
    kit::activateWindow(fw.listHandle);
    redrawList(p, w, 0, 0, fw.lastIndex);
}

void rereadBothWindows(Program& p, int w) {
    showStatus(p, "Moment please...getting directories");
    int o = switchWindow(p, w);
    // Set before o's read: a message that read shows (entries left out) ends it.
    p.freshWindow = o;
    rereadWindow(p, o);
    if (!p.ended) {
        switchWindow(p, o);
        rereadWindow(p, w);
    }
    p.freshWindow = -1;
}

}  // namespace core
