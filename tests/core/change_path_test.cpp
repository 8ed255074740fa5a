// Changing a window's path, drive and mask, and entering directories.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "core/core.h"
#include "platform/dos/dos.h"
#include "platform/kit/headless.h"
#include "platform/kit/help.h"
#include "platform/kit/kit.h"
#include "tests/core/core_fixture.h"
#include "zorbel/commands.h"

namespace {

using coretest::CoreTest;

// Drives path, drive and mask changes of the file windows through changePath and the command keys
// on the headless kit. After each change the tests compare the window's fields, the DOS current
// directory and the drawn cells, which must all name the same place. Keys are queued before the
// command that waits for them, and a hook run at each key wait records the status row, so a
// message can be checked after the command has returned. Case tables run in order on one window,
// so many cases start where the one before ended.
class ChangePathTest : public CoreTest {
  protected:
    void SetUp() override {
        CoreTest::SetUp();
        kit::headless::onKeyWait([this] { statusSeen.push_back(text(23, 10, 69)); });
    }
    // Drives C and D (and E when asked), both windows opened on C's root.
    void twoDrives(bool withF = false) {
        tree.dir('C', "SUB");
        tree.file('C', "SUB/IN.TXT", 3);
        tree.dir('D', "FILES");
        std::string table = "C=" + tree.drive('C') + ";D=" + tree.drive('D');
        // Mapping F but not E leaves a gap below the last drive, which the test of an unmapped
        // drive needs.
        if (withF) table += ";F=" + tree.drive('F');
        mount(table, tree.drive('C'));
        core::drawMainScreen(p);
        core::openFileWindows(p);
        // Waits recorded while the screen was set up are dropped, so that a test sees only the
        // messages of its own commands.
        statusSeen.clear();
    }
    // Returns the index of the last entry after the change, not a count. Callers compare it with
    // the earlier value to see that a refused change left the list as long as it was.
    int change(const std::string& path) {
        core::FileWindow& fw = core::window(p, 0);
        core::changePath(p, 0, path);
        return fw.lastIndex;
    }
    bool sawStatus(const std::string& message) const {
        // The recorded row is 69 cells wide, so the message is matched as a prefix: rfind from
        // position 0 succeeds only at the very start.
        for (const std::string& s : statusSeen)
            if (s.rfind(message, 0) == 0) return true;
        return false;
    }
    std::vector<std::string> statusSeen;
};

TEST_F(ChangePathTest, GivenPathsChangeWithoutAPrompt) {
    twoDrives();
    struct Case {
        const char* given;
        const char* drive;
        const char* path;
    };
    // Each path is taken from where the previous case ended: ".." follows D:\FILES and so gives
    // the root of D. Lower case and a trailing backslash are normalised, "c:\sub\" becoming drive
    // C: and path SUB.
    const Case cases[] = {
        {"SUB", "C:", "SUB"}, {"\\", "C:", ""},           {"D:\\FILES", "D:", "FILES"},
        {"..", "D:", ""},     {"c:\\sub\\", "C:", "SUB"}, {"D:", "D:", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.given);
        change(c.given);
        EXPECT_EQ(core::window(p, 0).drive, c.drive);
        EXPECT_EQ(core::window(p, 0).path, c.path);
        // The path is kept without a leading backslash and is empty at the root, so "D:" and ""
        // join to D:\.
        EXPECT_EQ(dos::currentDirectoryText(), std::string(c.drive) + "\\" + c.path);
        EXPECT_EQ(text(12, 9, 26), kit::fitToCells(dos::currentDirectoryText(), 26));
    }
    // No key was queued, so none of these changes may stop at a message. The front element is read
    // only when the check fails, when there is one.
    EXPECT_TRUE(statusSeen.empty()) << statusSeen.front();
}

TEST_F(ChangePathTest, MissingDirectoryLeavesTheWindowWhereItWas) {
    twoDrives();
    change("D:\\FILES");
    int files = core::window(p, 0).lastIndex;
    // The message waits for a key, so the space has to be in the queue before the change starts.
    kit::headless::typeKeys({kit::keySpace});
    EXPECT_EQ(change("C:\\NOPE"), files);
    EXPECT_TRUE(sawStatus("Path not found...press any key"));
    EXPECT_EQ(core::window(p, 0).drive, "D:");
    EXPECT_EQ(core::window(p, 0).path, "FILES");
    // Drive numbers count from A as 0: C is 2, D is 3, F is 5.
    EXPECT_EQ(core::window(p, 0).driveNumber, 3);
    EXPECT_EQ(dos::currentDirectoryText(), "D:\\FILES");
    EXPECT_EQ(text(12, 9, 26), kit::fitToCells("D:\\FILES", 26));

    // The same with a relative path, whose missing parts are looked for below C:\SUB.
    change("C:\\SUB");
    int sub = core::window(p, 0).lastIndex;
    kit::headless::typeKeys({kit::keySpace});
    EXPECT_EQ(change("GONE\\DEEPER"), sub);
    EXPECT_EQ(dos::currentDirectoryText(), "C:\\SUB");
    EXPECT_EQ(core::window(p, 0).path, "SUB");
}

TEST_F(ChangePathTest, InvalidDriveLetterLeavesTheWindowWhereItWas) {
    twoDrives();
    change("SUB");
    int before = core::window(p, 0).lastIndex;
    // E and Z lie past the last mapped drive, D. The other two are not letters: "[" is the
    // character right after Z.
    for (const char* given : {"E:\\", "Z:", "1:\\", "[:"}) {
        SCOPED_TRACE(given);
        statusSeen.clear();
        kit::headless::typeKeys({kit::keySpace});
        EXPECT_EQ(change(given), before);
        EXPECT_TRUE(sawStatus("Invalid drive designation...press any key"));
        EXPECT_EQ(core::window(p, 0).path, "SUB");
        EXPECT_EQ(dos::currentDirectoryText(), "C:\\SUB");
    }
    EXPECT_EQ(p.driveCount, 4);
}

TEST_F(ChangePathTest, UnmappedDriveBelowTheLastIsNotReady) {
    twoDrives(true);
    change("SUB");
    kit::headless::typeKeys({kit::keySpace});
    // E comes before F, the last drive, so the letter is accepted and the failure is a drive that
    // is not ready, not an invalid designation.
    change("E:\\");
    EXPECT_TRUE(sawStatus("Drive not ready...press any key"));
    EXPECT_EQ(dos::currentDirectoryText(), "C:\\SUB");
    change("F:\\");
    EXPECT_EQ(dos::currentDirectoryText(), "F:\\");
    EXPECT_EQ(core::window(p, 0).driveNumber, 5);
}

TEST_F(ChangePathTest, PromptsTakeTheAnswerOrKeepTheOldValue) {
    twoDrives();
    kit::startHelp("C:\\ZORBEL.HLP", kit::keyF1, kit::HelpAttributes{});
    kit::setHelpCategory(1);
    core::FileWindow& fw = core::window(p, 0);
    struct Case {
        const char* typed;
        int command;  // 'P', 'D' or 'M'
        int helpCategory;
        const char* title;
        const char* current;
        const char* mask;
    };
    // The default in each title is the value left by the case before, and a bare Enter keeps it.
    // The answer "d" needs neither the colon nor upper case. The mask survives the change of
    // drive.
    const Case cases[] = {
        {"SUB\r", 'P', 301, "[ Default:  ]", "C:\\SUB", "*.*"},
        {"\r", 'P', 301, "[ Default: SUB ]", "C:\\SUB", "*.*"},
        {"*.TXT\r", 'M', 305, "[ Default: *.* ]", "C:\\SUB", "*.TXT"},
        {"\r", 'M', 305, "[ Default: *.TXT ]", "C:\\SUB", "*.TXT"},
        {"d\r", 'D', 302, "[ Default: C: ]", "D:\\", "*.TXT"},
        {"\r", 'D', 302, "[ Default: D: ]", "D:\\", "*.TXT"},
        {"\\\r", 'P', 301, "[ Default:  ]", "D:\\", "*.TXT"},
    };
    std::string title;
    int category = 0;
    kit::headless::onKeyWait([&] {
        // Overwritten at each wait, so what remains is the prompt as it stood at the last key
        // read.
        title = text(18, 2, 76);
        category = kit::helpCategory();
    });
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        kit::headless::typeText(c.typed);
        core::runKey(p, kit::charKey(static_cast<uint8_t>(c.command)));
        EXPECT_NE(title.find(c.title), std::string::npos) << title;
        EXPECT_EQ(category, c.helpCategory);
        EXPECT_EQ(kit::helpCategory(), 1);  // given back when the command ends
        EXPECT_EQ(dos::currentDirectoryText(), c.current);
        EXPECT_EQ(fw.mask, c.mask);
    }
    EXPECT_EQ(text(1, 17, 21), "D:  Mask: *.TXT      ");
}

TEST_F(ChangePathTest, MaskAnswerIsANamePatternOfAtMostElevenCharacters) {
    twoDrives();
    tree.file('C', "ROOT.TXT", 1);
    core::FileWindow& fw = core::window(p, 0);
    struct Case {
        const char* typed;
        const char* mask;
        const char* listed;  // names of the window's own directory, joined by blanks
    };
    // A directory or drive in front would list another directory under this window's path.
    const Case cases[] = {
        {"ABCDEFGH.IJKLMN", "ABCDEFGH.IJ", ""}, {"*.TXT", "*.TXT", "ROOT.TXT"},
        {"SUB\\*.TXT", "*.TXT", "ROOT.TXT"},    {"..\\SUB\\IN.*", "IN.*", ""},
        {"C:*.*", "*.*", "SUB ROOT.TXT"},       {"D:\\FILES\\", "*.*", "SUB ROOT.TXT"},
        {"SUB/*.TXT", "*.TXT", "ROOT.TXT"},     {"X\\ABCDEFGH.IJKLMN", "ABCDEFGH.IJ", ""},
    };
    // The part in front is removed before the cut to eleven. Cutting "X\ABCDEFGH.IJKLMN" first
    // would leave only "ABCDEFGH.", not "ABCDEFGH.IJ". When nothing follows the last backslash, as
    // in "D:\FILES\", the mask becomes *.*. Directories must match the mask too, so SUB is listed
    // only under *.*.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        kit::headless::typeText(std::string(c.typed) + "\r");
        core::runKey(p, kit::charKey('m'));
        EXPECT_EQ(fw.mask, c.mask);
        std::string listed;
        for (int i = 0; i <= fw.lastIndex; ++i)
            listed += (i > 0 ? " " : "") + std::string(core::entryName(fw, i));
        EXPECT_EQ(listed, c.listed);
        EXPECT_EQ(text(1, 27, 11), kit::fitToCells(c.mask, 11));  // no cell of a longer one left
    }
    EXPECT_EQ(dos::currentDirectoryText(), "C:\\");
}

TEST_F(ChangePathTest, EnterGoesIntoDirectoriesAndUpAgain) {
    twoDrives();
    core::FileWindow& fw = core::window(p, 0);
    ASSERT_EQ(core::entryName(fw, 0), "SUB");
    core::runKey(p, kit::keyEnter);
    EXPECT_EQ(dos::currentDirectoryText(), "C:\\SUB");
    ASSERT_EQ(fw.lastIndex, 2);  // ".", "..", IN.TXT
    EXPECT_EQ(text(12, 9, 6), "C:\\SUB");

    // The list of a subdirectory opens on ".", so one step down reaches "..".
    core::moveCursor(p, 0, kit::keyDown);
    core::runKey(p, kit::keyEnter);  // ".."
    EXPECT_EQ(dos::currentDirectoryText(), "C:\\");
    EXPECT_EQ(fw.path, "");

    // Enter on a file hands over to the V command.
    change("SUB");
    core::moveCursor(p, 0, kit::keyEnd);
    core::runKey(p, kit::keyEnter);
    // The viewer has not run yet: Enter only leaves the key of the V command in the queue, where
    // this read finds it.
    EXPECT_EQ(kit::readKey(), 0x2F76);
}

// Enter on a directory that has gone since the list was read: the window stays where it was,
// read again, the highlight on the same name or the entry now at its index; when the window's
// own directory has gone too, it goes to the nearest parent still there.
TEST_F(ChangePathTest, DirectoryGoneSinceTheListWasReadLeavesTheWindowWhereItWas) {
    namespace fs = std::filesystem;
    struct Case {
        const char* what;
        const char* removed;  // below C:, after the list was read
        const char* shown;    // the window's directory afterwards
        const char* highlighted;
    };
    // With LATER gone from index 2, A.TXT moves up into its place and gets the highlight. When
    // DEEP is gone as well, the list of SUB starts at its first entry instead of keeping index 2.
    const Case cases[] = {
        {"the entered directory alone", "SUB/DEEP/LATER", "C:\\SUB\\DEEP", "A.TXT"},
        {"the window's own directory too", "SUB/DEEP", "C:\\SUB", "."},
    };
    twoDrives();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Built again for each case, since the case before removed part of it.
        fs::create_directories(tree.drive('C') + "/SUB/DEEP/LATER");
        tree.file('C', "SUB/DEEP/A.TXT", 1);
        tree.file('C', "SUB/DEEP/Z.TXT", 1);
        change("C:\\SUB\\DEEP");
        core::FileWindow& fw = core::window(p, 0);
        ASSERT_EQ(fw.lastIndex, 4);  // ".", "..", LATER, A.TXT, Z.TXT
        ASSERT_EQ(core::entryName(fw, 2), "LATER");
        core::moveCursor(p, 0, kit::keyDown);
        core::moveCursor(p, 0, kit::keyDown);
        // Removed on the host behind the window's back, so its list still shows LATER when Enter
        // is pressed.
        fs::remove_all(tree.drive('C') + "/" + c.removed);
        statusSeen.clear();
        kit::headless::typeKeys({kit::keySpace});
        core::runKey(p, kit::keyEnter);
        EXPECT_TRUE(sawStatus("Path or file not found...press any key"));
        EXPECT_EQ(dos::currentDirectoryText(), c.shown);
        EXPECT_EQ(text(12, 9, 26), kit::fitToCells(c.shown, 26));
        EXPECT_EQ(core::entryName(fw, fw.cursor), c.highlighted);
    }
}

TEST_F(ChangePathTest, DriveWhoseRootWentAwayLeavesTheWindowOnTheDriveItShows) {
    twoDrives();
    change("SUB");
    core::runKey(p, kit::keyTab);
    core::FileWindow& right = core::window(p, 1);
    core::changePath(p, 1, std::string("D:\\FILES"));
    // The left window must be active while D disappears, so that the next Tab is what tries to
    // select D again.
    core::runKey(p, kit::keyTab);
    std::filesystem::remove_all(tree.drive('D'));
    core::runKey(p, kit::keyTab);
    // D cannot be selected any more: the window shows the root of C, and every field says so.
    EXPECT_EQ(dos::currentDirectoryText(), "C:\\");
    EXPECT_EQ(right.drive, "C:");
    EXPECT_EQ(right.driveNumber, 2);
    EXPECT_EQ(right.path, "");
    EXPECT_EQ(text(1, 57, 2), "C:");
    // Going to the left window and back shows that the fallback lasts: the right window stays at
    // the root of C and does not pick up SUB from the left one.
    core::runKey(p, kit::keyTab);
    EXPECT_EQ(dos::currentDirectoryText(), "C:\\SUB");
    core::runKey(p, kit::keyTab);
    EXPECT_EQ(dos::currentDirectoryText(), "C:\\");
    EXPECT_EQ(right.driveNumber, 2);
}

TEST_F(ChangePathTest, HostNameWithABackslashIsNotTakenForAPath) {
    // One host directory whose name is the four characters A\.. and not a path with two parts.
    tree.dir('C', "A\\..");
    tree.dir('C', "B");
    tree.file('C', "B/X", 1);
    std::string c = tree.drive('C');
    mount("C=" + c, c);
    core::drawMainScreen(p);
    core::openFileWindows(p);
    core::FileWindow& fw = core::window(p, 0);
    ASSERT_EQ(core::entryName(fw, 0), "A\\..");
    kit::headless::typeKeys({kit::keySpace});
    core::runKey(p, kit::keyEnter);
    EXPECT_EQ(dos::currentDirectoryText(), "C:\\");
    // The current directory alone would prove little, because following A and then ".." also ends
    // at the root. The message shows that the name was refused.
    EXPECT_TRUE(sawStatus("Path or file not found...press any key"));
}

}  // namespace
