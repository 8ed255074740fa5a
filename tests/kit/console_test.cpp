/*
 * Checks console output by writing text and then reading cells, attributes and the cursor back
 * from the headless screen. Every test begins with a new headless start, and rows and columns
 * count from 0. The cases cover control characters, colour changes, a console window that scrolls
 * by itself, and the bell.
 */
#include "platform/kit/console.h"

#include <string>

#include <gtest/gtest.h>

#include "platform/kit/headless.h"
#include "platform/kit/screen.h"
#include "platform/kit/window.h"

namespace {

using kit::headless::screenText;

class ConsoleTest : public ::testing::Test {
  protected:
    void SetUp() override { kit::headless::start(); }
};

TEST_F(ConsoleTest, LineFeedKeepsTheColumnAndCarriageReturnGoesBack) {
    kit::gotoxy(2, 3);
    kit::cputs("ab\ncd\r\nef");
    // "cd" starts at column 5, where "ab" ended, because a line feed alone changes only the row.
    EXPECT_EQ(screenText(2, 0, 4, 6), "   ab  \n     cd\nef     ");
    EXPECT_EQ(kit::whereRow(), 4);
    EXPECT_EQ(kit::whereCol(), 2);
}

TEST_F(ConsoleTest, AttributesAndColoursGoIntoTheCells) {
    kit::textAttribute(0x17);
    kit::textColour(14);
    kit::cputs("Y");
    kit::textBackground(0);
    // The colour value carries the blink bit: on background 0 it gives 0x82, green with blink.
    kit::textColour(0x82);
    kit::cputs("Z");
    EXPECT_EQ(kit::cellAt(0, 0).attr, 0x1E);
    EXPECT_EQ(kit::cellAt(0, 1).attr, 0x82);
    EXPECT_EQ(kit::consoleAttribute(), 0x82);
}

TEST_F(ConsoleTest, TheConsoleWindowWrapsScrollsAndClearsOnItsOwn) {
    kit::textAttribute(0x07);
    kit::gotoxy(0, 0);
    kit::cputs("outside");
    kit::setConsoleWindow(10, 10, 11, 13);  // 2 rows x 4 columns
    kit::textAttribute(0x70);
    kit::clearScreen();
    kit::cputs("abcdefgh");  // fills both rows; the cursor waits at the end
    EXPECT_EQ(screenText(10, 10, 11, 13), "abcd\nefgh");
    kit::cputs("ij");
    EXPECT_EQ(screenText(10, 10, 11, 13), "efgh\nij  ");
    EXPECT_EQ(kit::cellAt(11, 13).attr, 0x70);  // the row scrolled in is blank in the attribute
    // Positions are relative to the console window, so this is screen row 10, column 11, and the
    // clearing stops at the window's right edge.
    kit::gotoxy(0, 1);
    kit::clearToEndOfLine();
    EXPECT_EQ(screenText(10, 10, 11, 13), "e   \nij  ");
    EXPECT_EQ(kit::screenBytes(0, 0, 7), "outside");
    kit::resetConsoleWindow();
    kit::gotoxy(24, 79);
    EXPECT_EQ(kit::cursorRow(), 24);
    EXPECT_EQ(kit::cursorCol(), 79);
    kit::clearScreenWith(0x07);
    EXPECT_EQ(kit::screenBytes(0, 0, 7), "       ");
    // clearScreenWith() uses its own attribute for the cells and leaves the console's at 0x70.
    EXPECT_EQ(kit::consoleAttribute(), 0x70);
}

TEST_F(ConsoleTest, BellIsRungNotShown) {
    kit::cputs("a\ab");
    EXPECT_EQ(kit::screenBytes(0, 0, 2), "ab");
    EXPECT_EQ(kit::headless::bellCount(), 1);
}

}  // namespace
