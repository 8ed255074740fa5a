// Sysop mode: the FILES.BBS lines travel with the files that copy, move and delete handle.
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>

#include "fileops/fileops.h"
#include "tests/fileops/fileops_fixture.h"

namespace {

using fileopstest::FileOpsTest;

class DescriptionsTest : public FileOpsTest {
  protected:
    void SetUp() override {
        FileOpsTest::SetUp();
        for (const char* name : {"A.ZIP", "B.ZIP", "LOCKED.ZIP"}) put('C', name, name);
        chmod(host('C', "LOCKED.ZIP").c_str(), 0444);
        put('C', "FILES.BBS",
            "A.ZIP first\r\nB.ZIP second\r\nLOCKED.ZIP stays\r\nGONE.ZIP missing\r\n");
        put('D', "X.ZIP", "x");
        put('D', "FILES.BBS", "X.ZIP other\r\n");
        p.sysopMode = true;
        start();
        ASSERT_TRUE(core::window(p, 0).descriptionsShown);
        ASSERT_TRUE(core::window(p, 1).descriptionsShown);
    }
    // NEW.ZIP, on no line of C's list, copied or moved to D by name.
    void expectArrival(bool move) {
        p.settings.defaultDescription = "Uploaded, no description";
        put('C', "NEW.ZIP", "unlisted");
        kit::headless::typeText("NEW.ZIP");
        kit::headless::typeKeys({kit::keyEnter, kit::keySpace});
        fileops::copyOrMoveFiles(p, 0, move);
        EXPECT_FALSE(sawStatus("Item not found in FINDITEM"));
        EXPECT_EQ(get('D', "NEW.ZIP"), "unlisted");
        EXPECT_EQ(listed('D'), (std::vector<std::string>{"X.ZIP", "NEW.ZIP"}));
        // D's list puts one blank after each name, and so does the new line.
        EXPECT_EQ(get('D', "FILES.BBS"), "X.ZIP other\r\nNEW.ZIP Uploaded, no description\r\n");
        EXPECT_EQ(listed('C'),
                  (std::vector<std::string>{"A.ZIP", "B.ZIP", "LOCKED.ZIP", "GONE.ZIP"}));
    }
    // The names of a FILES.BBS in order.
    std::vector<std::string> listed(char drive) {
        std::vector<std::string> names;
        std::string text = get(drive, "FILES.BBS");
        for (size_t at = 0; at < text.size();) {
            size_t end = text.find("\r\n", at);
            std::string line = text.substr(at, end - at);
            names.push_back(line.substr(0, line.find(' ')));
            at = end == std::string::npos ? text.size() : end + 2;
        }
        return names;
    }
};

TEST_F(DescriptionsTest, ACopyAddsTheLineAndAMoveTakesIt) {
    tag(0, {"A.ZIP"});
    fileops::copyOrMoveFiles(p, 0, false);
    EXPECT_EQ(listed('C'), (std::vector<std::string>{"A.ZIP", "B.ZIP", "LOCKED.ZIP", "GONE.ZIP"}));
    EXPECT_EQ(listed('D'), (std::vector<std::string>{"X.ZIP", "A.ZIP"}));
    // listed() drops all that follows the first space, so the description text itself needs this
    // separate check.
    EXPECT_NE(get('D', "FILES.BBS").find("A.ZIP first\r\n"), std::string::npos);

    // Nothing is reset here: the move starts from the lists the copy left, which is why D ends
    // with three names.
    tag(0, {"B.ZIP"});
    fileops::copyOrMoveFiles(p, 0, true);
    EXPECT_EQ(listed('C'), (std::vector<std::string>{"A.ZIP", "LOCKED.ZIP", "GONE.ZIP"}));
    EXPECT_EQ(listed('D'), (std::vector<std::string>{"X.ZIP", "A.ZIP", "B.ZIP"}));
    EXPECT_FALSE(exists('C', "B.ZIP"));
    // The captured messages are not cleared between the two commands, so this covers the copy as
    // well as the move.
    EXPECT_EQ(message(), "");
}

// A file the source list lacks arrives with a line of its own: the default description, as it
// is no archive; the source list stays as it was, and nothing is said.

TEST_F(DescriptionsTest, AFileTheListLacksGetsALineWhereItIsCopied) {
    expectArrival(false);
}

// A file the destination list names already gets no second line.
TEST_F(DescriptionsTest, AFileListedWhereItArrivesGetsNoSecondLine) {
    put('C', "X.ZIP", "replacement");
    kit::headless::typeText("X.ZIP");
    kit::headless::typeKeys({kit::keyEnter, 'o', kit::keySpace});
    fileops::copyOrMoveFiles(p, 0, false);
    EXPECT_EQ(get('D', "X.ZIP"), "replacement");
    EXPECT_EQ(get('D', "FILES.BBS"), "X.ZIP other\r\n");
}

// A file both lists name, copied or moved over the one there: the destination keeps one line
// for it, in its place and with the comment lines above it, and the text the arriving file
// brought (the file there now is the one it describes).
TEST_F(DescriptionsTest, AFileListedOnBothSidesKeepsOneLineWithTheArrivingText) {
    struct Case {
        bool move;
        bool lowerCaseThere;  // the destination spells the name in its own case
        std::string sourceList;
        std::string destinationList;
    };
    const Case cases[] = {
        {false, false,
         "A.ZIP first\r\n   first more\r\nB.ZIP second\r\nLOCKED.ZIP stays\r\nGONE.ZIP missing\r\n",
         "-- header\r\nA.ZIP first\r\n   first more\r\nX.ZIP other\r\n"},
        {true, false, "B.ZIP second\r\nLOCKED.ZIP stays\r\nGONE.ZIP missing\r\n",
         "-- header\r\nA.ZIP first\r\n   first more\r\nX.ZIP other\r\n"},
        {true, true, "B.ZIP second\r\nLOCKED.ZIP stays\r\nGONE.ZIP missing\r\n",
         "-- header\r\na.zip first\r\n   first more\r\nX.ZIP other\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.move ? "move" : "copy") + (c.lowerCaseThere ? ", a.zip" : ""));
        put('C', "A.ZIP", "new bytes");
        put('C', "FILES.BBS",
            "A.ZIP first\r\n   first more\r\nB.ZIP second\r\nLOCKED.ZIP stays\r\n"
            "GONE.ZIP missing\r\n");
        std::filesystem::remove(host('D', "A.ZIP"));
        std::filesystem::remove(host('D', "a.zip"));
        const std::string there = c.lowerCaseThere ? "a.zip" : "A.ZIP";
        put('D', there, "old bytes");
        put('D', "FILES.BBS",
            "-- header\r\n" + there + " old text\r\n   old more\r\nX.ZIP other\r\n");
        core::rereadBothWindows(p, 0);
        tag(0, {"A.ZIP"});
        kit::headless::typeKeys({'o'});
        fileops::copyOrMoveFiles(p, 0, c.move);
        EXPECT_EQ(get('D', there), "new bytes");
        EXPECT_EQ(get('C', "FILES.BBS"), c.sourceList);
        EXPECT_EQ(get('D', "FILES.BBS"), c.destinationList);
        EXPECT_EQ(message(), "");
    }
}

TEST_F(DescriptionsTest, AFileTheListLacksGetsALineWhereItIsMoved) {
    expectArrival(true);
    EXPECT_FALSE(exists('C', "NEW.ZIP"));
}

TEST_F(DescriptionsTest, ADeleteDropsTheLinesOfFilesThatAreGone) {
    tag(0, {"A.ZIP", "LOCKED.ZIP", "GONE.ZIP"});
    kit::headless::typeKeys({'y', kit::keyEnter});
    fileops::deleteFiles(p, 0);
    // Switching away writes the list the delete changed.
    core::changePath(p, 0, "D:\\");
    EXPECT_EQ(listed('C'), (std::vector<std::string>{"B.ZIP", "LOCKED.ZIP"}));
    EXPECT_TRUE(exists('C', "LOCKED.ZIP"));
}

}  // namespace

namespace {

// The cursor on the entry a delete takes out of the list: the last one, or the only one.
TEST_F(DescriptionsTest, DeletingTheCursorEntryAtTheEndOfTheList) {
    struct Case {
        const char* what;
        std::vector<std::string> tagged;  // none: the cursor file at the mask prompt
        std::vector<std::string> left;
    };
    const Case cases[] = {
        {"the last file, at the prompt", {}, {"A.ZIP", "B.ZIP", "LOCKED.ZIP"}},
        {"two with the last, tagged", {"B.ZIP", "GONE.ZIP"}, {"A.ZIP", "LOCKED.ZIP"}},
        {"every entry, tagged", {"A.ZIP", "B.ZIP", "GONE.ZIP"}, {"LOCKED.ZIP"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        put('C', "FILES.BBS",
            "A.ZIP first\r\nB.ZIP second\r\nLOCKED.ZIP stays\r\nGONE.ZIP missing\r\n");
        for (const char* name : {"A.ZIP", "B.ZIP"}) put('C', name, name);
        core::FileWindow& fw = core::window(p, 0);
        core::readAndDrawWindow(p, 0);
        ASSERT_EQ(fw.lastIndex, 3);
        fw.cursor = fw.lastIndex;
        tag(0, c.tagged);
        std::vector<int> keys = {'y', kit::keyEnter};
        if (c.tagged.empty()) keys.push_back(kit::keyEnter);
        kit::headless::typeKeys(keys);
        fileops::deleteFiles(p, 0);
        EXPECT_EQ(kit::headless::keysLeft(), 0);
        EXPECT_EQ(listed('C'), c.left);
        ASSERT_GE(fw.lastIndex, 0);
        EXPECT_LE(fw.cursor, fw.lastIndex);
    }
}

}  // namespace

namespace {

TEST_F(DescriptionsTest, MovingTheCursorEntryAtTheEndOfTheList) {
    put('C', "FILES.BBS", "A.ZIP first\r\nB.ZIP second\r\n");
    core::FileWindow& fw = core::window(p, 0);
    core::readAndDrawWindow(p, 0);
    ASSERT_EQ(fw.lastIndex, 1);
    fw.cursor = 1;
    kit::headless::typeKeys({kit::keyEnter});  // the cursor file at the mask prompt
    fileops::copyOrMoveFiles(p, 0, true);
    EXPECT_EQ(kit::headless::keysLeft(), 0);
    EXPECT_EQ(listed('C'), std::vector<std::string>{"A.ZIP"});
    EXPECT_EQ(listed('D'), (std::vector<std::string>{"X.ZIP", "B.ZIP"}));
    EXPECT_EQ(fw.cursor, 0);
}

}  // namespace
