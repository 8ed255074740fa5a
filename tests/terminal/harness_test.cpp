// The harness against its own probe program (term_probe.cpp).
#include <cstdlib>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "tests/terminal/harness.h"

namespace {

using term::Key;

// Starts the probe program in a session of its own and holds the test back until row 0 shows PROBE
// READY. Tests that read cells or send keys straight afterwards depend on that wait.
struct Probe {
    term::Session session;
    // Program and arguments are overwritten here, so a caller's options count only for the other
    // fields. Both kinds of failure are recorded before false comes back; callers wrap the call in
    // ASSERT_TRUE to stop there.
    bool start(std::vector<std::string> arguments = {}, term::Options options = {}) {
        options.program = term::probeBinary();
        options.arguments = std::move(arguments);
        if (!session.start(options)) {
            // ASSERT macros return without a value, which a bool function cannot do, hence
            // ADD_FAILURE and an explicit return.
            ADD_FAILURE() << session.error();
            return false;
        }
        bool ready = session.waitForText(0, "PROBE READY");
        EXPECT_TRUE(ready) << session.dump();
        return ready;
    }
};

TEST(TerminalSession, ChildGetsTerminalDrivesDirectoryAndEnvironment) {
    struct Case {
        const char* name;
        std::optional<std::string> extra;
        const char* shown;
    };
    const Case cases[] = {
        {"set with blanks and metacharacters", "a b;$x `y`", "EXTRA=a b;$x `y`"},
        {"unset although the test has it", std::nullopt, "EXTRA=(unset)"},
    };
    // Set in the test's own environment, so the nullopt case proves that the variable is taken
    // away from the child and not merely that nobody had set it.
    setenv("PROBE_EXTRA", "from the test", 1);
    // Declared outside the loop, so its session stays open while the child of each case starts.
    Probe other;  // its terminal must not leak into the next child
    ASSERT_TRUE(other.start());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        term::Sandbox box;
        // D is made before C, yet row 2 must list C first: the order there cannot come from the
        // order of creation.
        box.drive('D');
        box.drive('C');
        term::Options options;
        options.drives = box.dosDrives();
        options.workingDirectory = box.drive('D');
        options.environment = {{"PROBE_EXTRA", c.extra}};
        Probe probe;
        ASSERT_TRUE(probe.start({}, options));
        term::Session& s = probe.session;
        EXPECT_TRUE(s.waitForRow(1, "TERM=xterm-256color SIZE=80x25 STDIN=terminal"));
        EXPECT_TRUE(
            s.waitForRow(2, "DRIVES=C=" + box.root() + "/drive-C;D=" + box.root() + "/drive-D"));
        EXPECT_TRUE(s.waitForRow(3, "CWD=" + box.drive('D')));
        EXPECT_TRUE(s.waitForRow(4, c.shown));
        EXPECT_TRUE(s.waitForRow(7, "FDS=3"));
    }
    unsetenv("PROBE_EXTRA");
}

TEST(TerminalSession, TerminalAsAskedForAndResized) {
    struct Case {
        const char* name;
        int rows, columns;
        const char* termName;
        bool stdinFromNull;
        // SIZE is written columns first: 24 rows and 79 columns read 79x24.
        const char* shown;
    };
    const Case cases[] = {
        {"smaller, another TERM", 24, 79, "vt100", false, "TERM=vt100 SIZE=79x24 STDIN=terminal"},
        {"input not a terminal", 25, 80, "xterm-256color", true,
         "TERM=xterm-256color SIZE=80x25 STDIN=other"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        term::Options options;
        options.program = term::probeBinary();
        options.rows = c.rows;
        options.columns = c.columns;
        options.termName = c.termName;
        options.stdinFromNull = c.stdinFromNull;
        // Started without Probe, so the wait for row 1 is what tells that the child has drawn.
        term::Session s;
        ASSERT_TRUE(s.start(options)) << s.error();
        EXPECT_TRUE(s.waitForRow(1, c.shown));
        if (c.stdinFromNull) {
            EXPECT_EQ(s.waitForExit(), 3);  // its input ended at once
        }
    }
    Probe probe;
    ASSERT_TRUE(probe.start());
    // The arguments are rows, then columns, so (30, 100) must show as 100x30. Row 1 is compared
    // whole: after a resize it has to hold the size alone, without TERM and STDIN.
    probe.session.resize(30, 100);
    EXPECT_TRUE(probe.session.waitForRow(1, "SIZE=100x30"));
    // Input must still arrive after the resize; x is 0x78.
    probe.session.type("x");
    EXPECT_TRUE(probe.session.waitForRow(20, "IN: 78"));
}

TEST(TerminalSession, CellsCarryCharacterColoursAndAttributes) {
    struct Case {
        int column;
        char32_t ch;
        int fg, bg;
        bool bold, reverse, underline, blink;
        // The PC attribute has the background in the high four bits and the foreground in the low
        // four, with red and blue swapped against the terminal's numbering. Red on blue is fg 1,
        // bg 4 here but 4 and 1 on the PC, giving 0x14. Bold adds 8 to the foreground: 3 becomes
        // 6, then 0x0E. Blink sets bit 7, so the default 0x07 becomes 0x87, and underline adds
        // nothing. -1 as fg or bg means the terminal's default; as the attribute it means there is
        // none.
        int pcAttribute;
    };
    const Case cases[] = {
        {0, U'R', 1, 4, false, false, false, false, 0x14},   // red on blue
        {1, U'B', 3, -1, true, false, false, false, 0x0E},   // bold brown reads as yellow
        {2, U'V', -1, -1, false, true, false, false, 0x70},  // reverse of the defaults
        {3, U'H', 11, 8, false, false, false, false, 0x8E},  // bright background: bit 7
        {4, U'X', 200, 17, false, false, false, false, -1},  // no PC colour
        {5, U'K', -1, -1, false, false, true, true, 0x87},
        {6, U'D', -1, -1, false, false, false, false, 0x07},
    };
    Probe probe;
    ASSERT_TRUE(probe.start());
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "column " << c.column);
        term::Cell cell = probe.session.cell(5, c.column);
        EXPECT_EQ(cell.ch, c.ch);
        EXPECT_EQ(cell.fg, c.fg);
        EXPECT_EQ(cell.bg, c.bg);
        EXPECT_EQ(cell.bold, c.bold);
        EXPECT_EQ(cell.reverse, c.reverse);
        EXPECT_EQ(cell.underline, c.underline);
        EXPECT_EQ(cell.blink, c.blink);
        EXPECT_EQ(term::pcAttribute(cell), c.pcAttribute);
    }
    EXPECT_EQ(probe.session.cell(24, 79).ch, U'Z');  // the last cell, written without a scroll
    // One byte stands for one column, so a character that takes several bytes in UTF-8 does not
    // shift those after it.
    EXPECT_EQ(probe.session.cp437Row(6).substr(0, 8), "\xC9\xCD\xBB\xB3\xB1\x82\x01 ");
    // The value has to come back as 201; a sign-extended char would give -55.
    EXPECT_EQ(probe.session.cp437At(6, 0), 0xC9);
}

TEST(Cp437, EveryByteHasItsOwnGlyph) {
    // The round trip also proves that no two bytes share a glyph, since the way back could return
    // only one of them. Byte 0 is not covered.
    for (int byte = 1; byte < 256; ++byte) {
        EXPECT_EQ(term::cp437FromUnicode(term::unicodeFromCp437(static_cast<uint8_t>(byte))), byte)
            << "byte " << byte;
    }
    EXPECT_EQ(term::cp437FromUnicode(U'\u03B2'), 0xE1);  // beta drawn for the sharp s
    // A character without a CP437 byte gives -1, which no byte value can be mistaken for.
    EXPECT_EQ(term::cp437FromUnicode(U'\u4E00'), -1);
}

// One key and the bytes it must send. The action is a function because cases use press, alt, ctrl
// or type; a null application means the same bytes in both modes.
struct KeyCase {
    const char* name;
    std::function<void(term::Session&)> send;
    const char* normal;       // bytes in hex as the probe echoes them
    const char* application;  // with application cursor keys, when different
};

const std::vector<KeyCase>& keyCases() {
    using S = term::Session;
    // Application mode changes only the second byte of the arrows, Home and End, from 5b to 4f.
    // The function key numbers have gaps: F5 is 15 but F6 is 17, F10 is 21 but F11 is 23. A
    // modifier goes in before the final 7e: Shift-F6 is F6 with "3b 32", that is ";2", inserted.
    static const std::vector<KeyCase> cases = {
        {"Up", [](S& s) { s.press(Key::Up); }, "1b 5b 41", "1b 4f 41"},
        {"Down", [](S& s) { s.press(Key::Down); }, "1b 5b 42", "1b 4f 42"},
        {"Right", [](S& s) { s.press(Key::Right); }, "1b 5b 43", "1b 4f 43"},
        {"Left", [](S& s) { s.press(Key::Left); }, "1b 5b 44", "1b 4f 44"},
        {"Home", [](S& s) { s.press(Key::Home); }, "1b 5b 48", "1b 4f 48"},
        {"End", [](S& s) { s.press(Key::End); }, "1b 5b 46", "1b 4f 46"},
        {"Ins", [](S& s) { s.press(Key::Ins); }, "1b 5b 32 7e", nullptr},
        {"Del", [](S& s) { s.press(Key::Del); }, "1b 5b 33 7e", nullptr},
        {"PgUp", [](S& s) { s.press(Key::PgUp); }, "1b 5b 35 7e", nullptr},
        {"PgDn", [](S& s) { s.press(Key::PgDn); }, "1b 5b 36 7e", nullptr},
        {"F1", [](S& s) { s.press(Key::F1); }, "1b 4f 50", nullptr},
        {"F4", [](S& s) { s.press(Key::F4); }, "1b 4f 53", nullptr},
        {"F5", [](S& s) { s.press(Key::F5); }, "1b 5b 31 35 7e", nullptr},
        {"F6", [](S& s) { s.press(Key::F6); }, "1b 5b 31 37 7e", nullptr},
        {"F9", [](S& s) { s.press(Key::F9); }, "1b 5b 32 30 7e", nullptr},
        {"F10", [](S& s) { s.press(Key::F10); }, "1b 5b 32 31 7e", nullptr},
        {"F11", [](S& s) { s.press(Key::F11); }, "1b 5b 32 33 7e", nullptr},
        {"F12", [](S& s) { s.press(Key::F12); }, "1b 5b 32 34 7e", nullptr},
        {"Shift-F6", [](S& s) { s.press(Key::F6, term::shift); }, "1b 5b 31 37 3b 32 7e", nullptr},
        {"Enter", [](S& s) { s.press(Key::Enter); }, "0d", nullptr},
        {"Tab", [](S& s) { s.press(Key::Tab); }, "09", nullptr},
        {"Shift-Tab", [](S& s) { s.press(Key::BackTab); }, "1b 5b 5a", nullptr},
        {"Backspace", [](S& s) { s.press(Key::Backspace); }, "7f", nullptr},
        {"Esc", [](S& s) { s.press(Key::Esc); }, "1b", nullptr},
        {"Alt-X", [](S& s) { s.alt('x'); }, "1b 78", nullptr},
        {"Ctrl-J", [](S& s) { s.ctrl('j'); }, "0a", nullptr},
        {"text", [](S& s) { s.type("a \xC3\xA9"); }, "61 20 c3 a9", nullptr},
    };
    return cases;
}

TEST(TerminalSession, KeysArriveAsXtermSendsThem) {
    for (bool application : {false, true}) {
        SCOPED_TRACE(application ? "application cursor keys" : "normal cursor keys");
        // The cursor key mode is chosen by an argument at start, so each mode needs a fresh probe.
        Probe probe;
        ASSERT_TRUE(probe.start(application ? std::vector<std::string>{"--app-keys"}
                                            : std::vector<std::string>{}));
        term::Session& s = probe.session;
        for (const KeyCase& c : keyCases()) {
            SCOPED_TRACE(c.name);
            const char* expected = application && c.application ? c.application : c.normal;
            c.send(s);
            EXPECT_TRUE(s.waitForRow(20, std::string("IN: ") + expected));
            // Ctrl-R empties the echo row. The wait for a bare "IN:" must succeed before the next
            // key, or that key would be compared with a row still holding the last one's bytes;
            // hence ASSERT.
            s.ctrl('r');
            ASSERT_TRUE(s.waitForRow(20, "IN:"));
        }
    }
}

TEST(TerminalSession, EndingLeavesTheNormalScreenAndTheExitCode) {
    struct Case {
        const char* name;
        std::vector<std::string> arguments;
        char key;
        // Death by a signal is reported as shells do, 128 plus the signal number: SIGTERM is 15,
        // so 143.
        int exitCode;
        bool goodbye;  // the program left the alternate screen and wrote on the normal one
    };
    const Case cases[] = {
        {"exit 0", {"0"}, 'd', 0, true},
        {"exit 7", {"7"}, 'd', 7, true},
        {"killed by SIGTERM", {}, 't', 128 + 15, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Probe probe;
        ASSERT_TRUE(probe.start(c.arguments));
        term::Session& s = probe.session;
        // The probe parks the cursor after it has drawn the screen.
        EXPECT_TRUE(
            s.waitUntil([](const term::Session& t) { return t.cursor() == std::make_pair(22, 10); },
                        "the cursor at (22,10)"));
        // Hidden while the probe runs, so a visible cursor after the exit means that the probe
        // restored it.
        EXPECT_FALSE(s.cursorVisible());
        s.ctrl(c.key);
        // The goodbye is written on the way out, so the screen is read only after the exit.
        EXPECT_EQ(s.waitForExit(), c.exitCode);
        EXPECT_FALSE(s.running());
        std::string screen = s.screenText();
        EXPECT_EQ(screen.find("Goodbye from probe\nEXIT ") != std::string::npos, c.goodbye)
            << s.dump();
        // A killed probe cannot leave the alternate screen: PROBE READY stays, the goodbye is
        // missing and the cursor remains hidden.
        EXPECT_EQ(screen.find("PROBE READY") == std::string::npos, c.goodbye) << s.dump();
        EXPECT_EQ(s.cursorVisible(), c.goodbye);
        // This sequence switches to the alternate screen. Finding it shows that the probe really
        // was there.
        EXPECT_NE(s.rawOutput().find("\x1b[?1049h"), std::string::npos);
    }
}

TEST(TerminalSession, OutputLargerThanTheTerminalBufferIsDrainedAndKept) {
    Probe probe;
    ASSERT_TRUE(probe.start({"--flood=3000"}));
    term::Session& s = probe.session;
    // The last lines are still on the screen and not yet scrolled off, so fewer than 3000 are
    // here; 2900 leaves room for that.
    ASSERT_GE(s.scrollback().size(), 2900u);
    EXPECT_EQ(s.scrollback()[0], "flood line 0");
    // The index equals the line number, so nothing before it was lost or doubled.
    EXPECT_EQ(s.scrollback()[1000], "flood line 1000");
    // The raw output keeps the carriage returns, while screenText joins rows with a bare newline.
    EXPECT_NE(s.rawOutput().find("flood line 2999\r\n"), std::string::npos);
    s.ctrl('d');
    EXPECT_EQ(s.waitForExit(), 0);
    // The normal screen comes back as it was, and the goodbye follows the last flood line.
    EXPECT_NE(s.screenText().find("flood line 2999\nGoodbye from probe\nEXIT 0\n"),
              std::string::npos)
        << s.dump();
}

TEST(TerminalSession, FailedWaitsReturnWithTheScreen) {
    Probe probe;
    ASSERT_TRUE(probe.start());
    term::Session& s = probe.session;
    // A wait that fails uses up its whole time, hence the short limits. Its message must carry the
    // screen with numbered rows.
    testing::AssertionResult missing = s.waitForText("no such text", term::Millis(200));
    EXPECT_FALSE(missing);
    EXPECT_NE(std::string(missing.message()).find(" 0|PROBE READY"), std::string::npos);
    EXPECT_FALSE(s.waitForRow(0, "PROBE", term::Millis(100)));  // whole row, not a prefix
    // -1 means that time ran out, and giving up must leave the program running.
    EXPECT_EQ(s.waitForExit(term::Millis(100)), -1);
    EXPECT_TRUE(s.running());
}

TEST(TerminalSession, StartFailuresAreReported) {
    struct Case {
        std::string program;
        std::string directory;
        // Only the beginning of the error, compared over its own length, so the system's wording
        // may go on after it.
        std::string message;
    };
    // A path with a slash is tried as it stands and a bare name is searched along PATH. In the
    // last case the program exists, so the error must name the directory.
    const Case cases[] = {
        {"/nonexistent/prog", "", "cannot start /nonexistent/prog: No such file or directory"},
        {"no-such-program-anywhere", "", "cannot start no-such-program-anywhere: No such file"},
        {term::probeBinary(), "/nonexistent-dir", "cannot change to /nonexistent-dir: No such"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.program);
        term::Session s;
        term::Options options;
        options.program = c.program;
        options.workingDirectory = c.directory;
        EXPECT_FALSE(s.start(options));
        EXPECT_EQ(s.error().substr(0, c.message.size()), c.message);
        EXPECT_FALSE(s.running());
    }
}

}  // namespace
