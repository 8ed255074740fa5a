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
    // The other window on the same directory would read the list w is about to write: w's
    // changes (a deleted file's lines) go to disk first, so both windows read the same list.
    const FileWindow& fw = window(p, w);
    const FileWindow& other = window(p, otherWindow(w));
    bool keepW = false;
    if (fw.drive == other.drive && fw.path == other.path) keepW = !sysop::writeChangedList(p, w);
    if (p.ended) return;
    int o = switchWindow(p, w);
    // Set before o's read: a message that read shows (entries left out) ends it.
    p.freshWindow = o;
    rereadWindow(p, o);
    if (!p.ended) {
        switchWindow(p, o);
        // A list the sysop kept after a failed write stays as it is, unread.
        if (!keepW) rereadWindow(p, w);
    }
    p.freshWindow = -1;
}

}  // namespace core
