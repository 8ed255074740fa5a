#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/kit/headless.h"
#include "platform/kit/screen.h"
#include "platform/kit/window.h"

namespace {

using kit::headless::screenText;

class LinesTest : public ::testing::Test {
  protected:
    void SetUp() override {
        kit::headless::start();
        kit::openWindow(0, 0, 24, 79, kit::boxNone, 0x71, 0x01);
    }
};

// The main screen's frame: a box, a divider between the two lists, the "View" box and four
// full-width lines, drawn in that order.
TEST_F(LinesTest, MainScreenFrameTakesTeesAndCrosses) {
    const int s = kit::boxDoubleHorizontal;
    kit::drawBox(0, 0, 24, 79, s, 113);
    kit::drawVerticalLine(0, 39, 11, s, 113);
    kit::drawVerticalLine(11, 35, 2, s, 113);
    kit::drawVerticalLine(11, 42, 2, s, 113);
    for (int row : {2, 11, 13, 22}) kit::drawHorizontalLine(row, 0, 80, s, 113);

    struct Case {
        int row, col;
        std::string piece;
    };
    const std::vector<Case>
        cases =
            {
                {0, 0, "╒"},   {0, 79, "╕"},  {24, 0, "╘"},
                {24, 79, "╛"}, {0, 39, "╤"},                 // the divider hangs from the top
                {2, 0, "╞"},   {2, 79, "╡"},  {2, 39, "╪"},  // a line across the divider
                {10, 39, "│"}, {11, 39, "╧"},  // the divider ends on the line below it
                {11, 35, "╤"}, {11, 42, "╤"}, {12, 35, "│"},
                {13, 35, "╧"}, {13, 42, "╧"}, {11, 0, "╞"},
                {22, 79, "╡"}, {12, 0, "│"},  {22, 40, "═"},
            };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.row << "," << c.col);
        EXPECT_EQ(screenText(c.row, c.col, c.row, c.col), c.piece);
        EXPECT_EQ(kit::cellAt(c.row, c.col).attr, 113);
    }
    EXPECT_EQ(screenText(11, 34, 13, 43), "═╤═══╧══╤═\n │      │ \n═╧══════╧═");
}

TEST_F(LinesTest, CrossingsAreTheSameWhicheverLineComesFirst) {
    // A single horizontal line ending on a double vertical one, in both orders.
    kit::drawVerticalLine(0, 10, 5, kit::boxDouble, 7);
    kit::drawHorizontalLine(2, 2, 8, kit::boxSingle, 7);   // ends at column 9, next to it
    kit::drawHorizontalLine(2, 11, 8, kit::boxSingle, 7);  // starts next to it on the right
    EXPECT_EQ(screenText(2, 8, 2, 12), "──╫──");

    kit::headless::start();
    kit::openWindow(0, 0, 24, 79, kit::boxNone, 7, 7);
    kit::drawHorizontalLine(2, 2, 8, kit::boxSingle, 7);
    kit::drawHorizontalLine(2, 11, 8, kit::boxSingle, 7);
    kit::drawVerticalLine(0, 10, 5, kit::boxDouble, 7);
    EXPECT_EQ(screenText(2, 10, 2, 10), "╫");

    // A T where a line only reaches the other one from one side.
    kit::drawVerticalLine(10, 30, 5, kit::boxSingle, 7);
    kit::drawHorizontalLine(12, 31, 5, kit::boxDouble, 7);
    EXPECT_EQ(screenText(12, 30, 12, 31), "╞═");
    // Parallel lines next to each other do not join.
    kit::drawHorizontalLine(20, 0, 5, kit::boxSingle, 7);
    kit::drawHorizontalLine(21, 0, 5, kit::boxSingle, 7);
    EXPECT_EQ(screenText(20, 0, 21, 4), "─────\n─────");
}

TEST_F(LinesTest, TextWrittenOverALineEndsItsJoins) {
    kit::drawVerticalLine(0, 5, 3, kit::boxSingle, 7);
    kit::writeAt(2, 5, 7, "x");  // the line's end is now text
    kit::drawHorizontalLine(3, 0, 10, kit::boxSingle, 7);
    EXPECT_EQ(screenText(3, 5, 3, 5), "─");
}

TEST_F(LinesTest, LinesInsideAFramedWindowJoinItsFrame) {
    kit::openWindow(5, 5, 10, 20, kit::boxSingle, 7, 7);  // inside 4 x 14
    kit::drawHorizontalLine(1, 0, 14, kit::boxSingle, 7);
    EXPECT_EQ(screenText(7, 5, 7, 20), "├──────────────┤");
    kit::drawHorizontalLine(2, -3, 40, kit::boxDouble, 7);  // clipped to the inside
    EXPECT_EQ(screenText(8, 5, 8, 20), "╞══════════════╡");
}

TEST_F(LinesTest, HalfBlockAndFramelessStyles) {
    kit::drawBox(1, 1, 3, 4, kit::boxHalfBlock, 7);
    EXPECT_EQ(screenText(1, 1, 3, 4), "▄▄▄▄\n█  █\n▀▀▀▀");
    kit::drawHorizontalLine(5, 0, 4, kit::boxNone, 7);
    EXPECT_EQ(screenText(5, 0, 5, 3), "    ");
}

}  // namespace
