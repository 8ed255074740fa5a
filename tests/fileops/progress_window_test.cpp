// The progress window as drawn: frame, titles, phases, paths, scale, ticks and bar.
#include <gtest/gtest.h>

#include "fileops/fileops.h"
#include "platform/kit/headless.h"
#include "platform/kit/kit.h"

namespace {

// Builds the expected attribute string for a run of equal cells: hex("0E", 3) gives "0E0E0E".
std::string hex(const std::string& attr, int count) {
    std::string out;
    for (int i = 0; i < count; ++i) out += attr;
    return out;
}

class ProgressWindowTest : public testing::Test {
  protected:
    void SetUp() override { kit::headless::start(); }
    // Also runs after a failed assertion, so no window stays open for the next test.
    void TearDown() override { kit::closeAllWindows(); }
    // Row 0 is the first row below the frame's top edge at screen row 7. Columns 26 to 54 are the
    // 29 cells between the side borders at 25 and 55.
    std::string inside(int row) const {
        return kit::headless::screenText(8 + row, 26, 8 + row, 54);
    }
    std::string attrs(int row) const { return kit::headless::rowAttributes(8 + row, 26, 29); }
};

TEST_F(ProgressWindowTest, ANewFileAndItsPhases) {
    fileops::ProgressWindow progress(false);
    EXPECT_EQ(kit::headless::screenText(7, 25, 7, 55), "╒═════════════════════════════╕");
    EXPECT_EQ(kit::headless::rowAttributes(7, 25, 1), "04");
    progress.startFile();
    EXPECT_EQ(inside(0), "     <<< Copy Files >>>      ");
    EXPECT_EQ(inside(6), "     0        50       100   ");
    EXPECT_EQ(inside(7), "     │        │         │    ");
    EXPECT_EQ(inside(8), "     ■■■■■■■■■■■■■■■■■■■■    ");
    EXPECT_EQ(attrs(8), hex("0E", 29));

    progress.startPhase(fileops::Phase::reading, "C:\\UTIL\\README.TXT");
    EXPECT_EQ(inside(2), "       >>> Reading <<<       ");
    // 0x8E is 0x0E with the blink bit 0x80 set. The 15 blinking cells are exactly the text ">>>
    // Reading <<<", and 7 + 15 + 7 fills the row.
    EXPECT_EQ(attrs(2), hex("0E", 7) + hex("8E", 15) + hex("0E", 7));  // blinking yellow
    EXPECT_EQ(inside(4), "     C:\\UTIL\\README.TXT      ");
    progress.showBlock(7, true);
    EXPECT_EQ(inside(8), "     ░░░░░░░■■■■■■■■■■■■■    ");

    // A path wider than the window leaves its row empty.
    progress.startPhase(fileops::Phase::writing, "D:\\A\\PATH\\THAT\\IS\\TOO\\WIDE.TXT");
    EXPECT_EQ(inside(2), "       >>> Writing <<<       ");
    EXPECT_EQ(inside(4), std::string(29, ' '));
    // Writing draws over the cells that reading marked: 3 written, 4 still only read and 13
    // untouched make up the 20 cells of the bar.
    progress.showBlock(3, true);
    EXPECT_EQ(inside(8), "     ███░░░░■■■■■■■■■■■■■    ");

    progress.clear();
    for (int row = 0; row < 9; ++row) EXPECT_EQ(inside(row), std::string(29, ' ')) << row;
    // clear() blanks the text but keeps the window and its colour; only close() gives the screen
    // beneath back.
    EXPECT_EQ(attrs(8), hex("0E", 29));
    progress.close();
    EXPECT_EQ(kit::headless::screenText(7, 25, 7, 25), " ");
}

TEST_F(ProgressWindowTest, MoveTitle) {
    fileops::ProgressWindow progress(true);
    progress.startFile();
    EXPECT_EQ(inside(0), "     <<< Move Files >>>      ");
}

}  // namespace
