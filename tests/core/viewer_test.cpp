// Alt-V and E on the headless kit: the viewer prompt and its saving, and the screen around
// the viewer.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <fstream>
#include <string>
#include <vector>

#include "core/core.h"
#include "platform/dos/dos.h"
#include "platform/kit/headless.h"
#include "platform/kit/help.h"
#include "platform/kit/kit.h"
#include "tests/core/core_fixture.h"
#include "tests/core/recording_viewer.h"
#include "zorbel/commands.h"

namespace {

using coretest::CoreTest;

std::string firstLine(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::string line;
    if (!std::getline(in, line)) return "(no file)";
    if (!line.empty() && line.back() == '\r') line.pop_back();
    return line;
}

// Every cell of a row with its attribute.
std::string screenRow(int r) {
    return kit::headless::rowText(r) + kit::headless::rowAttributes(r) + "\n";
}
// `count` rows of that text in attribute 7.
std::string repeatRow(const std::string& text, int count) {
    std::string out;
    for (int i = 0; i < count; ++i) out += text + coretest::repeat("07", 80) + "\n";
    return out;
}
std::string wholeScreen(int skipRow = -1) {
    std::string out;
    for (int r = 0; r < kit::screenRows(); ++r)
        if (r != skipRow) out += screenRow(r);
    return out;
}

class ViewerTest : public CoreTest {
  protected:
    void SetUp() override {
        CoreTest::SetUp();
        if (const char* set = getenv("COMSPEC")) comspec = set;
        unsetenv("COMSPEC");
        tree.file('C', "zorbel");  // the program file, so ZORBEL.DEF goes next to it
        tree.file('C', "A B.TXT", 10);
        tree.dir('C', "DOCS");
        startOnDriveC();
        p.programDirectory = "C:\\";  // as start-up finds it
        kit::headless::onKeyWait([this] { seen.push_back(wholeScreen()); });
    }
    void TearDown() override {
        if (!comspec.empty()) setenv("COMSPEC", comspec.c_str(), 1);
        CoreTest::TearDown();
    }
    // Puts window 0's cursor on the entry of that name.
    void cursorOn(const std::string& name) {
        core::FileWindow& fw = core::window(p, 0);
        for (int i = 0; i <= fw.lastIndex; ++i)
            if (core::entryName(fw, i) == name) fw.cursor = i;
        ASSERT_EQ(core::entryName(fw, fw.cursor), name);
    }
    bool seenText(const std::string& text) const {
        for (const std::string& screen : seen)
            if (screen.find(text) != std::string::npos) return true;
        return false;
    }

    std::string comspec;
    std::vector<std::string> seen;  // the screen at each key wait
    std::string seenBelowStatus;
    coretest::RecordingViewer viewer{tree.drive('B') + "/rec", tree.drive('B') + "/calls"};
};

TEST_F(ViewerTest, PromptShowsTheViewerWithoutTrailingBlanksAndStoresWhatWasTyped) {
    kit::startHelp("C:\\ZORBEL.HLP", kit::keyF1, kit::HelpAttributes{});
    kit::setHelpCategory(1);
    struct Case {
        const char* before;
        const char* typed;
        const char* title;
        const char* after;
        const char* saved;  // first line of ZORBEL.DEF
    };
    const Case cases[] = {
        {"list   ", "\r", "[ Default: list ]", "list", "(no file)"},
        {"list", "less -R  \r", "[ Default: list ]", "less -R", "less -R"},
        {"less -R", "\r", "[ Default: less -R ]", "less -R", "less -R"},
        {"", "abcdefghijklmnopq\r", "[ Default:  ]", "abcdefghijklmn", "abcdefghijklmn"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        p.settings.viewerCommand = c.before;
        std::string title, prompt;
        int category = 0;
        kit::headless::onKeyWait([&] {
            title = text(18, 2, 76);
            prompt = text(19, 3, 30);
            category = kit::helpCategory();
        });
        kit::headless::typeText(c.typed);
        core::runKey(p, kit::altKey('v'));
        EXPECT_NE(title.find(c.title), std::string::npos) << title;
        EXPECT_EQ(prompt.substr(0, 22), "Enter file viewer ==> ");
        EXPECT_EQ(category, 304);
        EXPECT_EQ(kit::helpCategory(), 1);
        EXPECT_EQ(p.settings.viewerCommand, c.after);
        EXPECT_EQ(firstLine(tree.drive('C') + "/ZORBEL.DEF"), c.saved);
    }
}

TEST_F(ViewerTest, TheSettingGoesToTheProgramDirectoryFoundAtStart) {
    // A browsed directory holding a file of the program's name does not get ZORBEL.DEF.
    tree.file('C', "UPLOADS/Zorbel", 1);
    core::changePath(p, 0, std::string("UPLOADS"));
    ASSERT_EQ(dos::currentDirectoryText(), "C:\\UPLOADS");
    kit::headless::typeText("more\r");
    core::runKey(p, kit::altKey('v'));
    EXPECT_EQ(firstLine(tree.drive('C') + "/ZORBEL.DEF"), "more");
    EXPECT_EQ(firstLine(tree.drive('C') + "/UPLOADS/ZORBEL.DEF"), "(no file)");
}

TEST_F(ViewerTest, TheViewerRunsOnTheCursorEntryAndTheScreenComesBackWhole) {
    p.settings.viewerCommand = viewer.program() + " ";
    for (const char* name : {"A B.TXT", "DOCS"}) {
        SCOPED_TRACE(name);
        cursorOn(name);
        core::redrawList(p, 0, 0, core::window(p, 0).cursor, core::window(p, 0).lastIndex);
        std::string before = wholeScreen();
        seen.clear();
        kit::headless::typeKeys({kit::keySpace});
        core::runKey(p, kit::charKey('e'));
        ASSERT_FALSE(viewer.calls().empty());
        EXPECT_EQ(viewer.calls().back().arguments, std::vector<std::string>{name});
        // One key, on a screen cleared in attribute 7, the prompt two rows down in the
        // console's colour (the labels' green).
        ASSERT_EQ(seen.size(), 1u);
        std::string pressAnyKey = "Press any key to continue..." + std::string(52, ' ');
        EXPECT_EQ(seen[0].substr(0, 3 * (80 + 160 + 1)),
                  repeatRow(std::string(80, ' '), 2) + pressAnyKey + coretest::repeat("02", 28) +
                      coretest::repeat("07", 52) + "\n");
        EXPECT_EQ(wholeScreen(), before);
        EXPECT_FALSE(kit::cursorVisible());
    }
}

TEST_F(ViewerTest, AnInterpreterThatCannotStartIsToldAfterTheScreenIsBack) {
    p.settings.viewerCommand = viewer.program();
    setenv("COMSPEC", "/no/such/command.com", 1);
    std::string before = wholeScreen(23);
    kit::headless::onKeyWait([this] {
        seen.push_back(wholeScreen());
        seenBelowStatus = wholeScreen(23);
    });
    kit::headless::typeKeys({kit::keySpace, kit::keySpace});
    core::runKey(p, kit::charKey('e'));
    unsetenv("COMSPEC");
    EXPECT_TRUE(viewer.calls().empty());
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_NE(seen[0].find("Press any key to continue..."), std::string::npos);
    // The second wait is on the main screen again, with the message in the status line.
    EXPECT_NE(seen[1].find("Error in OS shell...press any key"), std::string::npos);
    EXPECT_EQ(seenBelowStatus, before);
}

TEST_F(ViewerTest, WithoutAViewerOrAnEntryNothingIsStarted) {
    // A blank viewer would leave the name where the interpreter looks for a program.
    p.settings.viewerCommand = "   ";
    kit::headless::typeKeys({kit::keySpace});
    core::runKey(p, kit::charKey('e'));
    EXPECT_TRUE(seenText("No file viewer set (Alt-V)...press any key"));
    EXPECT_FALSE(seenText("Press any key to continue..."));

    seen.clear();
    p.settings.viewerCommand = viewer.program();
    setEntries(0, {});
    core::runKey(p, kit::charKey('e'));
    EXPECT_TRUE(seen.empty());
    EXPECT_TRUE(viewer.calls().empty());
}

}  // namespace
