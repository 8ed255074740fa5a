// Job control as a user has it: zorbel and tovlin started from an interactive shell, stopped
// with Ctrl-Z or a stop sent from outside, and taken back with fg.
#include <sys/types.h>

#include <csignal>
#include <fstream>
#include <string>
#include <vector>

#include "tests/terminal/harness.h"
#include "tests/terminal/zorbel_launch.h"

namespace {

// An interactive bash in the pseudo-terminal, with its own job control.
term::Options shellOptions(term::Options o) {
    o.program = "/bin/bash";
    o.arguments = {"--norc", "--noprofile", "-i"};
    o.environment.emplace_back("PS1", "[sh]");
    return o;
}

// The one child of the shell: the program it runs in the foreground.
pid_t childOf(pid_t shell) {
    std::ifstream children("/proc/" + std::to_string(shell) + "/task/" + std::to_string(shell) +
                           "/children");
    pid_t child = -1;
    children >> child;
    return child;
}

bool onMainScreen(const term::Session& s) {
    return s.rowText(0).find("[ Zorbel ]") != std::string::npos &&
           s.rowText(23).find("Enter command, F1 for help") != std::string::npos;
}

testing::AssertionResult atShellPrompt(term::Session& s, const std::string& stoppedText) {
    return s.waitUntil(
        [&](const term::Session& t) {
            return !onMainScreen(t) && t.screenText().find(stoppedText) != std::string::npos;
        },
        "the shell to report the stop");
}

// The shell's own line mode is back: what is typed echoes and waits for Enter.
testing::AssertionResult shellEchoes(term::Session& s, const std::string& word) {
    s.type("echo " + word + "\r");
    return s.waitUntil(
        [&](const term::Session& t) {
            return t.screenText().find("\n" + word + "\n") != std::string::npos;
        },
        "the shell to echo " + word);
}

TEST(JobControl, ZorbelStopsOnCtrlZAndOnASignalAndComesBackWhole) {
    term::Sandbox box;
    ASSERT_TRUE(term::makeTree(box.drive('C'), {term::dir("ZORBEL/DATA")}));
    term::Session s;
    ASSERT_TRUE(s.start(shellOptions(term::zorbelOptions(box)))) << s.error();
    ASSERT_TRUE(s.waitForText("[sh]"));
    s.type("zorbel\r");
    ASSERT_TRUE(s.waitForText(24, "Press any key to continue"));
    s.type(" ");
    ASSERT_TRUE(s.waitUntil(onMainScreen, "the main screen"));

    struct Case {
        const char* how;
        bool fromOutside;
    };
    for (const Case& c : {Case{"Ctrl-Z", false}, Case{"kill -TSTP", true}}) {
        SCOPED_TRACE(c.how);
        if (c.fromOutside) {
            const pid_t zorbel = childOf(s.pid());
            ASSERT_GT(zorbel, 0);
            ASSERT_EQ(kill(zorbel, SIGTSTP), 0);
        } else {
            s.ctrl('z');
        }
        ASSERT_TRUE(atShellPrompt(s, "Stopped"));
        ASSERT_TRUE(shellEchoes(s, c.fromOutside ? "outside" : "inside"));
        s.type("fg\r");
        // The whole screen again, over what the shell wrote, and keys without Enter.
        ASSERT_TRUE(s.waitUntil(onMainScreen, "the main screen back"));
        EXPECT_EQ(s.screenText().find("Stopped"), std::string::npos) << s.dump();
        EXPECT_TRUE(s.waitForText(12, "Path:  C:\\ZORBEL"));
        s.press(term::Key::Tab);
        ASSERT_TRUE(s.waitUntil([](const term::Session& t) { return t.cp437At(1, 43) == 0x11; },
                                "Tab to move the marker to the right window"));
        s.press(term::Key::Tab);
        ASSERT_TRUE(s.waitUntil([](const term::Session& t) { return t.cp437At(1, 2) == 0x11; },
                                "Tab to move the marker back"));
    }
    s.alt('x');
    ASSERT_TRUE(s.waitForText(23, "Are you sure? (y/N)"));
    s.type("y");
    ASSERT_TRUE(s.waitForText("Have a nice day!!"));
    ASSERT_TRUE(shellEchoes(s, "after"));
    s.type("exit\r");
    EXPECT_EQ(s.waitForExit(), 0) << s.dump();
}

// The shell's lines are gone: the screen was drawn anew.
// Waits until row holds text first at column.
testing::AssertionResult textAt(term::Session& s, int row, size_t column, const std::string& text) {
    return s.waitUntil(
        [=](const term::Session& t) { return t.rowText(row).find(text) == column; },
        "\"" + text + "\" at row " + std::to_string(row) + " column " + std::to_string(column));
}

testing::AssertionResult redrawn(term::Session& s) {
    return s.waitUntil(
        [](const term::Session& t) {
            return t.screenText().find("Stopped") == std::string::npos &&
                   t.screenText().find("[sh]") == std::string::npos;
        },
        "the screen drawn anew");
}

TEST(JobControl, TovlinStopsOnCtrlZAndComesBackWithItsScreenAndItsKeys) {
    term::Sandbox box;
    ASSERT_TRUE(term::makeTree(box.drive('C'), {term::dir("A"), term::dir("B")}));
    const std::string work = box.directory("work");
    term::Options o;
    o.drives = box.dosDrives() + ";W=" + work;
    o.workingDirectory = work;
    term::Session s;
    ASSERT_TRUE(s.start(shellOptions(o))) << s.error();
    ASSERT_TRUE(s.waitForText("[sh]"));
    s.type(term::tovlinBinary() + " c:\r");
    ASSERT_TRUE(s.waitForRow(6, "    Path: C:\\A"));
    ASSERT_TRUE(s.waitForRow(14, "    S)kip, N)ext, D)escription, Q)uit ?"));

    s.ctrl('z');
    ASSERT_TRUE(atShellPrompt(s, "Stopped"));
    ASSERT_TRUE(shellEchoes(s, "between"));
    s.type("fg\r");
    ASSERT_TRUE(redrawn(s));
    // The redraw may still be arriving once the shell's lines are gone: wait for each row.
    EXPECT_TRUE(textAt(s, 0, 29, "Enter Descriptions"));
    EXPECT_TRUE(textAt(s, 6, 4, "Path: C:\\A"));
    EXPECT_TRUE(textAt(s, 14, 4, "S)kip, N)ext, D)escription, Q)uit ?"));
    // One key, unechoed, no Enter: the next entry.
    s.type("n");
    ASSERT_TRUE(s.waitForRow(6, "    Path: C:\\B"));
    ASSERT_TRUE(s.waitForRow(14, "    S)kip, N)ext, D)escription, Q)uit ?"));
    EXPECT_EQ(s.screenText().find("\nn"), std::string::npos) << s.dump();

    // Stopped while a description is typed: the line comes back as it was.
    s.type("d");
    ASSERT_TRUE(s.waitForRow(14, "    Enter Description..."));
    s.type("half");
    ASSERT_TRUE(s.waitForRow(7, "    Desc: half"));
    s.ctrl('z');
    ASSERT_TRUE(atShellPrompt(s, "Stopped"));
    s.type("fg\r");
    ASSERT_TRUE(redrawn(s));
    ASSERT_TRUE(s.waitForRow(7, "    Desc: half"));
    ASSERT_TRUE(s.waitForRow(14, "    Enter Description..."));
    s.type(" done\r");
    ASSERT_TRUE(s.waitForRow(14, "    S)ave or A)bandon ?"));
    s.type("s");
    ASSERT_TRUE(s.waitForText("All done..."));
    s.type("exit\r");
    EXPECT_EQ(s.waitForExit(), 0) << s.dump();
    std::ifstream ctl(work + "/GENERIC.CTL", std::ios::binary);
    std::string text((std::istreambuf_iterator<char>(ctl)), std::istreambuf_iterator<char>());
    EXPECT_EQ(text, "C:\\A \r\nC:\\B half_done\r\n");
}

}  // namespace
