#include <algorithm>

#include "core/core.h"
#include "platform/kit/kit.h"

namespace core {

void rereadWindow(Program& p, int w) {
    // A list that could not be written stays as it is, unread.
    if (sysop::writeChangedList(p, w)) readWindowAgain(p, w);
}

ListPlace listPlace(const FileWindow& fw) {
    ListPlace place;
    if (fw.lastIndex < 0) return place;
    place.name = entryName(fw, fw.cursor);
    place.index = fw.cursor;
    place.row = fw.cursorRow;
    return place;
}

void redrawAtPlace(Program& p, int w, const ListPlace& place) {
    const FileWindow& fw = window(p, w);
    // The same name, else whatever now stands at its index (the last entry when the list got
    // shorter), with as many of the rows above it as there are.
    int index = -1;
    for (int i = 0; i <= fw.lastIndex && !place.name.empty(); ++i) {
        if (entryName(fw, i) == place.name) {
            index = i;
            break;
        }
    }
    if (index < 0) index = std::min(place.index, fw.lastIndex);
    if (index < 0) index = 0;
    const int row = std::min(place.row, index);
    redrawList(p, w, index - row, row, fw.lastIndex);
}

void readWindowAgain(Program& p, int w) {
    FileWindow& fw = window(p, w);
    // A command that rereads the windows leaves each highlight where the user had it.
    const ListPlace place = listPlace(fw);
    if (!takeFreshEntries(p, w)) fw.lastIndex = readDirectory(p, w, fw.mask);
    if (p.ended) return;
    kit::activateWindow(fw.listHandle);
    redrawAtPlace(p, w, place);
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
