// The main screen, its status fields, prompts, sounds and the ways out of the program.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "config/defaults_file.h"
#include "core/core.h"
#include "platform/dos/dos.h"
#include "platform/kit/headless.h"
#include "platform/kit/help.h"
#include "platform/kit/kit.h"
#include "tests/core/core_fixture.h"
#include "zorbel/commands.h"

namespace {

using coretest::CoreTest;
using coretest::repeat;

// The tests drive the main screen through core calls and read back the cells of the headless
// screen. Keys are queued before the call that will wait for them, and an onKeyWait hook copies
// the screen at the moment of waiting, because prompts and messages are gone once the call
// returns. Cases that need their own start directory or settings build a second Program, q, with
// p's hooks, so that its end is recorded in exitCodes too.
class ScreenTest : public CoreTest {};

TEST_F(ScreenTest, MainScreenLabelsAndFieldsAtTheirPlaces) {
    startOnDriveC();
    struct Case {
        int row, col;
        const char* text;
        // Two hex digits as attrs() gives them for a cell, repeated over the width. It is empty
        // where a field mixes colours: "[CmdSpace:" is 12 but its figure 1A.
        const char* attr;  // one attribute for the whole text
    };
    const Case cases[] = {
        {0, 34, "[ Zorbel ]", "02"},
        {1, 9, "Drive: ", "02"},
        {1, 49, "Drive: ", "02"},
        {12, 2, "Path: ", "02"},
        {12, 44, "Path: ", "02"},
        {12, 37, "View", "02"},
        {23, 2, "Status:", "02"},
        {0, 56, "[ Normal Mode ]", "17"},
        {1, 17, "C:  ", "0E"},
        {1, 21, "Mask: ", "02"},
        {1, 27, "*.*", "0E"},
        {1, 57, "C:  ", "0E"},
        {1, 67, "*.*", "0E"},
        {12, 9, "C:\\", "0E"},
        {12, 51, "C:\\", "0E"},
        {2, 2, "[Entries:", "12"},
        {2, 11, "   0", "1A"},
        {2, 15, "] [DiskSpace:", "12"},
        {2, 41, "[Entries:", "12"},
        {11, 2, "[Tagged:", "12"},
        {11, 10, "00", "1A"},
        {11, 20, "[CmdSpace:", "12"},
        {11, 30, "108", "1A"},
        {11, 44, "[CmdSpace:108]", ""},
        {11, 67, "[Tagged:00]", ""},
        {13, 10, "[Bytes:        0]", ""},
        {13, 51, "[Bytes:        0]", ""},
        {22, 20, "[Tagged:00]", ""},
        {22, 45, "[CmdSpace:102]", ""},
        {24, 56, "[ Mem: ", "17"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // Counts screen columns rather than bytes, as text() and attrs() do.
        int width = kit::displayWidth(c.text);
        EXPECT_EQ(text(c.row, c.col, width), c.text);
        if (*c.attr) {
            EXPECT_EQ(attrs(c.row, c.col, width), repeat(c.attr, width));
        }
    }
    // The free figures are right-aligned in their fields, and the fields end where they should.
    EXPECT_EQ(text(2, 37, 1), "]");
    EXPECT_EQ(text(2, 76, 1), "]");
    EXPECT_EQ(text(24, 73, 2), " ]");
    // "[ Mem: " starts at column 56 and is 7 wide, so the figure fills 63 to 72 and the closing "
    // ]" stands at 73. The figure must equal the memory free now, so nothing may be allocated
    // after it is drawn.
    EXPECT_EQ(text(24, 63, 10), core::fitFigure(static_cast<int64_t>(dos::farMemoryFree()), 10));
}

TEST_F(ScreenTest, FrameLinesAndCrossings) {
    startOnDriveC();
    struct Case {
        int row, col;
        uint8_t glyph;
    };
    // The first four are the screen's corners. Column 39 is followed from row 1 through its
    // crossing at row 2 to its end at row 11; columns 35 and 42 are the sides of the View box,
    // rows 11 to 13.
    const Case cases[] = {
        {0, 0, 0xD5},   {0, 79, 0xB8},  {24, 0, 0xD4},  {24, 79, 0xBE}, {0, 32, 0xCD},
        {1, 39, 0xB3},  {2, 0, 0xC6},   {2, 79, 0xB5},  {2, 39, 0xD8},  {2, 38, 0xCD},
        {10, 39, 0xB3}, {11, 39, 0xCF}, {11, 35, 0xD1}, {11, 42, 0xD1}, {12, 35, 0xB3},
        {12, 42, 0xB3}, {13, 35, 0xCF}, {13, 42, 0xCF}, {22, 0, 0xC6},  {22, 79, 0xB5},
        {15, 0, 0xB3},  {15, 79, 0xB3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.row << "," << c.col);
        // Compares the stored glyph code, not the text made from it.
        EXPECT_EQ(kit::cellAt(c.row, c.col).ch, c.glyph);
        EXPECT_EQ(kit::cellAt(c.row, c.col).attr, 113);
    }
}

TEST_F(ScreenTest, MarkerFollowsTabAndTheCurrentDirectoryFollowsTheWindow) {
    tree.dir('C', "LEFT");
    startOnDriveC();
    EXPECT_EQ(kit::cellAt(1, 2).ch, 0x11);
    EXPECT_EQ(kit::cellAt(1, 3).ch, 0x10);
    EXPECT_EQ(kit::cellAt(1, 2).attr, 14);
    EXPECT_EQ(text(1, 43, 2), "  ");
    // LEFT is the sole entry, so the highlight is on it and Enter goes in.
    core::runKey(p, kit::keyEnter);  // window 0 into LEFT
    ASSERT_EQ(dos::currentDirectoryText(), "C:\\LEFT");

    core::runKey(p, kit::keyTab);
    EXPECT_EQ(p.activeWindow, 1);
    EXPECT_EQ(kit::cellAt(1, 43).ch, 0x11);
    EXPECT_EQ(kit::cellAt(1, 44).ch, 0x10);
    EXPECT_EQ(text(1, 2, 2), "  ");
    // The right window never left the root, so activating it has to change the current directory
    // back.
    EXPECT_EQ(dos::currentDirectoryText(), "C:\\");
    EXPECT_EQ(kit::activeWindow(), core::window(p, 1).listHandle);

    core::runKey(p, kit::keyTab);
    EXPECT_EQ(p.activeWindow, 0);
    EXPECT_EQ(dos::currentDirectoryText(), "C:\\LEFT");
    // LEFT goes away while the right window is active: back in the left window, the names
    // listed must be those of the current directory.
    core::runKey(p, kit::keyTab);
    // With LEFT removed, this file is the root's sole entry, which tells a fresh listing from the
    // old one.
    tree.file('C', "ROOTFILE", 1);
    std::filesystem::remove(tree.drive('C') + "/LEFT");
    core::runKey(p, kit::keyTab);
    EXPECT_EQ(dos::currentDirectoryText(), "C:\\");
    // A window's path is empty at the root; the drive and first backslash are not part of it.
    EXPECT_EQ(core::window(p, 0).path, "");
    ASSERT_EQ(core::window(p, 0).lastIndex, 0);
    EXPECT_EQ(core::entryName(core::window(p, 0), 0), "ROOTFILE");
    // The blank after the backslash shows that the longer C:\LEFT was wiped from the field.
    EXPECT_EQ(text(12, 9, 4), "C:\\ ");
}

TEST_F(ScreenTest, LoopPromptsAndUnboundKeysOnlyBeep) {
    startOnDriveC();
    kit::startHelp("C:\\ZORBEL.HLP", kit::keyF1, kit::HelpAttributes{});
    // Some category other than 1, so that the check at the end can see the command loop set it
    // back.
    kit::setHelpCategory(301);
    std::vector<std::string> status;
    kit::headless::onKeyWait([&] { status.push_back(text(23, 10, 26)); });
    int bells = kit::headless::bellCount();
    // Stops at row 22: the status line on row 23 changes with the prompt.
    std::string before = kit::headless::screenText(0, 0, 22, 79);
    kit::headless::typeKeys({kit::charKey('q'), kit::keyF10, kit::altKey('z')});
    // One pass takes one key, so three passes use up the three queued above and show the prompt
    // three times.
    for (int i = 0; i < 3; ++i) core::commandPass(p);
    EXPECT_EQ(status, std::vector<std::string>(3, "Enter command, F1 for help"));
    EXPECT_EQ(kit::headless::bellCount(), bells + 3);
    EXPECT_EQ(kit::headless::screenText(0, 0, 22, 79), before);
    EXPECT_EQ(p.lastKey, 0x2C);  // Alt-Z's scan code
    // The flag is needed to read lastKey: 0x2C is also the character code of a comma.
    EXPECT_TRUE(p.lastKeyExtended);
    EXPECT_EQ(kit::helpCategory(), 1);
}

TEST_F(ScreenTest, BellsToggleSilencesBeepsAndSweeps) {
    startOnDriveC();
    int bells = kit::headless::bellCount();
    int paused = kit::headless::pausedMilliseconds();
    core::runKey(p, kit::altKey('n'));
    EXPECT_FALSE(p.bellsOn);
    EXPECT_EQ(text(23, 10, 30), "Bells and whistles are now OFF");
    // The notice holds the screen for two seconds; the headless kit adds the time up instead of
    // waiting.
    EXPECT_EQ(kit::headless::pausedMilliseconds(), paused + 2000);
    core::runKey(p, kit::charKey('q'));
    // Must be queued first, since the next call waits for a key.
    kit::headless::typeKeys({kit::charKey('x')});
    core::messageAndWait(p, "Silent...press any key");
    // Covers both sources of sound, the unbound key and the message that waits.
    EXPECT_EQ(kit::headless::bellCount(), bells);
    core::runKey(p, kit::altKey('n'));
    EXPECT_TRUE(p.bellsOn);
    // The trailing blank covers the last letter of the longer OFF notice.
    EXPECT_EQ(text(23, 10, 30), "Bells and whistles are now ON ");
    core::runKey(p, kit::charKey('q'));
    // One more than at the very start, so switching the bells back on rings nothing itself.
    EXPECT_EQ(kit::headless::bellCount(), bells + 1);
}

TEST_F(ScreenTest, PromptFrameAnswerAndTheScreenPutBack) {
    startOnDriveC();
    std::string before = kit::headless::screenText(0, 0, 24, 79);
    uint64_t freeBefore = dos::farMemoryFree();
    struct Case {
        int n;
        const char* typed;
        std::optional<std::string> answer;
    };
    // The size counts a place for the terminator: 5 keeps four characters of "abcdef", and 2 keeps
    // one of "ab". A bare Enter gives no value instead of an empty string, so the caller can tell
    // that the default was chosen.
    const Case cases[] = {
        {80, "\r", std::nullopt},
        {80, "C:\\UTIL\r", std::string("C:\\UTIL")},
        {2, "ab\r", std::string("a")},
        {5, "abcdef\r", std::string("abcd")},
    };
    std::string frame;
    std::vector<std::string> frameAttrs;
    // Runs at each wait, so the last one before Enter remains. The two attributes are one cell of
    // the frame's top row and one inside it.
    kit::headless::onKeyWait([&] {
        frame = text(18, 2, 77);
        frameAttrs = {attrs(18, 2, 1), attrs(19, 3, 1)};
    });
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        kit::headless::typeText(c.typed);
        EXPECT_EQ(core::promptWithDefault(p, c.n, "Enter new path ==> ", "[ Default: X ]"),
                  c.answer);
        EXPECT_NE(frame.find("[ Default: X ]"), std::string::npos) << frame;
        EXPECT_EQ(frameAttrs[0], "04");
        EXPECT_EQ(frameAttrs[1], "0E");
        EXPECT_EQ(kit::headless::screenText(0, 0, 24, 79), before);
        // Whatever the prompt takes to save the screen beneath it must be given back, or repeated
        // prompts would eat up the far memory.
        EXPECT_EQ(dos::farMemoryFree(), freeBefore);
        EXPECT_FALSE(kit::cursorVisible());
    }
}

TEST_F(ScreenTest, QuitAsksAndOnlyYesEnds) {
    startOnDriveC();
    std::string question;
    kit::headless::onKeyWait([&] { question = text(23, 10, 21); });
    // The int{} around the enumerators gives the braced list a single element type, which the loop
    // needs.
    for (int answer :
         {kit::charKey('n'), int{kit::keyEnter}, int{kit::keyEsc}, kit::charKey('x')}) {
        SCOPED_TRACE(answer);
        kit::headless::typeKeys({answer});
        core::runKey(p, kit::altKey('x'));
        EXPECT_EQ(question, "Are you sure? (y/N)  ");
        // Esc says so, as at every prompt; any other refusal clears the line.
        std::string after = answer == kit::keyEsc ? "Cancelled" : "";
        // The status field runs from column 10 to 78, 69 columns; comparing its full width catches
        // remains of the question.
        EXPECT_EQ(text(23, 10, 69), after + std::string(69 - after.size(), ' '));
        EXPECT_FALSE(p.ended);
    }
    kit::headless::typeKeys({kit::charKey('y')});
    core::runKey(p, kit::altKey('x'));
    // One code in the whole list shows that the four refusals did not end the program.
    EXPECT_EQ(exitCodes, std::vector<int>{0});
    EXPECT_NE(kit::headless::terminalOutput().find("Have a nice day!!\n"), std::string::npos);
    // No window is left active once the program has closed its own.
    EXPECT_EQ(kit::activeWindow(), 0);
}

TEST_F(ScreenTest, ReturnToStartPathOnQuit) {
    tree.dir('C', "START");
    tree.dir('C', "ELSEWHERE");
    std::string c = tree.drive('C');
    for (const char* answer : {"N", "Y"}) {
        SCOPED_TRACE(answer);
        kit::headless::start();
        // The second argument is the current directory at start, which openFileWindows records as
        // the start-up directory.
        mount("C=" + c, c + "/START");
        core::Program q;
        q.hooks = p.hooks;
        core::drawMainScreen(q);
        core::openFileWindows(q);
        EXPECT_EQ(q.startupDirectory, "C:\\START");
        // Moves away first, so that the two settings end in different places.
        core::changePath(q, 0, std::string("\\ELSEWHERE"));
        q.settings.returnToStartPath = answer;
        // A capital Y; the other quit tests answer with a small one.
        kit::headless::typeKeys({kit::charKey('Y')});
        core::quitProgram(q);
        EXPECT_TRUE(q.ended);
        EXPECT_EQ(dos::currentDirectoryText(),
                  std::string(answer) == "Y" ? "C:\\START" : "C:\\ELSEWHERE");
    }
}

TEST_F(ScreenTest, StartPathsOpenTheWindowsRightFirst) {
    tree.dir('C', "START/SUB");
    tree.dir('D', "FILES");
    std::string table = "C=" + tree.drive('C') + ";D=" + tree.drive('D');
    struct Case {
        const char* left;
        const char* right;
        const char* leftShown;
        const char* rightShown;
        const char* message;  // "" when none
    };
    // A right path of one blank counts as none, like the empty left one. The last two cases fail
    // on either side and expect a single message.
    const Case cases[] = {
        {"", " ", "C:\\START", "C:\\START", ""},
        {"", "D:\\FILES\\", "C:\\START", "D:\\FILES", ""},
        {"D:\\", "C:\\START\\SUB\\", "D:\\", "C:\\START\\SUB", ""},
        // Without a drive: from the start-up directory, wherever the right window went.
        {"SUB\\", "D:\\FILES\\", "C:\\START\\SUB", "D:\\FILES", ""},
        // A path not found leaves the window where it opened.
        {"", "D:\\NOPE\\", "C:\\START", "C:\\START", "Path not found...press any key"},
        {"C:\\NOPE\\", "", "C:\\START", "C:\\START", "Path not found...press any key"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.left) + " | " + c.right);
        kit::headless::start();
        mount(table, tree.drive('C') + "/START");
        core::Program q;
        q.hooks = p.hooks;
        q.settings.leftStartPath = c.left;
        q.settings.rightStartPath = c.right;
        std::vector<std::string> messages;
        kit::headless::onKeyWait([&] { messages.push_back(text(23, 10, 69)); });
        // Answers the message where there is one; the other cases leave it unread.
        kit::headless::typeKeys({kit::keySpace});
        core::drawMainScreen(q);
        core::openFileWindows(q);
        kit::headless::onKeyWait({});
        std::string shown[2];
        // Opening ends with the left window active, so the first switch reaches window 1 and the
        // second window 0. Each makes its directory current, where it can be read.
        for (int w : {1, 0}) {
            q.activeWindow = core::switchWindow(q, q.activeWindow);
            shown[w] = dos::currentDirectoryText();
        }
        EXPECT_EQ(shown[0], c.leftShown);
        EXPECT_EQ(shown[1], c.rightShown);
        if (*c.message == 0) {
            // front() is evaluated only when the check fails, that is, when there is a message to
            // show.
            EXPECT_TRUE(messages.empty()) << messages.front();
        } else {
            // Stops here on a wrong count, because the next line indexes the first message.
            ASSERT_EQ(messages.size(), 1u);
            // Compares the beginning alone, as the field is padded with blanks to 69 columns.
            EXPECT_EQ(messages[0].rfind(c.message, 0), 0u) << messages[0];
        }
    }
}

TEST_F(ScreenTest, AutosaveTakesBothWindowsDirectoriesAsStartPaths) {
    tree.dir('C', "SUB");
    startOnDriveC();
    // The right window has to be active before its path changes, because SUB is relative to the
    // current directory.
    p.activeWindow = core::switchWindow(p, 0);
    core::changePath(p, 1, std::string("SUB"));
    p.settings.autosave = "Y";
    kit::headless::typeKeys({kit::charKey('y'), kit::keyEsc});
    core::quitProgram(p);
    // Saved paths end in a backslash: C:\SUB gains one, while the root already has its own and
    // gets no second.
    EXPECT_EQ(p.settings.leftStartPath, "C:\\");
    EXPECT_EQ(p.settings.rightStartPath, "C:\\SUB\\");
    EXPECT_EQ(exitCodes, std::vector<int>{0});
}

TEST_F(ScreenTest, AutosaveKeepsTheFileWholeBesideADirectoryNameWithALineEnd) {
    // A line feed, a carriage return with line feed, and the character 0x1A, which DOS text files
    // take as their end. Written into the defaults file as they are, they would break a line or
    // cut the file short.
    for (const char* odd : {"A\nB", "A\r\nB", "Z\x1aZ"}) {
        SCOPED_TRACE(odd);
        tree.dir('C', odd);
        kit::headless::start();
        std::string c = tree.drive('C');
        mount("C=" + c, c);
        core::Program q;
        q.hooks = p.hooks;
        // ZORBEL.DEF is written here and read back from the same place below.
        q.programDirectory = "C:\\";
        // The value that must survive: a directory that cannot be written on one line leaves the
        // earlier start path in place. bbsPath and autosave are there to show that the other
        // settings are still read whole.
        q.settings.rightStartPath = "C:\\OLD\\";
        q.settings.bbsPath = "C:\\BBS\\";
        q.settings.autosave = "Y";
        core::drawMainScreen(q);
        core::openFileWindows(q);
        q.activeWindow = core::switchWindow(q, 0);
        core::changePath(q, 1, std::string(odd));
        // If the window had not entered the directory, the old path would be kept for another
        // reason and the test would prove nothing.
        ASSERT_EQ(core::window(q, 1).path, odd);
        q.activeWindow = core::switchWindow(q, 1);
        kit::headless::typeKeys({kit::charKey('y')});
        core::quitProgram(q);

        config::Settings read;
        config::VideoNumbers video;
        ASSERT_TRUE(config::readDefaultsFile("C:\\ZORBEL.DEF", read, video));
        EXPECT_EQ(read.leftStartPath, "C:\\");
        EXPECT_EQ(read.rightStartPath, "C:\\OLD\\");
        EXPECT_EQ(read.bbsPath, "C:\\BBS\\");
        EXPECT_EQ(read.autosave, "Y");
        std::filesystem::remove(c + "/" + odd);
    }
}

TEST_F(ScreenTest, OpeningBoxWaitsForAKeyAndCloses) {
    std::string c = tree.drive('C');
    mount("C=" + c, c);
    std::vector<std::string> rows;
    std::vector<std::string> rowAttrs;
    // Adds 25 rows per wait, so the size check below also proves that the box waited exactly once.
    kit::headless::onKeyWait([&] {
        for (int r = 0; r < 25; ++r) {
            rows.push_back(kit::headless::screenText(r, 0, r, 79));
            rowAttrs.push_back(attrs(r, 0, 80));
        }
    });
    kit::headless::typeKeys({kit::keySpace});
    core::showOpeningBox(p);
    ASSERT_EQ(rows.size(), 25u);
    // Attributes are two digits a column: column 20 starts at character 40.
    auto attrAt = [&](int r, size_t col) {
        return rowAttrs[static_cast<size_t>(r)].substr(col * 2, 2);
    };
    EXPECT_EQ(kit::displayWidth(rows[4]), 80);
    // find() counts bytes, which equal columns here because 20 one-byte blanks come first.
    EXPECT_EQ(rows[4].find("\u2554"), 20u);  // the box's corner at column 20
    size_t name = rows[6].find("Zorbel");
    ASSERT_NE(name, std::string::npos);
    // The box's side before the name takes several bytes but one column, so the byte offset is
    // turned into a display width before the attribute is looked up.
    EXPECT_EQ(attrAt(6, static_cast<size_t>(kit::displayWidth(rows[6].substr(0, name)))), "09");
    EXPECT_NE(rows[9].find("Version 1.51"), std::string::npos);
    EXPECT_NE(rows[12].find(" Zorbel is a front-end archive utility"), std::string::npos);
    EXPECT_NE(rows[13].find(" for various file archiving programs."), std::string::npos);
    EXPECT_EQ(attrAt(4, 20), "07");
    EXPECT_EQ(attrAt(12, 22), "01");
    EXPECT_EQ(rows[24].substr(28, 25), "Press any key to continue");
    EXPECT_EQ(attrAt(24, 28), "0F");
    EXPECT_EQ(kit::cellAt(4, 20).ch, ' ');  // closed again
    // The box must consume the key that closes it, or the command loop would act on it.
    EXPECT_EQ(kit::headless::keysLeft(), 0);
}
TEST_F(ScreenTest, ExhaustedMemoryEndsWithItsMessage) {
    startOnDriveC();
    uint64_t free = dos::farMemoryFree();
    EXPECT_TRUE(core::guardedAlloc(p, 1000));
    // The memory field is redrawn by the allocation itself, with no other call in between.
    EXPECT_EQ(text(24, 63, 10), core::fitFigure(static_cast<int64_t>(free - 1000), 10));
    // Returns the 1000 bytes, so that free + 1 below is exactly one byte too many.
    core::guardedRelease(1000);
    EXPECT_TRUE(exitCodes.empty());

    EXPECT_FALSE(core::guardedAlloc(p, free + 1));
    // The test's hook records the code and returns, so guardedAlloc comes back with false.
    EXPECT_EQ(exitCodes, std::vector<int>{1});
    EXPECT_NE(kit::headless::terminalOutput().find("\r\nMemory allocation failure 1...\r\n"),
              std::string::npos);
}

TEST_F(ScreenTest, NoUsableTerminalEndsBeforeAnythingIsDrawn) {
    std::string c = tree.drive('C');
    mount("C=" + c, c);
    // Replaces the fixture's hook before startUp, which asks it for the adapter.
    p.hooks.startVideo = [] { return int{kit::adapterNone}; };
    core::startUp(p);
    EXPECT_EQ(exitCodes, std::vector<int>{1});
    EXPECT_NE(kit::headless::terminalOutput().find("\r\nError - No compatible video system...\r\n"),
              std::string::npos);
    // The title belongs on row 0, so its absence shows that the main screen was not drawn.
    EXPECT_EQ(kit::headless::rowText(0).find("Zorbel"), std::string::npos);
}

}  // namespace
