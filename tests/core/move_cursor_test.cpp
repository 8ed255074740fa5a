// The highlight moving through a window's list with the cursor keys.
#include <gtest/gtest.h>

#include <string>

#include "core/core.h"
#include "platform/kit/headless.h"
#include "platform/kit/kit.h"
#include "tests/core/core_fixture.h"

namespace {

using coretest::CoreTest;

// Cases pass key codes to core::moveCursor, then compare the window's numbers with the drawn rows.
// cursor is an index into the entries and cursorRow the screen row holding it, so the entry on the
// top row is cursor minus cursorRow.
class MoveCursorTest : public CoreTest {
  protected:
    // Entries named F000.TXT ... in window 0, the highlight on `cursor` at `row`.
    void listWith(int count, int cursor, int row) {
        setEntries(0, numberedNames(count));
        // redrawList takes the index for the top row, the highlight's row and the last index:
        // cursor 20 on row 7 of 30 entries gives 13, 7 and 29.
        core::redrawList(p, 0, cursor - row, row, count - 1);
        ASSERT_EQ(core::window(p, 0).cursor, cursor);
        ASSERT_EQ(core::window(p, 0).cursorRow, row);
    }
    // What the eight rows show: the index on each row (-1 blank) and the highlighted row.
    void expectShown(int first, int shownCount, int highlightRow) {
        for (int r = 0; r < core::listRows; ++r) {
            std::string line = listRow(0, r);
            if (r < shownCount)
                EXPECT_EQ(line.substr(0, 8), kit::formatText("F%03d.TXT", first + r))
                    << "row " << r;
            else
                EXPECT_EQ(line, "") << "row " << r;
            // Blank rows are checked too, so a highlight left behind on a row the list no longer
            // fills would show.
            EXPECT_EQ(listAttr(0, r), r == highlightRow ? 112 : 14) << "row " << r;
        }
    }
};

TEST_F(MoveCursorTest, KeysOnLongAndShortLists) {
    startOnDriveC();
    struct Case {
        const char* what;
        int count, cursor, row;
        int key;
        int newCursor, newRow;
        int first, shown;
    };
    // first is newCursor - newRow, and shown is what remains from there, eight at most. PgDn from
    // 5 lands on 13 at row 0, leaving 13 to 19, seven rows; from 15 it stops at the last entry.
    // PgUp from 6 moves down to 7, the bottom of the first page.
    const Case cases[] = {
        {"PgDn at 5 of 20", 20, 5, 5, kit::keyPgDn, 13, 0, 13, 7},
        {"PgDn near the end", 20, 15, 3, kit::keyPgDn, 19, 0, 19, 1},
        {"PgUp at 20", 30, 20, 7, kit::keyPgUp, 11, 7, 4, 8},
        {"PgUp near the top", 30, 6, 6, kit::keyPgUp, 7, 7, 0, 8},
        {"PgUp on a short list", 5, 3, 3, kit::keyPgUp, 4, 4, 0, 5},
        {"End on 5 entries", 5, 1, 1, kit::keyEnd, 4, 4, 0, 5},
        {"End on 20 entries", 20, 0, 0, kit::keyEnd, 19, 7, 12, 8},
        {"Home", 20, 14, 3, kit::keyHome, 0, 0, 0, 8},
        {"Down in the middle", 20, 3, 3, kit::keyDown, 4, 4, 0, 8},
        {"Down on row 7 scrolls", 20, 7, 7, kit::keyDown, 8, 7, 1, 8},
        {"Down on the last entry", 20, 19, 7, kit::keyDown, 19, 7, 12, 8},
        {"Up in the middle", 20, 3, 3, kit::keyUp, 2, 2, 0, 8},
        {"Up on row 0 scrolls", 20, 5, 0, kit::keyUp, 4, 0, 4, 8},
        {"Up on the first entry", 20, 0, 0, kit::keyUp, 0, 0, 0, 8},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        listWith(c.count, c.cursor, c.row);
        core::moveCursor(p, 0, c.key);
        EXPECT_EQ(core::window(p, 0).cursor, c.newCursor);
        EXPECT_EQ(core::window(p, 0).cursorRow, c.newRow);
        expectShown(c.first, c.shown, c.newRow);
    }
}

TEST_F(MoveCursorTest, FewerThanTwoEntriesNothingMoves) {
    startOnDriveC();
    for (int count : {0, 1}) {
        SCOPED_TRACE(count);
        setEntries(0, numberedNames(count));
        // An empty list passes -1 as its last index, yet its cursor and row still read 0.
        core::redrawList(p, 0, 0, 0, count - 1);
        std::string before = kit::headless::screenText(3, 1, 10, 38);
        for (int key :
             {kit::keyHome, kit::keyEnd, kit::keyPgUp, kit::keyPgDn, kit::keyUp, kit::keyDown}) {
            core::moveCursor(p, 0, key);
            EXPECT_EQ(core::window(p, 0).cursor, 0);
            EXPECT_EQ(core::window(p, 0).cursorRow, 0);
        }
        EXPECT_EQ(kit::headless::screenText(3, 1, 10, 38), before);
    }
}

// Down and Up leave the other rows as they were (scrolled) rather than drawing them again.
TEST_F(MoveCursorTest, ScrollingKeepsTheRowsBetween) {
    startOnDriveC();
    listWith(20, 7, 7);
    // The highlight already stands on row 7, so these five Downs scroll: entry 12, with 5 on top.
    // Of the nine Ups below, seven climb to row 0 at entry 5 and two scroll on to 3.
    for (int i = 0; i < 5; ++i) core::moveCursor(p, 0, kit::keyDown);
    EXPECT_EQ(core::window(p, 0).cursor, 12);
    expectShown(5, 8, 7);
    for (int i = 0; i < 9; ++i) core::moveCursor(p, 0, kit::keyUp);
    EXPECT_EQ(core::window(p, 0).cursor, 3);
    expectShown(3, 8, 0);
}

TEST_F(MoveCursorTest, TheRightWindowMovesInItsOwnArea) {
    startOnDriveC();
    setEntries(1, numberedNames(3));
    core::redrawList(p, 1, 0, 0, 2);
    core::moveCursor(p, 1, kit::keyDown);
    EXPECT_EQ(listAttr(1, 1), 112);
    EXPECT_EQ(listRow(1, 1).substr(0, 8), "F001.TXT");
    // The left list still has its notice from the start; a move drawn in the wrong area would
    // overwrite it.
    EXPECT_EQ(listRow(0, 0), "No files...");
}

}  // namespace
