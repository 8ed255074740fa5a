// The viewer (E, Alt-V) and the shell (Alt-O) in a real terminal: what the child program is
// given, the screen around it, and both windows afterwards.
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "tests/core/recording_viewer.h"
#include "tests/terminal/harness.h"
#include "tests/terminal/zorbel_launch.h"

namespace fs = std::filesystem;

namespace {

// Takes the text up to the first newline and drops one trailing CR, so a DOS line "rec\r\n" gives
// "rec". A file that cannot be opened gives an empty string, which lets a caller poll for a file's
// contents.
std::string firstLine(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::string line;
    std::getline(in, line);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    return line;
}

// The search resumes one character after each match, so overlapping matches count too: "aa" occurs
// twice in "aaa".
size_t occurrences(const std::string& text, const std::string& piece) {
    size_t count = 0;
    for (size_t at = text.find(piece); at != std::string::npos; at = text.find(piece, at + 1))
        ++count;
    return count;
}

// Every cell of the screen, for comparing one screen with another.
struct Snapshot {
    // Row by row: the cell at row r, column c has index r * kColumns + c. freeSpaceFigure and
    // sameCells turn an index back into a position on that basis.
    std::vector<term::Cell> cells;
    // Copies the cells at the moment of the call, so the snapshot keeps its values while the
    // session goes on.
    explicit Snapshot(const term::Session& s) {
        for (int r = 0; r < term::kRows; ++r)
            for (int c = 0; c < term::kColumns; ++c) cells.push_back(s.cell(r, c));
    }
};

// The free-space figures of the entries lines: the disk is shared with everything else
// running, so they are the one thing a redraw may change.
bool freeSpaceFigure(size_t i) {
    // With 80 columns, index 190 is row 2, column 30, which lies in the first range and is
    // skipped.
    size_t row = i / term::kColumns, col = i % term::kColumns;
    // The same nine columns in each window; the right window's lie 39 further on, as its list does
    // in listText.
    return row == 2 && ((col >= 28 && col <= 36) || (col >= 67 && col <= 75));
}

// Stops at the first cell that differs and names its position. Indexing b by the size of a relies
// on both snapshots holding kRows * kColumns cells.
testing::AssertionResult sameCells(const Snapshot& a, const Snapshot& b) {
    for (size_t i = 0; i < a.cells.size(); ++i) {
        if (freeSpaceFigure(i)) continue;
        const term::Cell& x = a.cells[i];
        const term::Cell& y = b.cells[i];
        if (x.ch != y.ch || x.fg != y.fg || x.bg != y.bg || x.bold != y.bold ||
            x.reverse != y.reverse || x.underline != y.underline || x.blink != y.blink) {
            // std::hex stays in force on a stream, so std::dec must follow each code point or the
            // colours would print in hex too. The cast makes the character print as a number.
            return testing::AssertionFailure()
                   << "cell " << i / term::kColumns << "," << i % term::kColumns << " was U+"
                   << std::hex << static_cast<uint32_t>(x.ch) << std::dec << " in PC colour "
                   << term::pcAttribute(x) << ", is U+" << std::hex << static_cast<uint32_t>(y.ch)
                   << std::dec << " in " << term::pcAttribute(y);
        }
    }
    return testing::AssertionSuccess();
}

// One zorbel in its own sandbox: C:\ZORBEL holds the program, ZORBEL.DEF and the recording
// viewer "rec"; window 0 starts at C:\DATA unless told otherwise.
class ZorbelRun {
  public:
    // Builds the tree, the settings and the recorder before the program starts, then passes the
    // opening box and returns at the command prompt. The first step that fails is returned with
    // its message. The rest of the class counts on this having succeeded: until then the recorder
    // is empty and must not be dereferenced.
    testing::AssertionResult start(const std::vector<term::TreeItem>& data,
                                   const std::string& viewer,
                                   const std::vector<std::pair<std::string, std::string>>& env = {},
                                   bool dataOnLeft = true) {
        std::vector<term::TreeItem> items = data;
        // Added whatever the caller passes, so that C:\DATA exists for window 0 even when data is
        // empty.
        items.push_back(term::dir("DATA"));
        testing::AssertionResult made = term::makeTree(box.drive('C'), items);
        if (!made) return made;
        term::ZorbelSetup setup;
        // Entry 0 is the viewer, the first line of ZORBEL.DEF; entry 2 is the left window's
        // directory. With dataOnLeft false, entry 2 keeps the value ZorbelSetup gave it.
        setup.defaults[0] = viewer;
        if (dataOnLeft) setup.defaults[2] = "C:\\DATA";
        term::Options o = term::zorbelOptions(box, setup);
        for (const auto& [name, value] : env) o.environment.emplace_back(name, value);
        program = box.drive('C') + "/ZORBEL";
        // Has to be in place before E is pressed, since "rec" is the program that the viewer
        // setting names. The path is known only here, which is why the member is optional.
        recorder.emplace(program + "/rec", box.directory("log") + "/calls");
        if (!s.start(o)) return testing::AssertionFailure() << s.error();
        testing::AssertionResult opened = s.waitForText(24, "Press any key to continue");
        if (!opened) return opened;
        s.type(" ");
        return atPrompt();
    }
    // The title in row 0 tells zorbel's screen from the user's screen, where children write. The
    // waits below are built on this test.
    bool onMainScreen() const { return s.rowText(0).find("[ Zorbel ]") != std::string::npos; }
    testing::AssertionResult atPrompt() { return atStatus("Enter command, F1 for help"); }
    // Asks for the title as well as the text in row 23, so that the same words left by a child on
    // the user's screen do not count.
    testing::AssertionResult atStatus(const std::string& text) {
        return s.waitUntil(
            [this, text](const term::Session& t) {
                return onMainScreen() && t.rowText(23).find(text) != std::string::npos;
            },
            "\"" + text + "\" on the main screen");
    }
    // After E: the child has ended and the wait for a key is on the user's own screen.
    testing::AssertionResult atPressAnyKey(size_t times) {
        // Counts in the raw output, which still holds prompts from earlier viewer calls, so
        // `times` is the total since the program started: 1 after the first E, 2 after the second.
        // Looking for the text on the screen could be satisfied by an old prompt.
        return s.waitUntil(
            [this, times](const term::Session& t) {
                return !onMainScreen() &&
                       occurrences(t.rawOutput(), "Press any key to continue...") == times;
            },
            "\"Press any key to continue...\" after the viewer");
    }
    // Presses a key until the condition holds: a wait for a key discards what was typed
    // before it, and the text above it is written first, so one key may be lost.
    testing::AssertionResult keyUntil(const std::function<bool(const term::Session&)>& condition,
                                      const std::string& what) {
        // Up to 20 keys with 500 ms for each, about 10 seconds in all. A key is sent before the
        // condition is first tested, so at least one goes out even if it already holds.
        for (int tries = 0; tries < 20; ++tries) {
            s.type(" ");
            if (s.waitUntil(condition, what, std::chrono::milliseconds(500))) {
                return testing::AssertionSuccess();
            }
        }
        return testing::AssertionFailure() << "no key made " << what << s.dump();
    }
    // Past "Press any key to continue..." back to the main screen.
    testing::AssertionResult continueToMainScreen() {
        return keyUntil([this](const term::Session&) { return onMainScreen(); },
                        "the main screen come back");
    }
    // The list rows of a window.
    std::string listText(int w) const {
        // Reads the eight visible list rows, columns 1 to 38 for window 0 and 40 to 78 for window
        // 1. An entry scrolled out of view is not found. The characters are CP437 codes, so plain
        // ASCII names can be searched for directly.
        std::string text;
        for (int r = 3; r <= 10; ++r) {
            std::string row;
            for (int c = w == 0 ? 1 : 40; c < (w == 0 ? 39 : 79); ++c)
                row += static_cast<char>(s.cp437At(r, c));
            // The line end keeps a search from matching across two rows.
            text += row + "\n";
        }
        return text;
    }

    // Members are destroyed in reverse order, so the sandbox outlives the session and the recorder
    // that use its directories.
    term::Sandbox box;
    term::Session s;
    // The host path of C:\ZORBEL, set by start().
    std::string program;
    std::optional<coretest::RecordingViewer> recorder;
};

TEST(ViewerTerminal, EOnEveryEntryGivesTheViewerItsNameAsOneArgument) {
    // Names that a shell would split, run or unquote, that a program could take for an option, or
    // that DOS path rules would read as a drive or a root. Each has to arrive unchanged.
    const std::vector<std::string> names = {
        "PLAIN.TXT", "A B.TXT",     "x;touch PWNED", "$(touch PWNED)", "it's \"q\"",
        "-n",        "caf\xC3\xA9", "C:ROOT",        "\\BACK",         "SUBDIR",
    };
    std::vector<term::TreeItem> items;
    for (const std::string& name : names)
        items.push_back(name == "SUBDIR" ? term::dir("DATA/" + name)
                                         : term::file("DATA/" + name, 10));
    ZorbelRun r;
    ASSERT_TRUE(r.start(items, "rec"));
    // "." and ".." come first; every entry, directories too, goes to the viewer.
    size_t entries = names.size() + 2;
    // From the first entry, one Down per round visits each of the 12 entries (10 names, "." and
    // "..") once, whatever order the list has.
    r.s.press(term::Key::Home);
    for (size_t i = 0; i < entries; ++i) {
        SCOPED_TRACE(i);
        r.s.type("e");
        // The prompts add up over the run, so round i waits for i + 1 of them.
        ASSERT_TRUE(r.atPressAnyKey(i + 1));
        ASSERT_TRUE(r.continueToMainScreen());
        ASSERT_TRUE(r.atPrompt());
        r.s.press(term::Key::Down);
    }
    std::vector<coretest::ViewerCall> calls = r.recorder->calls();
    ASSERT_EQ(calls.size(), entries);
    std::set<std::string> received;
    for (const coretest::ViewerCall& call : calls) {
        EXPECT_EQ(call.directory, fs::canonical(r.box.drive('C') + "/DATA").string());
        // Must hold before arguments[0] is read; a name split at its blank would give two
        // arguments here.
        ASSERT_EQ(call.arguments.size(), 1u);
        received.insert(call.arguments[0]);
    }
    std::set<std::string> expected(names.begin(), names.end());
    expected.insert({".", ".."});
    // Comparing sets leaves the list order open. Together with the count of calls above, equal
    // sets mean that no entry was sent twice and none was left out.
    EXPECT_EQ(received, expected);
    // A shell that ran the "touch PWNED" in two of the names would leave this file in its working
    // directory.
    EXPECT_FALSE(fs::exists(r.box.drive('C') + "/DATA/PWNED"));
    EXPECT_FALSE(fs::exists(r.program + "/PWNED"));
}

TEST(ViewerTerminal, FailuresOfTheViewerAndOfTheInterpreter) {
    struct Case {
        const char* viewer;
        const char* comspec;  // "" leaves it unset
        const char* shown;    // on the user's screen with "Press any key"
        bool errorInOsShell;  // the message once the main screen is back
    };
    // In the first case the interpreter runs and reports the unknown viewer itself, so zorbel
    // shows no error. In the second the interpreter cannot be started, so the viewer never runs
    // and zorbel reports the error on its main screen.
    const Case cases[] = {
        {"nosuchviewer", "", "nosuchviewer: not found", false},
        {"rec", "/no/such/command.com", "Press any key to continue...", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.viewer);
        ZorbelRun r;
        std::vector<std::pair<std::string, std::string>> env;
        if (*c.comspec) env.emplace_back("COMSPEC", c.comspec);
        ASSERT_TRUE(r.start({term::file("DATA/ONE.TXT", 5)}, c.viewer, env));
        r.s.press(term::Key::End);
        r.s.type("e");
        ASSERT_TRUE(r.atPressAnyKey(1));
        EXPECT_NE(r.s.screenText().find(c.shown), std::string::npos) << r.s.dump();
        ASSERT_TRUE(r.continueToMainScreen());
        if (c.errorInOsShell) {
            // Looks in the raw output because keyUntil may have sent a spare key that has already
            // cleared the message from the screen.
            ASSERT_TRUE(r.s.waitUntil(
                [](const term::Session& t) {
                    return occurrences(t.rawOutput(), "Error in OS shell...press any key") == 1;
                },
                "the message"));
            ASSERT_TRUE(r.keyUntil(
                [](const term::Session& t) {
                    return t.rowText(23).find("Enter command, F1 for help") != std::string::npos;
                },
                "the command prompt"));
        }
        ASSERT_TRUE(r.atPrompt());
        EXPECT_EQ(occurrences(r.s.rawOutput(), "Error in OS shell"), c.errorInOsShell ? 1u : 0u);
        // Empty in both cases: the first names another viewer, and in the second "rec" is never
        // reached.
        EXPECT_TRUE(r.recorder->calls().empty());
    }
}

TEST(ViewerTerminal, TypedViewerIsStoredWithoutTrailingBlanksAndUsed) {
    ZorbelRun r;
    ASSERT_TRUE(r.start({term::file("DATA/ONE.TXT", 5)}, "README"));
    r.s.alt('v');
    ASSERT_TRUE(r.s.waitForText(19, "Enter file viewer ==> "));
    ASSERT_TRUE(r.s.waitForText(18, "[ Default: README ]"));
    r.s.type("rec   \r");
    ASSERT_TRUE(r.atPrompt());
    // Polls the file, so the test does not depend on it being written before the prompt returns.
    ASSERT_TRUE(r.s.waitUntil(
        [&r](const term::Session&) { return firstLine(r.program + "/ZORBEL.DEF") == "rec"; },
        "ZORBEL.DEF to name the viewer rec"));
    r.s.alt('v');
    ASSERT_TRUE(r.s.waitForText(19, "Enter file viewer ==> "));
    ASSERT_TRUE(r.s.waitForText(18, "[ Default: rec ]"));
    // Enter alone accepts the default; the recorded call further down shows that "rec" is still
    // the viewer.
    r.s.type("\r");
    ASSERT_TRUE(r.atPrompt());
    r.s.press(term::Key::End);  // ".", "..", ONE.TXT
    r.s.type("e");
    ASSERT_TRUE(r.atPressAnyKey(1));
    ASSERT_TRUE(r.continueToMainScreen());
    ASSERT_TRUE(r.atPrompt());
    std::vector<coretest::ViewerCall> calls = r.recorder->calls();
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].arguments, std::vector<std::string>{"ONE.TXT"});
}

TEST(ViewerTerminal, AFileMadeInTheShellShowsInBothWindows) {
    ZorbelRun r;
    // Both windows on C:\ZORBEL; the right one active.
    ASSERT_TRUE(r.start({}, "rec", {{"SHELL", "/bin/sh"}}, false));
    r.s.press(term::Key::Tab);
    ASSERT_TRUE(r.s.waitUntil([](const term::Session& t) { return t.cp437At(1, 43) == 0x11; },
                              "the marker at the right window"));
    // Taken before the shell starts, for comparison once the windows have been read again.
    std::string entriesBefore = r.s.rowText(2);
    r.s.alt('o');
    ASSERT_TRUE(r.s.waitUntil(
        [&r](const term::Session& t) {
            return !r.onMainScreen() &&
                   t.screenText().find("Type EXIT to return...") != std::string::npos;
        },
        "the shell on the user's screen"));
    // The shell works in the active window's directory, C:\ZORBEL, which both windows show. It
    // reads "exit" after touch has finished, so the file exists before zorbel returns.
    r.s.type("touch MADE.TXT\r");
    r.s.type("exit\r");
    ASSERT_TRUE(r.atPrompt());
    // The windows are read again after the screen is back: wait for their rows.
    for (int w : {0, 1}) {
        SCOPED_TRACE(w);
        EXPECT_TRUE(r.s.waitUntil(
            [&r, w](const term::Session&) {
                return r.listText(w).find("MADE.TXT") != std::string::npos;
            },
            "MADE.TXT in the window's list"));
    }
    // The right window is still the active one, and the marker's place in the left window is
    // blank.
    EXPECT_EQ(r.s.cp437At(1, 43), 0x11);
    EXPECT_EQ(r.s.cp437At(1, 2), ' ');
    // Both entries lines count one more.
    EXPECT_TRUE(r.s.waitUntil(
        [&entriesBefore](const term::Session& t) { return t.rowText(2) != entriesBefore; },
        "the entries lines changed"));
    EXPECT_TRUE(fs::exists(r.program + "/MADE.TXT"));
}

TEST(ViewerTerminal, TheScreenAfterTheChildIsTheScreenBefore) {
    struct Case {
        const char* what;
        bool shell;
    };
    for (const Case& c : {Case{"viewer", false}, Case{"shell", true}}) {
        SCOPED_TRACE(c.what);
        ZorbelRun r;
        // SHELL is fixed so that the result does not depend on the shell of whoever runs the test.
        ASSERT_TRUE(r.start({term::file("DATA/ONE.TXT", 5)}, "rec", {{"SHELL", "/bin/sh"}}));
        Snapshot before(r.s);
        if (c.shell) {
            r.s.alt('o');
            ASSERT_TRUE(r.s.waitUntil(
                [&r](const term::Session& t) {
                    return !r.onMainScreen() &&
                           t.screenText().find("Type EXIT to return...") != std::string::npos;
                },
                "the shell on the user's screen"));
            r.s.type("exit\r");
        } else {
            // No cursor key first, unlike the other tests: moving the bar would itself change the
            // screen being compared.
            r.s.type("e");
            ASSERT_TRUE(r.atPressAnyKey(1));
            ASSERT_TRUE(r.continueToMainScreen());
        }
        ASSERT_TRUE(r.atPrompt());
        EXPECT_TRUE(sameCells(before, Snapshot(r.s))) << r.s.dump();
        // The cursor is not part of a Snapshot, so it is checked apart: it has to be hidden again
        // after the child.
        EXPECT_FALSE(r.s.cursorVisible());
    }
}

TEST(ViewerTerminal, ALongNameReachesTheViewerWhole) {
    // Longer than a DOS command line: the name is a parameter, not part of the command text.
    const std::string name = std::string(200, 'L') + ".TXT";
    ZorbelRun r;
    // The name has 204 characters, which still fits the usual limit of 255 bytes for a file name.
    ASSERT_TRUE(r.start({term::file("DATA/" + name, 5)}, "rec"));
    r.s.press(term::Key::End);
    r.s.type("e");
    ASSERT_TRUE(r.atPressAnyKey(1));
    ASSERT_TRUE(r.continueToMainScreen());
    ASSERT_TRUE(r.atPrompt());
    EXPECT_EQ(occurrences(r.s.rawOutput(), "Error in OS shell"), 0u);
    std::vector<coretest::ViewerCall> calls = r.recorder->calls();
    ASSERT_EQ(calls.size(), 1u);
    // Comparing the whole vector catches a name that was cut short as well as one split into
    // several arguments.
    EXPECT_EQ(calls[0].arguments, std::vector<std::string>{name});
}

TEST(ViewerTerminal, TheFarewellStartsOnALineOfItsOwnAfterAChild) {
    ZorbelRun r;
    // A viewer setting with an argument of its own; cat -A prints the file on the user's screen,
    // so there is child output above the farewell.
    ASSERT_TRUE(r.start({term::textFile("DATA/ONE.TXT", "one\r\n")}, "cat -A"));
    r.s.press(term::Key::End);
    r.s.type("e");
    ASSERT_TRUE(r.atPressAnyKey(1));
    ASSERT_TRUE(r.continueToMainScreen());
    ASSERT_TRUE(r.atPrompt());
    r.s.alt('x');
    ASSERT_TRUE(r.atStatus("Are you sure?"));
    r.s.type("y");
    ASSERT_EQ(r.s.waitForExit(), 0) << r.s.dump();
    bool alone = false;
    for (int row = 0; row < term::kRows; ++row) {
        std::string text = r.s.rowText(row);
        while (!text.empty() && text.back() == ' ') text.pop_back();
        // Only trailing blanks are removed, so a farewell that follows other text in its row does
        // not match.
        if (text == "Have a nice day!!") alone = true;
    }
    EXPECT_TRUE(alone) << r.s.dump();
    // The wait after the viewer is still on the user's screen, so leaving zorbel brought that
    // screen back with its text.
    EXPECT_NE(r.s.screenText().find("Press any key to continue..."), std::string::npos)
        << r.s.dump();
}

}  // namespace
