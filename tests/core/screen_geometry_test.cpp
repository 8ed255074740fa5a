// The main screen's geometry: the 80x25 record is the classic layout, number for number; other
// sizes keep the same arrangement; and a resize draws what a fresh start at that size draws.
#include <regex>
#include <string>
#include <vector>

#include "core/screen_geometry.h"
#include "platform/kit/headless.h"
#include "platform/kit/kit.h"
#include "tests/core/core_fixture.h"

namespace {

TEST(ScreenGeometry, TheClassicScreenKeepsItsNumbers) {
    const core::ScreenGeometry g = core::screenGeometry(25, 80);
    struct Pin {
        const char* what;
        int value, expected;
    };
    const Pin pins[] = {
        {"split", g.split, 39},
        {"titleCol", g.titleCol, 34},
        {"modeTitleCol", g.modeTitleCol, 56},
        {"memoryCol", g.memoryCol, 56},
        {"markerCol left", g.markerCol[0], 2},
        {"markerCol right", g.markerCol[1], 43},
        {"driveLabelCol left", g.driveLabelCol[0], 9},
        {"driveLabelCol right", g.driveLabelCol[1], 49},
        {"driveCol left", g.driveCol[0], 17},
        {"driveCol right", g.driveCol[1], 57},
        {"entriesCol left", g.entriesCol[0], 2},
        {"entriesCol right", g.entriesCol[1], 41},
        {"listTop", g.listTop, 3},
        {"listRows", g.listRows, 8},
        {"listLeft left", g.listLeft[0], 1},
        {"listLeft right", g.listLeft[1], 40},
        {"listRight left", g.listRight[0], 38},
        {"listRight right", g.listRight[1], 78},
        {"nameWidth", g.nameWidth, 12},
        {"tagRow", g.tagRow, 11},
        {"taggedCol left", g.taggedCol[0], 2},
        {"taggedCol right", g.taggedCol[1], 67},
        {"roomCol left", g.roomCol[0], 20},
        {"roomCol right", g.roomCol[1], 44},
        {"pathRow", g.pathRow, 12},
        {"pathLabelCol left", g.pathLabelCol[0], 2},
        {"pathLabelCol right", g.pathLabelCol[1], 44},
        {"pathCol left", g.pathCol[0], 9},
        {"pathCol right", g.pathCol[1], 51},
        {"pathWidth", g.pathWidth, 26},
        {"viewBoxLeft", g.viewBoxLeft, 35},
        {"viewBoxRight", g.viewBoxRight, 42},
        {"viewLabelCol", g.viewLabelCol, 37},
        {"bytesRow", g.bytesRow, 13},
        {"bytesCol left", g.bytesCol[0], 10},
        {"bytesCol right", g.bytesCol[1], 51},
        {"headerTop", g.headerTop, 14},
        {"headerRows", g.headerRows, 3},
        {"memberTop", g.memberTop, 17},
        {"memberRows", g.memberRows, 5},
        {"memberNameWidth", g.memberNameWidth, 12},
        {"memberStatusRow", g.memberStatusRow, 22},
        {"memberTaggedCol", g.memberTaggedCol, 20},
        {"memberRoomCol", g.memberRoomCol, 45},
        {"statusRow", g.statusRow, 23},
        {"statusLeft", g.statusLeft, 10},
        {"statusRight", g.statusRight, 78},
        {"descriptionTop", g.descriptionTop, 19},
        {"descriptionBottom", g.descriptionBottom, 21},
        {"promptTop", g.promptTop, 18},
        {"promptBottom", g.promptBottom, 20},
        {"promptLeft", g.promptLeft, 2},
        {"promptRight", g.promptRight, 78},
        {"bottomRow", g.bottomRow(), 24},
        {"rightCol", g.rightCol(), 79},
    };
    for (const Pin& pin : pins) EXPECT_EQ(pin.value, pin.expected) << pin.what;
    // The default record is the classic one too (what a program holds before it draws).
    const core::ScreenGeometry d;
    EXPECT_EQ(d.memberStatusRow, 22);
    EXPECT_EQ(d.listRows, 8);
}

struct SizeCase {
    const char* name;
    int rows, cols;
    int listRows, memberRows, nameWidth;
};

class ScreenGeometrySizes : public testing::TestWithParam<SizeCase> {};

void PrintTo(const SizeCase& c, std::ostream* os) {
    *os << c.name;
}

TEST_P(ScreenGeometrySizes, RowsAndColumnsGoWhereTheyAreNeeded) {
    const SizeCase& c = GetParam();
    const core::ScreenGeometry g = core::screenGeometry(c.rows, c.cols);
    EXPECT_EQ(g.listRows, c.listRows);
    EXPECT_EQ(g.memberRows, c.memberRows);
    EXPECT_EQ(g.nameWidth, c.nameWidth);
    // The rows follow one another down to the bottom frame.
    EXPECT_EQ(g.tagRow, g.listTop + g.listRows);
    EXPECT_EQ(g.memberTop, g.headerTop + g.headerRows);
    EXPECT_EQ(g.memberStatusRow, g.memberTop + g.memberRows);
    EXPECT_EQ(g.statusRow, c.rows - 2);
    EXPECT_EQ(g.bottomRow(), c.rows - 1);
    EXPECT_EQ(g.descriptionBottom, g.memberStatusRow - 1);
    EXPECT_LT(g.promptBottom, g.statusRow);
    // The windows meet at the divider and reach the frame; a row of a list fits its window.
    EXPECT_EQ(g.listRight[0] + 1, g.split);
    EXPECT_EQ(g.listLeft[1] - 1, g.split);
    EXPECT_EQ(g.listRight[1], c.cols - 2);
    const int rowCells = g.nameWidth + 1 + 6 + 18;
    EXPECT_LE(rowCells, g.listRight[0] - g.listLeft[0] + 1);
    EXPECT_LE(rowCells, g.listRight[1] - g.listLeft[1] + 1);
    // The right window's fields stay inside it, the last one next to the frame.
    EXPECT_GT(g.entriesCol[1], g.split);
    EXPECT_EQ(g.taggedCol[1] + 11, c.cols - 2);
    EXPECT_LE(g.pathCol[1] + g.pathWidth, c.cols - 3);
    EXPECT_LE(g.pathCol[0] + g.pathWidth, g.viewBoxLeft);
    EXPECT_EQ(g.statusRight, c.cols - 2);
    EXPECT_EQ(g.memoryCol + 23, c.cols - 1);
}

INSTANTIATE_TEST_SUITE_P(Sizes, ScreenGeometrySizes,
                         testing::Values(SizeCase{"At80x24", 24, 80, 8, 4, 12},
                                         SizeCase{"At80x25", 25, 80, 8, 5, 12},
                                         SizeCase{"At81x26", 26, 81, 9, 5, 12},
                                         SizeCase{"At100x30", 30, 100, 11, 7, 22},
                                         SizeCase{"At132x43", 43, 132, 17, 14, 38},
                                         SizeCase{"At200x60", 60, 200, 26, 22, 72}),
                         [](const testing::TestParamInfo<SizeCase>& i) { return i.param.name; });

// Every cell and attribute of the screen, one row each; the free disk space and memory,
// which move between two reads, masked.
std::vector<std::string> wholeScreen() {
    static const std::regex figures("(DiskSpace:|Mem:)[^\\]]*");
    std::vector<std::string> rows;
    for (int r = 0; r < kit::screenRows(); ++r)
        rows.push_back(std::regex_replace(kit::headless::rowText(r), figures, "$1#") + "|" +
                       kit::headless::rowAttributes(r, 0, kit::screenCols()));
    return rows;
}

class ResizeTest : public coretest::CoreTest {
  protected:
    // Made once: files made again for each start could differ in their time by a second.
    void makeFiles() {
        for (int i = 0; i < 11; ++i) tree.file('C', "F" + std::to_string(i) + ".TXT", 10 + i);
    }
    // Eleven files in the left window, the cursor on the fourth, the third tagged.
    void startWithState() {
        startOnDriveC();
        core::moveCursor(p, 0, kit::keyDown);
        core::moveCursor(p, 0, kit::keyDown);
        core::toggleTag(p, 0);
        core::moveCursor(p, 0, kit::keyDown);
        core::showStatus(p, "Enter command, F1 for help");
    }
};

TEST_F(ResizeTest, AResizeDrawsWhatAFreshStartAtThatSizeDraws) {
    struct Size {
        int rows, cols;
    };
    const Size sizes[] = {{24, 80}, {30, 100}, {43, 132}, {60, 200}, {25, 80}};
    makeFiles();
    for (const Size& to : sizes) {
        SCOPED_TRACE(testing::Message() << to.cols << "x" << to.rows);
        kit::headless::start();
        kit::setScreenSize(to.rows, to.cols);
        p = core::Program();
        p.hooks.startVideo = [] { return kit::adapterCode(); };
        p.hooks.endProgram = [this](int code) { exitCodes.push_back(code); };
        startWithState();
        const std::vector<std::string> fresh = wholeScreen();

        kit::headless::start();
        p = core::Program();
        p.hooks.startVideo = [] { return kit::adapterCode(); };
        p.hooks.endProgram = [this](int code) { exitCodes.push_back(code); };
        startWithState();
        // Through a small size and a large one on the way.
        kit::setScreenSize(24, 80);
        kit::setScreenSize(60, 200);
        kit::setScreenSize(to.rows, to.cols);
        const std::vector<std::string> resized = wholeScreen();
        ASSERT_EQ(resized.size(), fresh.size());
        for (size_t r = 0; r < fresh.size(); ++r) EXPECT_EQ(resized[r], fresh[r]) << "row " << r;
        EXPECT_EQ(core::window(p, 0).cursor, 3);
        EXPECT_EQ(core::window(p, 0).tagCount, 1);
    }
}

}  // namespace
