#include "platform/kit/window.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/kit/console.h"
#include "platform/kit/headless.h"
#include "platform/kit/screen.h"

namespace {

using kit::headless::rowText;
using kit::headless::screenText;

class WindowTest : public ::testing::Test {
  protected:
    void SetUp() override { kit::headless::start(); }
};

TEST_F(WindowTest, BoxStylesDrawTheirFrames) {
    struct Case {
        int style;
        std::string frame;  // rows of a 4x3 window
    };
    const std::vector<Case> cases = {
        {kit::boxSingle, "┌──┐\n│  │\n└──┘"},
        {kit::boxDouble, "╔══╗\n║  ║\n╚══╝"},
        {kit::boxDoubleVertical, "╓──╖\n║  ║\n╙──╜"},
        {kit::boxDoubleHorizontal, "╒══╕\n│  │\n╘══╛"},
        {kit::boxHalfBlock, "▄▄▄▄\n█  █\n▀▀▀▀"},
        {kit::boxNone, "    \n    \n    "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.style);
        kit::headless::start();
        const int w = kit::openWindow(5, 10, 7, 13, c.style, 0x1F, 0x07);
        ASSERT_GT(w, 0);
        EXPECT_EQ(screenText(5, 10, 7, 13), c.frame);
        EXPECT_EQ(kit::cellAt(5, 10).attr, c.style == kit::boxNone ? 0x07 : 0x1F);
        EXPECT_EQ(kit::cellAt(6, 11).attr, 0x07);
        // The inside starts after the frame, or at the corner without one.
        kit::writeAt(0, 0, 0x70, "x");
        const int inset = c.style == kit::boxNone ? 0 : 1;
        EXPECT_EQ(kit::cellAt(5 + inset, 10 + inset).ch, 'x');
    }
}

TEST_F(WindowTest, RejectsRectanglesOffTheScreenOrWithoutInside) {
    EXPECT_EQ(kit::openWindow(0, 0, 25, 79, kit::boxSingle, 7, 7), -1);
    EXPECT_EQ(kit::openWindow(0, 0, 24, 80, kit::boxSingle, 7, 7), -1);
    EXPECT_EQ(kit::openWindow(3, 3, 4, 10, kit::boxSingle, 7, 7), -1);  // two rows: no inside
    EXPECT_EQ(kit::openWindow(3, 3, 3, 10, 6, 7, 7), -1);
    EXPECT_GT(kit::openWindow(3, 3, 3, 10, kit::boxNone, 7, 7), 0);  // one frameless row
    const int whole = kit::openWindow(0, 0, 24, 79, kit::boxNone, 7, 7);
    EXPECT_EQ(kit::activeWindow(), whole);
}

TEST_F(WindowTest, ClosingAndHidingRestoreWhatWasBelowAndTheWindowBelow) {
    kit::textAttribute(0x02);
    kit::gotoxy(4, 4);
    kit::cputs("under");
    const kit::SavedScreen before = kit::saveScreen();
    const int a = kit::openWindow(2, 2, 8, 20, kit::boxSingle, 0x04, 0x0E);
    const int b = kit::openWindow(4, 6, 10, 30, kit::boxDouble, 0x04, 0x0E);
    kit::writeAt(0, 0, 0x0E, "B text");
    EXPECT_EQ(kit::activeWindow(), b);

    // Hiding the top window shows what it covered and makes the one below active.
    ASSERT_TRUE(kit::hideWindow());
    EXPECT_EQ(kit::activeWindow(), a);
    EXPECT_EQ(kit::cellAt(4, 6).ch, ' ');    // inside of a
    EXPECT_EQ(kit::cellAt(8, 10).ch, 0xC4);  // a's bottom edge, no longer covered

    // Unhiding brings it back with its text, in front and active.
    ASSERT_TRUE(kit::unhideWindow(b));
    EXPECT_EQ(kit::activeWindow(), b);
    EXPECT_EQ(kit::screenBytes(5, 7, 6), "B text");

    // Activating the lower window brings it to the front over the upper one.
    EXPECT_EQ(kit::cellAt(8, 10).ch, ' ');
    ASSERT_TRUE(kit::activateWindow(a));
    EXPECT_EQ(kit::cellAt(8, 10).ch, 0xC4);
    EXPECT_EQ(kit::cellAt(8, 20).ch, 0xD9);

    ASSERT_TRUE(kit::closeWindow(a));
    EXPECT_EQ(kit::activeWindow(), b);
    ASSERT_TRUE(kit::closeWindow());
    EXPECT_EQ(kit::activeWindow(), 0);
    EXPECT_EQ(kit::saveScreen().cells, before.cells);
    EXPECT_FALSE(kit::closeWindow(b));
    EXPECT_FALSE(kit::activateWindow(b));
}

TEST_F(WindowTest, ActivationHookSeesEveryChangeOfTheActiveWindow) {
    std::vector<std::pair<int, bool>> seen;
    kit::setWindowActivatedHook([&](int h, bool opened) { seen.emplace_back(h, opened); });
    const int a = kit::openWindow(0, 0, 5, 20, kit::boxSingle, 7, 7);
    const int b = kit::openWindow(6, 0, 10, 20, kit::boxSingle, 7, 7);
    kit::activateWindow(a);
    kit::hideWindow(a);  // b is active again
    kit::hideWindow(b);  // nothing left to activate
    kit::unhideWindow(a);
    kit::closeWindow(a);  // b is hidden: nothing active
    const std::vector<std::pair<int, bool>> expected = {
        {a, true}, {b, true}, {a, false}, {b, false}, {a, false}};
    EXPECT_EQ(seen, expected);
    EXPECT_NE(kit::openWindow(0, 0, 5, 20, kit::boxSingle, 7, 7), a);  // handles are not reused
}

TEST_F(WindowTest, TitlesSitOnTheTopBorder) {
    struct Case {
        int position;
        std::string top;
    };
    const std::vector<Case> cases = {
        {kit::titleLeft, "╔[ Ab ]══════╗"},
        {kit::titleCentre, "╔═══[ Ab ]═══╗"},
        {kit::titleRight, "╔══════[ Ab ]╗"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.position);
        kit::headless::start();
        kit::openWindow(0, 0, 3, 13, kit::boxDouble, 0x04, 0x0E);
        kit::windowTitle("[ Ab ]", c.position, 0x70);
        EXPECT_EQ(screenText(0, 0, 0, 13), c.top);
    }
    // A new title replaces the old one; one too long is cut between the corners.
    kit::windowTitle("[ a much longer title ]", kit::titleLeft, 0x70);
    EXPECT_EQ(screenText(0, 0, 0, 13), "╔[ a much lon╗");
    kit::windowTitle("x", kit::titleCentre, 0x70);
    EXPECT_EQ(screenText(0, 0, 0, 13), "╔═════x══════╗");
    EXPECT_EQ(kit::cellAt(0, 6).attr, 0x70);
    EXPECT_EQ(kit::cellAt(0, 5).attr, 0x04);
}

TEST_F(WindowTest, WindowPrintfActsOnLineEndsAndTheAttributeEscape) {
    kit::openWindow(0, 0, 5, 11, kit::boxSingle, 0x3F, 0x3F);  // inside 4 rows x 10 cols
    kit::windowPrintf(
        "\nIs it? \x1b"
        "A\x3E"
        "Y\b");
    EXPECT_EQ(screenText(2, 1, 2, 10), "Is it? Y  ");
    EXPECT_EQ(kit::cellAt(2, 7).attr, 0x3F);
    EXPECT_EQ(kit::cellAt(2, 8).attr, 0x3E);  // the answer in the escaped attribute
    EXPECT_EQ(kit::windowCursorRow(), 1);
    EXPECT_EQ(kit::windowCursorCol(), 7);  // back on the answer
    EXPECT_EQ(kit::cursorRow(), 2);
    EXPECT_EQ(kit::cursorCol(), 8);

    // CR returns to column 0 and overwrites; LF goes to the start of the next row.
    kit::windowPuts("ab\rX\nZ");
    EXPECT_EQ(screenText(2, 1, 3, 10), "Xs it? ab \nZ         ");
}

TEST_F(WindowTest, WindowTextWrapsAndScrollsAtTheBottom) {
    kit::openWindow(0, 0, 3, 5, kit::boxSingle, 7, 7);  // inside 2 rows x 4 cols
    kit::windowPuts("abcd");                            // exactly fills the row: no scroll yet
    EXPECT_EQ(screenText(1, 1, 2, 4), "abcd\n    ");
    kit::windowPuts("efgh");
    EXPECT_EQ(screenText(1, 1, 2, 4), "abcd\nefgh");
    kit::windowPuts("i");
    EXPECT_EQ(screenText(1, 1, 2, 4), "efgh\ni   ");
    kit::windowPuts("\n\n");
    EXPECT_EQ(screenText(1, 1, 2, 4), "    \n    ");
}

TEST_F(WindowTest, ScrollMovesTheInsideAndBlanksInTheWindowAttribute) {
    kit::openWindow(0, 0, 4, 5, kit::boxSingle, 0x04, 0x0E);  // inside 3 x 4
    for (int r = 0; r < 3; ++r)
        kit::writeAt(r, 0, 0x70, std::string(4, static_cast<char>('a' + r)));
    kit::scrollWindowUp();
    EXPECT_EQ(screenText(1, 1, 3, 4), "bbbb\ncccc\n    ");
    EXPECT_EQ(kit::cellAt(3, 1).attr, 0x0E);
    kit::scrollWindowDown(2);
    EXPECT_EQ(screenText(1, 1, 3, 4), "    \n    \nbbbb");
    EXPECT_EQ(screenText(0, 0, 0, 5), "┌────┐");  // the frame stays
    kit::scrollWindowUp(9);
    EXPECT_EQ(screenText(1, 1, 3, 4), "    \n    \n    ");
}

TEST_F(WindowTest, WritesAreClippedAndCentred) {
    kit::openWindow(10, 10, 12, 19, kit::boxSingle, 7, 7);  // inside 1 x 8
    kit::writeAt(0, 5, 0x0E, "abcdef");
    EXPECT_EQ(kit::screenBytes(11, 11, 8), "     abc");
    EXPECT_EQ(kit::cellAt(11, 19).ch, 0xB3);  // the frame is not written over
    kit::clearWindow();
    kit::writeCentred(0, 0x0E, "Zorb");
    EXPECT_EQ(kit::screenBytes(11, 11, 8), "  Zorb  ");
    kit::writeAt(5, 0, 0x0E, "off");  // a row outside the inside: nothing
    EXPECT_EQ(kit::screenBytes(13, 10, 3), "   ");
}

TEST_F(WindowTest, WholeScreenSaveAndRestore) {
    kit::openWindow(0, 0, 24, 79, kit::boxNone, 0x71, 0x01);
    kit::writeAt(3, 3, 0x0E, "kept");
    kit::setCursor(7, 9);
    kit::hideCursor();
    const kit::SavedScreen saved = kit::saveScreen();

    kit::clearScreenWith(0x07);
    kit::showCursor();
    const int prompt = kit::openWindow(18, 2, 20, 78, kit::boxDouble, 0x04, 0x0E);
    kit::windowPuts("prompt");
    kit::closeWindow(prompt);
    EXPECT_EQ(kit::screenBytes(3, 3, 4), "    ");

    kit::restoreScreen(saved);
    EXPECT_EQ(kit::screenBytes(3, 3, 4), "kept");
    EXPECT_EQ(kit::cellAt(3, 3).attr, 0x0E);
    EXPECT_EQ(kit::cellAt(0, 0).attr, 0x01);
    EXPECT_EQ(kit::cursorRow(), 7);
    EXPECT_EQ(kit::cursorCol(), 9);
    EXPECT_FALSE(kit::cursorVisible());
    // The restored cells belong to the window again: closing it clears them away.
    kit::closeWindow();
    EXPECT_EQ(kit::screenBytes(3, 3, 4), "    ");
}

TEST_F(WindowTest, ConsoleWritesLandInTheWindowShownThere) {
    const int backdrop = kit::openWindow(0, 0, 24, 79, kit::boxNone, 0x71, 0x01);
    const int list = kit::openWindow(3, 1, 10, 38, kit::boxNone, 0x0E, 0x0E);
    kit::textAttribute(0x02);
    kit::gotoxy(1, 9);
    kit::cputs("Drive: ");
    kit::gotoxy(3, 1);
    kit::cputs("L");
    kit::hideWindow(list);
    EXPECT_EQ(kit::screenBytes(1, 9, 7), "Drive: ");  // on the backdrop
    EXPECT_EQ(kit::cellAt(3, 1).ch, ' ');             // the "L" went into the hidden list
    kit::unhideWindow(list);
    EXPECT_EQ(kit::cellAt(3, 1).ch, 'L');
    kit::activateWindow(backdrop);  // the backdrop comes to the front and covers the list
    EXPECT_EQ(kit::cellAt(3, 1).ch, ' ');
}

}  // namespace

namespace {

TEST_F(WindowTest, CentredWindowsKeepTheirPlaceAt80x25AndFollowEveryResize) {
    struct Case {
        int rows, cols;
        kit::Rect expected;
    };
    // The progress box, laid out for 80x25 at (7,25)-(17,55).
    const Case cases[] = {
        {25, 80, {7, 25, 17, 55}},   {24, 80, {7, 25, 17, 55}},    {30, 100, {9, 35, 19, 65}},
        {43, 132, {16, 51, 26, 81}}, {60, 200, {24, 85, 34, 115}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.cols << "x" << c.rows);
        kit::headless::start();
        kit::setScreenSize(c.rows, c.cols);
        int box = kit::openCentredWindow({7, 25, 17, 55}, kit::boxDouble, 0x04, 0x0E);
        ASSERT_GT(box, 0);
        kit::Rect r = kit::windowRect(box);
        EXPECT_EQ(r.top, c.expected.top);
        EXPECT_EQ(r.left, c.expected.left);
        EXPECT_EQ(r.bottom, c.expected.bottom);
        EXPECT_EQ(r.right, c.expected.right);
    }
    // A box at the bottom of the classic screen moves up into a shorter one.
    EXPECT_EQ(kit::centredRect({20, 0, 24, 79}, 24, 80).top, 19);
    EXPECT_EQ(kit::centredRect({20, 0, 24, 79}, 24, 80).bottom, 23);

    // Opened at 80x25, the box and what it shows move with a resize, and back.
    kit::headless::start();
    int box = kit::openCentredWindow({7, 25, 17, 55}, kit::boxDouble, 0x04, 0x0E);
    kit::writeAt(2, 3, 0x0E, "Reading");
    kit::setScreenSize(43, 132);
    EXPECT_NE(rowText(19).find("Reading"), std::string::npos) << rowText(19);
    EXPECT_EQ(kit::cellAt(19, 51 + 4).ch, 'R');
    kit::setScreenSize(25, 80);
    EXPECT_EQ(kit::cellAt(10, 25 + 4).ch, 'R');
    EXPECT_EQ(kit::windowRect(box).top, 7);
}

TEST_F(WindowTest, DrawingUnderAnOpenBoxKeepsTheOrderOfTheWindows) {
    int below = kit::openWindow(3, 1, 10, 38, kit::boxNone, 0x0E, 0x0E);
    int box = kit::openWindow(5, 5, 9, 30, kit::boxSingle, 0x1F, 0x1F);
    kit::writeAt(0, 0, 0x1F, "box");
    kit::drawKeepingOrder([&] {
        kit::activateWindow(below);
        kit::writeAt(2, 4, 0x0E, "under");  // (5,5): beneath the box's frame
        kit::writeAt(0, 0, 0x0E, "seen");
    });
    EXPECT_EQ(kit::activeWindow(), box);
    EXPECT_EQ(kit::cellAt(5, 5).ch, 0xDA);  // the box's corner still on top
    EXPECT_EQ(kit::screenBytes(3, 1, 4), "seen");
    EXPECT_EQ(kit::screenBytes(6, 6, 3), "box");
}

}  // namespace
