// Tagging files and the tag status fields: counts, name room, bytes and the command room.
#include <gtest/gtest.h>

#include <string>

#include "core/core.h"
#include "platform/dos/dos.h"
#include "platform/kit/headless.h"
#include "platform/kit/kit.h"
#include "tests/core/core_fixture.h"

namespace {

using coretest::CoreTest;

class TagsTest : public CoreTest {
  protected:
    // Window 0 holds the given files (name, size); the cursor at `index`.
    void filesInWindow0(const std::vector<std::pair<std::string, int64_t>>& files) {
        std::vector<std::string> names;
        for (const auto& f : files) names.push_back(f.first);
        setEntries(0, names);
        for (size_t i = 0; i < files.size(); ++i)
            core::window(p, 0).entries[i].size = files[i].second;
        core::redrawList(p, 0, 0, 0, static_cast<int>(files.size()) - 1);
    }
    void tagAt(int index) {
        core::FileWindow& fw = core::window(p, 0);
        core::redrawList(p, 0, index, 0, fw.lastIndex);
        core::toggleTag(p, 0);
        kit::clearPushedKeys();
    }
};

TEST_F(TagsTest, SumsFollowEveryTagAndUntag) {
    startOnDriveC();
    filesInWindow0({{"EIGHT.AB", 10}, {"TWELVE.CHARS", 20}, {"FIVE5", 30}});
    core::FileWindow& fw = core::window(p, 0);
    for (int i = 0; i < 3; ++i) tagAt(i);
    EXPECT_EQ(fw.tagCount, 3);
    EXPECT_EQ(fw.tagNameChars, 28);
    EXPECT_EQ(fw.taggedBytes, 60);
    EXPECT_EQ(text(11, 2, 11), "[Tagged:03]");
    EXPECT_EQ(text(13, 10, 17), "[Bytes:       60]");

    tagAt(1);  // untag the twelve-character name of 20 bytes
    EXPECT_EQ(fw.tagCount, 2);
    EXPECT_EQ(fw.tagNameChars, 15);
    EXPECT_EQ(fw.taggedBytes, 40);
    EXPECT_EQ(fw.entries[1].tag, core::tagBlank);
    EXPECT_EQ(fw.entries[0].tag, core::tagMark);
    EXPECT_EQ(text(11, 2, 11), "[Tagged:02]");
    EXPECT_EQ(text(13, 10, 17), "[Bytes:       40]");
}

TEST_F(TagsTest, InsTagsTheFileRedrawsItAndPushesDown) {
    startOnDriveC();
    filesInWindow0({{"A.TXT", 1}, {"B.TXT", 2}});
    core::toggleTag(p, 0);
    EXPECT_EQ(kit::pushedKeyCount(), 1);
    EXPECT_EQ(kit::readKey(), kit::keyDown);
    // The first entry is drawn in row 3, so entry i is found in row 3 + i.
    EXPECT_EQ(kit::cellAt(3, 13).ch, 0xFB);  // the tag right after the 12-column name
    EXPECT_EQ(kit::cellAt(3, 13).attr, 112);
}

TEST_F(TagsTest, DirectoriesAreNeverTagged) {
    startOnDriveC();
    filesInWindow0({{"DIR", 0}, {"FILE", 5}});
    core::window(p, 0).entries[0].attributes = 0x10;
    std::string before = kit::headless::screenText(0, 0, 24, 79);
    core::toggleTag(p, 0);
    EXPECT_EQ(core::window(p, 0).tagCount, 0);
    EXPECT_EQ(core::window(p, 0).cursor, 0);
    EXPECT_EQ(kit::pushedKeyCount(), 0);
    EXPECT_EQ(kit::headless::screenText(0, 0, 24, 79), before);

    // 0x10 with other bits is a file.
    core::window(p, 0).entries[0].attributes = 0x11;
    core::toggleTag(p, 0);
    EXPECT_EQ(core::window(p, 0).tagCount, 1);
}

TEST_F(TagsTest, TaggedBytesAreSixtyFourBitAndShownScaled) {
    startOnDriveC();
    filesInWindow0({{"A", int64_t{3} << 30}, {"B", int64_t{3} << 30}});
    tagAt(0);
    tagAt(1);
    // Each size is already above the signed 32-bit limit and the sum is above the unsigned one.
    // The 10 digits of 6442450944 do not fit the field, so it shows the bytes divided by 1024,
    // 6291456K.
    EXPECT_EQ(core::window(p, 0).taggedBytes, int64_t{6} << 30);
    EXPECT_EQ(text(13, 10, 17), "[Bytes: 6291456K]");
}

TEST_F(TagsTest, UntagAllClearsOneWindowOnly) {
    startOnDriveC();
    filesInWindow0({{"A", 1}, {"B", 2}, {"C", 3}});
    tagAt(0);
    tagAt(2);
    setEntries(1, {"X", "Y"});
    core::redrawList(p, 1, 0, 0, 1);
    core::toggleTag(p, 1);
    kit::clearPushedKeys();

    core::untagAll(p, 0);
    EXPECT_EQ(core::window(p, 0).tagCount, 0);
    EXPECT_EQ(core::window(p, 0).tagNameChars, 0);
    EXPECT_EQ(core::window(p, 0).taggedBytes, 0);
    EXPECT_EQ(kit::cellAt(5, 13).ch, ' ');  // the list was drawn again without the marks
    EXPECT_EQ(text(11, 2, 11), "[Tagged:00]");
    EXPECT_EQ(core::window(p, 1).tagCount, 1);
    EXPECT_EQ(core::window(p, 1).taggedBytes, 100);
    EXPECT_EQ(text(11, 67, 11), "[Tagged:01]");
}

// The room is what a command line of the other window's directory and w's tagged names
// leaves of the 127 characters DOS passes.
TEST_F(TagsTest, CommandRoomDependsOnTheOtherWindowsDirectory) {
    startOnDriveC();
    filesInWindow0({{"EIGHT.AB", 10}});
    tagAt(0);  // 9 characters of names
    struct Case {
        std::string otherPath;
        int room;
    };
    // The directory costs its length plus 2, even at the root. With 9 characters of names this
    // leaves 99, 91 and 9, and the last is shown with leading zeros as 009.
    const Case cases[] = {{"", 127 - 17 - 2 - 9},
                          {"UTIL\\ARC", 127 - 17 - 10 - 9},
                          {std::string(90, 'X'), 127 - 17 - 92 - 9}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.otherPath);
        core::window(p, 1).path = c.otherPath;
        // The path is set directly, without a directory change that would redraw the field, so it
        // is drawn by hand.
        core::drawTagStatus(p, 0);
        EXPECT_EQ(core::tagCommandRoom(p, 0), c.room);
        EXPECT_EQ(text(11, 20, 14), kit::formatText("[CmdSpace:%03d]", c.room));
    }
}

TEST_F(TagsTest, RoomFarBelowZeroKeepsOffTheFrame) {
    startOnDriveC();
    // The true room is 127 - 17 - 2 - 20000 = -19892. The field stops at -999, which ends in
    // column 34, just before the frame glyph in column 35.
    core::window(p, 0).tagNameChars = 500 * 40;  // 500 tagged long host names
    core::drawTagStatus(p, 0);
    EXPECT_EQ(text(11, 20, 15), "[CmdSpace:-999]");
    EXPECT_EQ(kit::cellAt(11, 35).ch, 0xD1);
}

// A count of any width shows whole; the right window's field moves left once it would reach
// the frame's corner, the left window's grows toward its command room.
TEST_F(TagsTest, TagCountsOfEveryWidthStayOnTheirRow) {
    startOnDriveC();
    struct Case {
        int w, count;
        int col;
        const char* shown;
    };
    const std::string frame = row(11);
    const Case cases[] = {
        {1, 7, 67, "[Tagged:07]"},      {1, 500, 67, "[Tagged:500]"},
        {1, 1234, 66, "[Tagged:1234]"}, {1, 100000, 64, "[Tagged:100000]"},
        {1, 9, 67, "[Tagged:09]"},      {0, 100000, 2, "[Tagged:100000]"},
        {0, 12, 2, "[Tagged:12]"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shown);
        core::window(p, c.w).tagCount = c.count;
        core::drawTagStatus(p, c.w);
        EXPECT_EQ(text(11, c.col, static_cast<int>(std::string(c.shown).size())), c.shown);
        EXPECT_EQ(kit::cellAt(11, 79).ch, 0xB5);  // the frame's corner
        EXPECT_EQ(text(11, 20, 10), "[CmdSpace:");
    }
    // Narrow again, both fields leave the frame as it was: no piece of a wider count is left.
    core::window(p, 1).tagCount = 0;
    core::window(p, 0).tagCount = 0;
    core::drawTagStatus(p, 1);
    core::drawTagStatus(p, 0);
    EXPECT_EQ(row(11), frame);
    EXPECT_EQ(attrs(11, 13, 7), coretest::repeat("71", 7));
}

TEST_F(TagsTest, OtherWindowChangingDirectoryRedrawsThisWindowsRoom) {
    tree.dir('C', "LONGNAME.DIR");
    startOnDriveC();
    EXPECT_EQ(text(11, 20, 14), "[CmdSpace:108]");
    p.activeWindow = core::switchWindow(p, 0);
    ASSERT_TRUE(dos::changeDirectory("LONGNAME.DIR"));
    core::showWindow(p, 1);
    EXPECT_EQ(text(11, 20, 14), "[CmdSpace:096]");
    EXPECT_EQ(text(11, 44, 14), "[CmdSpace:108]");
    EXPECT_EQ(attrs(11, 20, 14), coretest::repeat("12", 10) + coretest::repeat("1A", 3) + "12");
}

}  // namespace
