#include "core/core.h"
#include "platform/kit/kit.h"

namespace core {

namespace {

void showCursorDescription(Program& p, const FileWindow& fw) {
    if (p.sysopMode && fw.descriptionsShown) showDescription(p, entryDescription(fw, fw.cursor));
}

// Down and Up touch two lines and scroll by one instead of drawing the whole list.
void stepDown(Program& p, int w) {
    FileWindow& fw = window(p, w);
    if (fw.cursor + 1 > fw.lastIndex) return;
    ++fw.cursor;
    kit::activateWindow(fw.listHandle);
    if (fw.cursorRow == p.geometry.listRows - 1)
        kit::scrollWindowUp(1);
    else
        ++fw.cursorRow;
    drawLine(p, w, fw.cursorRow - 1, fw.cursor - 1, false);
    drawLine(p, w, fw.cursorRow, fw.cursor, true);
    showCursorDescription(p, fw);
}

void stepUp(Program& p, int w) {
    FileWindow& fw = window(p, w);
    if (fw.cursor <= 0) return;
    --fw.cursor;
    kit::activateWindow(fw.listHandle);
    if (fw.cursorRow > 0)
        --fw.cursorRow;
    else
        kit::scrollWindowDown(1);
    drawLine(p, w, fw.cursorRow + 1, fw.cursor + 1, false);
    drawLine(p, w, fw.cursorRow, fw.cursor, true);
    showCursorDescription(p, fw);
}

}  // namespace

void moveCursor(Program& p, int w, int key, int n) {
    FileWindow& fw = window(p, w);
    if (fw.lastIndex < 1) return;
    const int rows = p.geometry.listRows;
    switch (key) {
        case kit::keyHome:
            redrawList(p, w, 0, 0, n);
            break;
        case kit::keyEnd:
            redrawList(p, w, fw.lastIndex - (rows - 1), rows - 1, n);
            break;
        case kit::keyPgDn:
            redrawList(p, w, fw.cursor + rows, 0, n);
            break;
        case kit::keyPgUp:
            redrawList(p, w, fw.cursor - 2 * rows, rows - 1, n);
            break;
        case kit::keyDown:
            stepDown(p, w);
            break;
        case kit::keyUp:
            stepUp(p, w);
            break;
        default:
            break;
    }
}

}  // namespace core
