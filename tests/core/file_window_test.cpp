// Reading a directory into a window and drawing its list.
#include <gtest/gtest.h>

#include <string>

#include "core/core.h"
#include "platform/dos/dos.h"
#include "platform/kit/headless.h"
#include "platform/kit/kit.h"
#include "tests/core/core_fixture.h"
#include "zorbel/commands.h"

namespace {

using coretest::CoreTest;

class FileWindowTest : public CoreTest {};

TEST_F(FileWindowTest, SubdirectoryListsDotsFirstThenDirectoriesThenFiles) {
    tree.dir('C', "SUB/ZED");
    tree.file('C', "SUB/BETA.TXT", 20);
    tree.dir('C', "SUB/ALPHA");
    tree.file('C', "SUB/.hidden", 5);
    startOnDriveC();
    core::FileWindow& fw = core::window(p, 0);
    ASSERT_TRUE(dos::changeDirectory("SUB"));
    core::showWindow(p, 0);

    ASSERT_EQ(fw.lastIndex, 4);
    const char* order[] = {".", "..", "ALPHA", "ZED", "BETA.TXT"};
    for (int i = 0; i <= 4; ++i) EXPECT_EQ(core::entryName(fw, i), order[i]);
    EXPECT_EQ(listRow(0, 2).substr(0, 19), "ALPHA         <DIR>");
    EXPECT_EQ(listRow(0, 3).substr(0, 19), "ZED           <DIR>");
    EXPECT_EQ(listRow(0, 4).substr(0, 19), "BETA.TXT" + std::string(9, ' ') + "20");
    EXPECT_EQ(text(2, 2, 14), "[Entries:   5]");
    EXPECT_EQ(fw.path, "SUB");
}

TEST_F(FileWindowTest, EntriesCarryDateTimeAttributesAndWholeSizes) {
    tree.file('C', "BIG.DAT", int64_t{5} << 32);  // sparse, beyond 32 bits
    tree.file('C', "a-rather-long-linux-name.txt", 7);
    startOnDriveC();
    core::FileWindow& fw = core::window(p, 0);
    ASSERT_EQ(fw.lastIndex, 1);
    const core::FileEntry& big = fw.entries[0];
    EXPECT_EQ(core::entryName(fw, big), "BIG.DAT");
    EXPECT_EQ(big.size, int64_t{5} << 32);
    EXPECT_EQ(big.attributes, 0x20);
    EXPECT_EQ(core::dateText(big).size(), 8u);
    EXPECT_EQ(core::dateText(big)[2], '-');
    EXPECT_EQ(core::timeText(big).size(), 8u);
    EXPECT_EQ(core::timeText(big)[5], ':');
    // The line keeps its columns: the size is scaled into six cells, the name cut to twelve.
    EXPECT_EQ(core::formatLine(fw, 0).substr(0, 20), "BIG.DAT      20480M ");
    EXPECT_EQ(core::formatLine(fw, 1).substr(0, 20), "a-rather-lo~      7 ");
    EXPECT_EQ(core::entryName(fw, 1), "a-rather-long-linux-name.txt");  // kept whole
}

TEST_F(FileWindowTest, EmptyWindowShowsNoFilesAndIgnoresKeys) {
    startOnDriveC();  // an empty root: no files, no dots
    core::FileWindow& fw = core::window(p, 0);
    EXPECT_EQ(fw.lastIndex, -1);
    EXPECT_EQ(listRow(0, 0), "No files...");
    // 14 is the attribute of a row without the highlight, so the notice is not shown as a
    // selectable entry.
    EXPECT_EQ(listAttr(0, 0), 14);
    EXPECT_EQ(text(2, 2, 14), "[Entries:   0]");
    // The whole screen of 25 rows by 80 columns is compared, so a key that disturbs the other
    // window or the frame fails too.
    std::string before = kit::headless::screenText(0, 0, 24, 79);
    for (int key : {kit::keyDown, kit::keyUp, kit::keyEnd, kit::keyHome, kit::keyPgDn, kit::keyPgUp,
                    kit::keyIns, kit::keyDel, kit::keyEnter}) {
        core::runKey(p, key);
    }
    EXPECT_EQ(kit::headless::screenText(0, 0, 24, 79), before);
    // No key may be queued for later handling either, which the screen comparison could not
    // reveal.
    EXPECT_EQ(kit::pushedKeyCount(), 0);
    EXPECT_EQ(fw.tagCount, 0);
}

TEST_F(FileWindowTest, MaskSelectsEntriesAndDirectoriesStillShow) {
    tree.file('C', "A.ZIP", 1);
    tree.file('C', "B.TXT", 1);
    tree.dir('C', "DIR.ZIP");
    tree.dir('C', "OTHER");
    startOnDriveC();
    EXPECT_EQ(core::readDirectory(p, 0, "*.ZIP"), 1);
    EXPECT_EQ(core::entryName(core::window(p, 0), 0), "DIR.ZIP");
    EXPECT_EQ(core::entryName(core::window(p, 0), 1), "A.ZIP");
    EXPECT_EQ(core::readDirectory(p, 0, "*.XYZ"), -1);
}

// The far-memory budget alone limits a window: a directory past it shows the entries that fit
// and says so, the program goes on and the other window keeps what it held.
TEST_F(FileWindowTest, ADirectoryPastTheMemoryBudgetShowsWhatFits) {
    for (int i = 0; i < 600; ++i) tree.file('C', kit::formatText("SUB/F%03d", i));
    for (int i = 0; i < 700; ++i) tree.file('C', kit::formatText("FIT/F%03d", i));
    startOnDriveC();
    ASSERT_TRUE(dos::changeDirectory("FIT"));
    // More than the 500 of old fit in a window, and in the other one too.
    EXPECT_EQ(core::readDirectory(p, 1, "F*"), 699);
    EXPECT_EQ(kit::headless::keysLeft(), 0);

    // Room for 450 entries in window 0, once its own are released.
    const uint64_t entryBytes = sizeof(core::FileEntry);
    dos::setFarBudget(uint64_t{1} << 40);
    uint64_t used = (uint64_t{1} << 40) - dos::farMemoryFree();
    dos::setFarBudget(used - core::window(p, 0).entries.size() * entryBytes + 450 * entryBytes);
    ASSERT_TRUE(dos::changeDirectory("\\SUB"));
    kit::headless::typeKeys({kit::keySpace});
    EXPECT_EQ(core::readDirectory(p, 0, "*.*"), 449);
    EXPECT_TRUE(exitCodes.empty());
    EXPECT_FALSE(p.ended);
    EXPECT_EQ(kit::headless::keysLeft(), 0);  // the message waited for its key
    EXPECT_NE(kit::headless::rowText(23).find(
                  "Too many directory files...the first 450 shown, press any key"),
              std::string::npos)
        << kit::headless::rowText(23);
    // Every entry held is a real one, each once, in order: the dots, then F000 on.
    const core::FileWindow& fw = core::window(p, 0);
    ASSERT_EQ(fw.entries.size(), 450u);
    EXPECT_EQ(core::entryName(fw, 2), "F000");
    for (size_t i = 1; i < fw.entries.size(); ++i)
        EXPECT_LT(core::entryName(fw, i - 1), core::entryName(fw, i));
    EXPECT_EQ(dos::farMemoryFree(), 0u);

    // A reread of the cut window shows the same part again; the other window keeps all of its.
    kit::headless::typeKeys({kit::keySpace});
    core::rereadWindow(p, 0);
    EXPECT_EQ(core::window(p, 0).entries.size(), 450u);
    EXPECT_EQ(core::window(p, 1).entries.size(), 700u);
    EXPECT_EQ(core::entryName(core::window(p, 1), 699), "F699");
    EXPECT_FALSE(p.ended);
    dos::setFarBudget(256u << 20);
}

TEST_F(FileWindowTest, RedrawClampsFirstIndexAndRow) {
    startOnDriveC();
    struct Case {
        int entries, first, row;
        int cursor, cursorRow;
    };
    const Case cases[] = {
        {20, -5, 3, 3, 3},   // first below 0
        {20, 30, 0, 19, 0},  // first beyond the end: the last entry alone on row 0
        {5, 0, 7, 4, 4},     // row beyond a short list
        {11, 5, 7, 10, 5},   // the list ends above the row: highlight on the last entry
        {20, 4, 7, 11, 7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.entries << " entries, first " << c.first << " row " << c.row);
        setEntries(0, numberedNames(c.entries));
        core::redrawList(p, 0, c.first, c.row, c.entries - 1);
        const core::FileWindow& fw = core::window(p, 0);
        EXPECT_EQ(fw.cursor, c.cursor);
        EXPECT_EQ(fw.cursorRow, c.cursorRow);
        // The index on the top row follows from the highlight. For 11 entries with first 5 and row
        // 7, row 7 would be index 12, so the cursor stops at 10 on row 5; the top stays 5 and rows
        // 6 and 7 are blank.
        int first = fw.cursor - fw.cursorRow;
        for (int r = 0; r < core::listRows; ++r) {
            int index = first + r;
            std::string expected = index < c.entries ? kit::formatText("F%03d.TXT", index) : "";
            EXPECT_EQ(listRow(0, r).substr(0, expected.size()), expected) << "row " << r;
            // Past the end the expected text is empty and the prefix comparison above passes
            // whatever the row holds, so blankness needs its own check.
            if (index >= c.entries) {
                EXPECT_EQ(listRow(0, r), "");
            }
            // Checking each row's attribute also catches a second highlight left over from the
            // previous case.
            EXPECT_EQ(listAttr(0, r), r == c.cursorRow ? 112 : 14) << "row " << r;
        }
    }
}

TEST_F(FileWindowTest, ListLineColumnsAndHighlight) {
    startOnDriveC();
    setEntries(0, {"SUBDIR", "FILE.TXT"});
    core::window(p, 0).entries[0].attributes = 0x10;
    core::window(p, 0).entries[1].size = 123456;
    core::redrawList(p, 0, 0, 1, 1);
    EXPECT_EQ(listRow(0, 0), "SUBDIR        <DIR> 01-02-03 04:05:06");
    EXPECT_EQ(listRow(0, 1), "FILE.TXT     123456 01-02-03 04:05:06");
    EXPECT_EQ(attrs(4, 1, 38), coretest::repeat("70", 37) + "0E");
    EXPECT_EQ(attrs(3, 1, 38), coretest::repeat("0E", 38));
}

}  // namespace
