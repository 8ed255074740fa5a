/*
 * Moves a list's highlight by the cursor keys. moveCursor gives Home, End and the page keys to
 * redrawList as a first entry and a highlight row, while stepDown and stepUp change cursor and
 * cursorRow themselves and then refresh the description.
 */
#include "core/core.h"
#include "platform/kit/kit.h"

namespace core {

namespace {

void showCursorDescription(Program& p, const FileWindow& fw) {
    if (p.sysopMode && fw.descriptionsShown) showDescription(p, fw, fw.cursor);
}

// Down and Up touch two lines and scroll by one instead of drawing the whole list.
void stepDown(Program& p, int window) {
    FileWindow& fw = core::window(p, window);
    if (fw.cursor + 1 > fw.lastIndex) return;
    ++fw.cursor;
    kit::activateWindow(fw.listHandle);
    // On the last row the list scrolls and cursorRow stays, so the old entry is at cursorRow - 1
    // either way: with 8 rows it moves from row 7 to row 6.
    if (fw.cursorRow == p.geometry.listRows - 1)
        kit::scrollWindowUp(1);
    else
        ++fw.cursorRow;
    drawLine(p, window, fw.cursorRow - 1, fw.cursor - 1, false);
    drawLine(p, window, fw.cursorRow, fw.cursor, true);
    showCursorDescription(p, fw);
}

void stepUp(Program& p, int window) {
    FileWindow& fw = core::window(p, window);
    if (fw.cursor <= 0) return;
    --fw.cursor;
    kit::activateWindow(fw.listHandle);
    if (fw.cursorRow > 0)
        --fw.cursorRow;
    else
        kit::scrollWindowDown(1);
    // On row 0 the scroll has pushed the old entry down to row 1, so it is again one below
    // cursorRow.
    drawLine(p, window, fw.cursorRow + 1, fw.cursor + 1, false);
    drawLine(p, window, fw.cursorRow, fw.cursor, true);
    showCursorDescription(p, fw);
}

}  // namespace

void moveCursor(Program& p, int window, int key) {
    FileWindow& fw = core::window(p, window);
    // With no entry or a single one there is nowhere to move.
    if (fw.lastIndex < 1) return;
    const int rows = p.geometry.listRows;
    switch (key) {
        case kit::keyHome:
            redrawList(p, window, 0, 0, fw.lastIndex);
            break;
        case kit::keyEnd:
            // In a list shorter than the window the first index goes negative: lastIndex 3 with 8
            // rows passes -4 to redrawList.
            redrawList(p, window, fw.lastIndex - (rows - 1), rows - 1, fw.lastIndex);
            break;
        case kit::keyPgDn:
            redrawList(p, window, fw.cursor + rows, 0, fw.lastIndex);
            break;
        case kit::keyPgUp:
            redrawList(p, window, fw.cursor - 2 * rows, rows - 1, fw.lastIndex);
            break;
        case kit::keyDown:
            stepDown(p, window);
            break;
        case kit::keyUp:
            stepUp(p, window);
            break;
        default:
            break;
    }
}

}  // namespace core
