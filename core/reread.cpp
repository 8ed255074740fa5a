#include <algorithm>

#include "core/core.h"
#include "platform/kit/kit.h"

namespace core {

void rereadWindow(Program& p, int window) {
    // A list that could not be written stays as it is, unread.
    if (sysop::writeChangedList(p, window)) readWindowAgain(p, window);
}

ListPlace listPlace(const FileWindow& fw) {
    ListPlace place;
    if (fw.lastIndex < 0) return place;
    place.name = entryName(fw, fw.cursor);
    place.index = fw.cursor;
    place.row = fw.cursorRow;
    return place;
}

void redrawAtPlace(Program& p, int window, const ListPlace& place) {
    const FileWindow& fw = core::window(p, window);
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
    redrawList(p, window, index - row, row, fw.lastIndex);
}

void readWindowAgain(Program& p, int window) {
    FileWindow& fw = core::window(p, window);
    // A command that rereads the windows leaves each highlight where the user had it.
    const ListPlace place = listPlace(fw);
    if (!takeFreshEntries(p, window)) readDirectory(p, window, fw.mask);
    if (p.ended) return;
    kit::activateWindow(fw.listHandle);
    redrawAtPlace(p, window, place);
}

void rereadBothWindows(Program& p, int window) {
    showStatus(p, "Moment please...getting directories");
    // The other window on the same directory would read the list `window` is about to write: its
    // changes (a deleted file's lines) go to disk first, so both windows read the same list.
    const FileWindow& fw = core::window(p, window);
    const FileWindow& ow = core::window(p, otherWindow(window));
    bool keepList = false;
    if (fw.drive == ow.drive && fw.path == ow.path) keepList = !sysop::writeChangedList(p, window);
    if (p.ended) return;
    int other = switchWindow(p, window);
    // Set before `other`'s read: a message that read shows (entries left out) ends it.
    p.freshWindow = other;
    rereadWindow(p, other);
    if (!p.ended) {
        switchWindow(p, other);
        // A list the sysop kept after a failed write stays as it is, unread.
        if (!keepList) rereadWindow(p, window);
    }
    p.freshWindow = -1;
}

}  // namespace core
