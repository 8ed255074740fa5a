/*
 * Draws the opening box and builds the main screen: a backdrop carrying the frame, with the list,
 * archive and status windows over it. Positions come from p.geometry, and the window handles are
 * kept in the program state for later drawing. After a resize, relayoutScreen refreshes the
 * geometry, then uses placeMainWindows, drawMainFrame and drawMainLabels again on the same
 * windows, so these three must work both at start and on windows already open.
 */
#include "core/core.h"
#include "platform/kit/kit.h"
#include "platform/kit/palette.h"

namespace core {

namespace {

constexpr int frameAttr = kit::attrBlueOnGrey;
constexpr int labelAttr = kit::attrGreenOnBlack;
constexpr int listAttr = kit::attrYellowOnBlack;
constexpr int backdropAttr = kit::attrBlueOnBlack;

// Row and column count from the screen's corner, so a label lands right whichever window is
// active.
void label(int row, int col, const char* text) {
    kit::writeScreenGlyphs(row, col, labelAttr, text);
}

// The bottom row is inclusive, hence the - 1: a list top of 5 with 10 rows ends at row 14.
kit::Rect listRect(const ScreenGeometry& g, int window) {
    return {g.listTop, g.listLeft[window], g.listTop + g.listRows - 1, g.listRight[window]};
}

}  // namespace

void showOpeningBox(Program& p) {
    (void)p;
    kit::textAttribute(kit::attrWhiteOnBlack);
    kit::clearScreen();
    kit::openCentredWindow({4, 20, 16, 60}, kit::boxDouble, kit::attrGreyOnBlack,
                           kit::attrBlueOnBlack);
    kit::writeCentred(1, kit::attrLightBlueOnBlack, "Zorbel");
    kit::writeCentred(4, kit::attrLightBlueOnBlack, "Version 1.51");
    kit::windowGotoxy(7, 0);
    kit::windowPuts(" Zorbel is a front-end archive utility\n\r");
    kit::windowPuts(" for various file archiving programs.\n\r\n");
    // Columns 28 to 52 are 25 cells, exactly the length of the text below; a longer text needs a
    // wider rectangle to stay centred.
    const kit::Rect below =
        kit::centredRect({24, 28, 24, 52}, kit::screenRows(), kit::screenCols());
    kit::gotoxy(below.top, below.left);
    kit::cputs("Press any key to continue");
    kit::readConsoleKey();
    kit::closeWindow();
}

// The frame, its lines and labels on the backdrop (the active window).
void drawMainFrame(Program& p) {
    const ScreenGeometry& g = p.geometry;
    kit::setWindowAttribute(backdropAttr);
    kit::clearWindow();
    kit::drawBox(0, 0, g.bottomRow(), g.rightCol(), kit::boxDoubleHorizontal, frameAttr);
    kit::drawVerticalLine(0, g.split, g.tagRow, kit::boxDoubleHorizontal, frameAttr);
    kit::drawVerticalLine(g.tagRow, g.viewBoxLeft, 2, kit::boxDoubleHorizontal, frameAttr);
    kit::drawVerticalLine(g.tagRow, g.viewBoxRight, 2, kit::boxDoubleHorizontal, frameAttr);
    for (int row : {2, g.tagRow, g.bytesRow, g.memberStatusRow})
        kit::drawHorizontalLine(row, 0, g.cols, kit::boxDoubleHorizontal, frameAttr);
}

void drawMainLabels(Program& p) {
    const ScreenGeometry& g = p.geometry;
    label(0, g.titleCol, "[ Zorbel ]");
    label(1, g.driveLabelCol[0], "Drive: ");
    label(1, g.driveLabelCol[1], "Drive: ");
    label(g.pathRow, g.pathLabelCol[0], "Path: ");
    label(g.pathRow, g.pathLabelCol[1], "Path: ");
    label(g.pathRow, g.viewLabelCol, "View");
    label(g.statusRow, g.statusLabelCol, "Status:");
    kit::textAttribute(labelAttr);
}

// Handles stay valid, as windows are moved, not reopened. The rectangles must match those
// drawMainScreen opens with, or a resize would shift the layout.
void placeMainWindows(Program& p) {
    const ScreenGeometry& g = p.geometry;
    kit::moveWindow(p.handles.backdrop, {0, 0, g.bottomRow(), g.rightCol()});
    for (int window : {0, 1})
        kit::moveWindow(p.windows[static_cast<size_t>(window)].listHandle, listRect(g, window));
    // Columns 1 to rightCol() - 1 leave the frame's sides uncovered: with a right column of 79,
    // the window spans 1 to 78.
    kit::moveWindow(p.handles.archiveList,
                    {g.memberTop, 1, g.memberTop + g.memberRows - 1, g.rightCol() - 1});
    kit::moveWindow(p.handles.archiveHeader,
                    {g.headerTop, 1, g.headerTop + g.headerRows - 1, g.rightCol() - 1});
    kit::moveWindow(p.handles.statusLine, {g.statusRow, g.statusLeft, g.statusRow, g.statusRight});
}

void drawMainScreen(Program& p) {
    p.geometry = currentGeometry();
    const ScreenGeometry& g = p.geometry;
    kit::clearScreen();
    // Opened first so that the others lie over it, and framed at once, while it is still the
    // active window that drawMainFrame draws in.
    p.handles.backdrop =
        kit::openWindow(0, 0, g.bottomRow(), g.rightCol(), kit::boxNone, frameAttr, backdropAttr);
    if (p.handles.backdrop > 0) drawMainFrame(p);

    auto open = [](const kit::Rect& r) {
        return kit::openWindow(r.top, r.left, r.bottom, r.right, kit::boxNone, listAttr, listAttr);
    };
    p.windows[0].listHandle = open(listRect(g, 0));
    p.windows[1].listHandle = open(listRect(g, 1));
    p.handles.archiveList =
        open({g.memberTop, 1, g.memberTop + g.memberRows - 1, g.rightCol() - 1});
    p.handles.archiveHeader =
        open({g.headerTop, 1, g.headerTop + g.headerRows - 1, g.rightCol() - 1});
    p.handles.statusLine = open({g.statusRow, g.statusLeft, g.statusRow, g.statusRight});
    for (int handle : {p.handles.backdrop, p.windows[0].listHandle, p.windows[1].listHandle,
                       p.handles.archiveList, p.handles.archiveHeader, p.handles.statusLine}) {
        // fatalExit comes back when a replaced endProgram hook returns; leaving here then skips
        // the labels and the resize hook.
        if (handle < 0) {
            fatalExit(p, "\r\nError - Could not open a window...\r\n");
            return;
        }
    }
    risingSweep(p);
    drawMainLabels(p);
    // Set last, when every handle relayoutScreen moves is open. The hook holds p by reference, so
    // p must outlive it.
    kit::setResizeHook([&p] { relayoutScreen(p); });
}

}  // namespace core
