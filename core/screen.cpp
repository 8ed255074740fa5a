#include "core/core.h"
#include "platform/kit/kit.h"
#include "platform/kit/palette.h"

namespace core {

namespace {

constexpr int frameAttr = 113;
constexpr int labelAttr = 2;
constexpr int listAttr = kit::attrYellowOnBlack;

void label(int row, int col, const char* text) {
    kit::writeScreenGlyphs(row, col, labelAttr, text);
}

}  // namespace

void showOpeningBox(Program& p) {
    (void)p;
    kit::textAttribute(15);
    kit::clearScreen();
    kit::openWindow(4, 20, 16, 60, kit::boxDouble, 7, 1);
    kit::writeCentred(1, 9, "Zorbel");
    kit::writeCentred(4, 9, "Version 1.51");
    kit::windowGotoxy(7, 0);
    kit::windowPuts(" Zorbel is a front-end archive utility\n\r");
    kit::windowPuts(" for various file archiving programs.\n\r\n");
    kit::gotoxy(24, 28);
    kit::cputs("Press any key to continue");
    kit::readConsoleKey();
    kit::closeWindow();
}

void drawMainScreen(Program& p) {
    kit::clearScreen();
    p.handles.backdrop = kit::openWindow(0, 0, 24, 79, kit::boxNone, frameAttr, 1);
    kit::drawBox(0, 0, 24, 79, kit::boxDoubleHorizontal, frameAttr);
    kit::drawVerticalLine(0, 39, 11, kit::boxDoubleHorizontal, frameAttr);
    kit::drawVerticalLine(11, 35, 2, kit::boxDoubleHorizontal, frameAttr);
    kit::drawVerticalLine(11, 42, 2, kit::boxDoubleHorizontal, frameAttr);
    for (int row : {2, 11, 13, 22})
        kit::drawHorizontalLine(row, 0, 80, kit::boxDoubleHorizontal, frameAttr);

    auto open = [](int top, int left, int bottom, int right) {
        return kit::openWindow(top, left, bottom, right, kit::boxNone, listAttr, listAttr);
    };
    p.windows[0].listHandle = open(3, 1, 10, 38);
    p.windows[1].listHandle = open(3, 40, 10, 78);
    p.handles.archiveList = open(17, 1, 21, 78);
    p.handles.archiveHeader = open(14, 1, 16, 78);
    p.handles.statusLine = open(23, 10, 23, 78);
    for (int handle : {p.handles.backdrop, p.windows[0].listHandle, p.windows[1].listHandle,
                       p.handles.archiveList, p.handles.archiveHeader, p.handles.statusLine}) {
        if (handle < 0) {
            fatalExit(p, "\r\nError - Could not open a window...\r\n");
            return;
        }
    }
    risingSweep(p);

    label(0, 34, "[ Zorbel ]");
    label(1, 9, "Drive: ");
    label(1, 49, "Drive: ");
    label(12, 2, "Path: ");
    label(12, 44, "Path: ");
    label(12, 37, "View");
    label(23, 2, "Status:");
    kit::textAttribute(labelAttr);
}

}  // namespace core
