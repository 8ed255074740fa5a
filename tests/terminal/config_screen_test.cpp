// zorbel's settings in a real terminal: the first-run screen, Alt-F, Alt-W and the way
// ZORBEL.DEF follows them, autosave on Alt-X included.
#include <fstream>
#include <string>
#include <vector>

#include "tests/terminal/harness.h"
#include "tests/terminal/host_tools.h"
#include "tests/terminal/zorbel_launch.h"

namespace {

// The last line gets its CR LF too, so {"A", "B"} becomes "A\r\nB\r\n". Expected file contents are
// compared byte for byte, which makes a missing final line end a failure.
std::string dosText(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines) text += line + "\r\n";
    return text;
}

// Tries to open the file for reading, so a file that exists but cannot be read counts as absent
// too.
bool fileExists(const std::string& path) {
    return std::ifstream(path).good();
}

class ConfigTerminal : public ::testing::Test {
  protected:
    // Starts zorbel and passes the opening box.
    testing::AssertionResult start(const term::ZorbelSetup& setup = {}) {
        // The same setup goes into the program's options and into the path below, so defaultsPath
        // names the ZORBEL.DEF of the directory this program was set up with.
        term::Options o = term::zorbelOptions(box, setup);
        defaultsPath = box.drive('C') + "/" + setup.directory + "/ZORBEL.DEF";
        if (!s.start(o)) return testing::AssertionFailure() << s.error();
        auto shown = s.waitForText(24, "Press any key to continue");
        if (!shown) return shown;
        // Nothing is waited for after the key: depending on the setup, either the first-run form
        // or the command prompt comes next, and the test waits for the one it expects.
        s.type(" ");
        return testing::AssertionSuccess();
    }
    testing::AssertionResult atCommandPrompt() {
        return s.waitForText(23, "Enter command, F1 for help");
    }
    testing::AssertionResult quit() { return term::quitZorbel(s); }
    // The form is drawn whole once the cursor sits in its first field.
    testing::AssertionResult atConfigurationForm(std::pair<int, int> cursor) {
        // Waiting for the title first makes a timeout say whether the window never opened or was
        // only left incomplete.
        auto titled = s.waitForText(2, "[ Zorbel Configuration Options ]");
        if (!titled) return titled;
        return s.waitUntil(
            [cursor](const term::Session& t) {
                // Both must hold on the same screen. The cursor alone could already match while
                // the lower rows are still being drawn, and row 20 carries the form's Return to
                // startup path label.
                return t.cursor() == cursor &&
                       t.rowText(20).find("Return to startup path") != std::string::npos;
            },
            "the whole configuration form");
    }
    testing::AssertionResult defaultsBecome(const std::string& text) {
        // The file is written by another process, so it is read again after each slice of waiting.
        // The wait goes on reading the terminal meanwhile, which keeps the program from stalling
        // on its output.
        return s.waitUntil(
            [&](const term::Session&) { return term::hostFileText(defaultsPath) == text; },
            "ZORBEL.DEF to read " + text);
    }
    void pressTimes(term::Key key, int times) {
        // The keys go out back to back without waiting for the screen; the terminal queues them in
        // order until the program reads them.
        for (int i = 0; i < times; ++i) s.press(key);
    }

    // Declared before the session, hence destroyed after it: the program is ended before its
    // sandbox goes.
    term::Sandbox box;
    term::Session s;
    // Host path of ZORBEL.DEF, empty until start() has set it.
    std::string defaultsPath;
};

TEST_F(ConfigTerminal, FirstRunScreenAcceptedUnchangedWritesTheDefaults) {
    term::ZorbelSetup setup;
    // Without a ZORBEL.DEF the program opens the configuration form instead of going straight to
    // the command prompt.
    setup.writeDefaults = false;
    ASSERT_TRUE(start(setup));
    ASSERT_TRUE(atConfigurationForm({4, 28}));  // behind README
    // Window (2,5)-(22,67) in double lines, attribute 3; labels in 6 from inside column 1.
    EXPECT_EQ(s.cp437At(2, 5), 0xC9);
    // 0xBC is the lower right corner in double lines in code page 437, as 0xC9 is the upper left
    // one.
    EXPECT_EQ(s.cp437At(22, 67), 0xBC);
    EXPECT_EQ(term::pcAttribute(s.cell(2, 5)), 3);
    // The label and its padding take 15 columns, so the value starts at column 7 + 15 = 22 and
    // README ends at 27. That is why the cursor is expected at column 28.
    EXPECT_EQ(s.cp437Row(4).substr(7, 27), "File Viewer:   README      ");
    EXPECT_EQ(term::pcAttribute(s.cell(4, 7)), 6);
    EXPECT_EQ(term::pcAttribute(s.cell(4, 22)), 3);
    EXPECT_EQ(s.cp437Row(20).substr(7, 40), "Return to startup path on exit (Y/N):..N");
    // Showing the form must not write the file yet; otherwise the wait for it further down would
    // prove nothing about accepting.
    EXPECT_FALSE(fileExists(defaultsPath));

    // Enter moves to the next field and accepts on the last one: ten presses walk down from the
    // first field, the eleventh accepts the form.
    pressTimes(term::Key::Enter, 11);
    ASSERT_TRUE(s.waitForText(11, "Is this information correct? Y"));
    // A PC attribute holds the background in the high half and the foreground in the low half:
    // 0x3E is foreground 14 on background 3.
    EXPECT_EQ(term::pcAttribute(s.cell(11, 54)), 0x3E);
    s.press(term::Key::Enter);
    ASSERT_TRUE(defaultsBecome(dosText(term::firstRunDefaults())));
    ASSERT_TRUE(atCommandPrompt());
    ASSERT_TRUE(quit());
}

TEST_F(ConfigTerminal, FirstRunScreenLeftWithEscWritesNothing) {
    term::ZorbelSetup setup;
    setup.writeDefaults = false;
    ASSERT_TRUE(start(setup));
    ASSERT_TRUE(s.waitForText(2, "[ Zorbel Configuration Options ]"));
    s.press(term::Key::Esc);
    ASSERT_TRUE(atCommandPrompt());
    EXPECT_FALSE(fileExists(defaultsPath));
    ASSERT_TRUE(quit());
    // Checked again after the program has ended, because leaving can save settings as well.
    EXPECT_FALSE(fileExists(defaultsPath));
}

// The first-run screen names its keys in the status line, and Esc after a change asks before
// the typed settings go: N drops them, Y (or Enter) saves them.
TEST_F(ConfigTerminal, FirstRunScreenAsksBeforeDroppingAChange) {
    term::ZorbelSetup setup;
    setup.writeDefaults = false;
    ASSERT_TRUE(start(setup));
    ASSERT_TRUE(atConfigurationForm({4, 28}));
    EXPECT_TRUE(
        s.waitForText(23, "Enter: next field  Enter on last/Ctrl-J: accept  Esc: leave  F1: help"));
    // The first key typed into a field replaces its contents, so the viewer becomes LESS and not
    // READMELESS.
    s.type("LESS");
    s.press(term::Key::Esc);
    ASSERT_TRUE(s.waitForText(11, "Save these settings (Y/n)? Y"));
    // Y is the preset answer, so dropping the change takes an explicit n.
    s.type("n");
    ASSERT_TRUE(atCommandPrompt());
    EXPECT_FALSE(fileExists(defaultsPath));
    ASSERT_TRUE(quit());
}

TEST_F(ConfigTerminal, FirstRunScreenSavesAChangeOnYAfterEsc) {
    term::ZorbelSetup setup;
    setup.writeDefaults = false;
    ASSERT_TRUE(start(setup));
    ASSERT_TRUE(atConfigurationForm({4, 28}));
    s.type("LESS");
    s.press(term::Key::Esc);
    ASSERT_TRUE(s.waitForText(11, "Save these settings (Y/n)? Y"));
    s.press(term::Key::Enter);
    std::vector<std::string> lines = term::firstRunDefaults();
    // The form's first field is the first line of the file; all the other lines must stay at their
    // defaults.
    lines[0] = "LESS";
    ASSERT_TRUE(defaultsBecome(dosText(lines)));
    ASSERT_TRUE(atCommandPrompt());
    ASSERT_TRUE(quit());
}

TEST_F(ConfigTerminal, AltFEditsTheSettingsAndTheBbsType) {
    ASSERT_TRUE(start());
    ASSERT_TRUE(atCommandPrompt());
    s.alt('f');
    ASSERT_TRUE(atConfigurationForm({4, 28}));
    // Two Tabs lead from the first field to the third, which is line index 2 of the file; the two
    // after the typing lead on to index 4.
    pressTimes(term::Key::Tab, 2);
    s.type("c:");  // left start path, typed over
    s.press(term::Key::Tab);
    s.press(term::Key::Tab);
    s.type("c:\\opus");  // BBS path
    s.ctrl('j');         // Ctrl-Enter accepts from any field
    ASSERT_TRUE(s.waitForText(11, "Is this information correct?"));
    s.type("y");
    ASSERT_TRUE(s.waitForText(23, "Select BBS Type"));
    ASSERT_TRUE(s.waitForText(6, "    None   "));
    // 127 is 0x7F, foreground 15 on background 7.
    EXPECT_EQ(term::pcAttribute(s.cell(6, 35)), 127) << "bar on the current type";
    EXPECT_EQ(s.cp437At(5, 34), 0xD6);
    // Three steps down from None select the entry that is stored as 3 in the line with index 8.
    pressTimes(term::Key::Down, 3);
    s.press(term::Key::Enter);
    std::vector<std::string> expected = term::firstRunDefaults();
    expected[2] = "C:\\";
    expected[4] = "C:\\OPUS\\";
    expected[8] = "3";
    ASSERT_TRUE(defaultsBecome(dosText(expected)));
    ASSERT_TRUE(quit());
}

TEST_F(ConfigTerminal, AltFTakesASlashAsAPathSeparator) {
    ASSERT_TRUE(start());
    ASSERT_TRUE(atCommandPrompt());
    s.alt('f');
    ASSERT_TRUE(atConfigurationForm({4, 28}));
    s.press(term::Key::Tab);
    s.type("/tmp");
    // While the field is edited the slash stays as typed and only the letters change case; the
    // saved line has backslashes, \TMP\.
    ASSERT_TRUE(s.waitForText(6, "/TMP"));
    s.ctrl('j');
    ASSERT_TRUE(s.waitForText(11, "Is this information correct?"));
    s.type("y");
    std::vector<std::string> expected = term::firstRunDefaults();
    expected[1] = "\\TMP\\";
    ASSERT_TRUE(defaultsBecome(dosText(expected)));
    ASSERT_TRUE(quit());
}

TEST_F(ConfigTerminal, AltWStoresTheTemporaryDirectoryAsTyped) {
    ASSERT_TRUE(start());
    ASSERT_TRUE(atCommandPrompt());
    s.alt('w');
    ASSERT_TRUE(s.waitForText("New tmp area ==> "));
    EXPECT_NE(s.screenText().find("[ Default:  ]"), std::string::npos) << s.dump();
    s.type("d:\\work");
    s.press(term::Key::Enter);
    std::vector<std::string> expected = term::firstRunDefaults();
    // Unlike the same setting entered through the Alt-F form, this one is stored without
    // upper-casing and without a closing backslash.
    expected[1] = "d:\\work";
    ASSERT_TRUE(defaultsBecome(dosText(expected)));
    ASSERT_TRUE(quit());
}

TEST_F(ConfigTerminal, F1InAFieldShowsThatFieldsHelp) {
    ASSERT_TRUE(start());
    ASSERT_TRUE(atCommandPrompt());
    s.alt('f');
    ASSERT_TRUE(atConfigurationForm({4, 28}));
    s.press(term::Key::F1);
    ASSERT_TRUE(s.waitForText("[ Help ]"));
    ASSERT_TRUE(s.waitForText("File Viewer: the command"));
    s.press(term::Key::Esc);
    // The next key must wait until the window is gone, or the help would take the Tab instead of
    // the form.
    ASSERT_TRUE(s.waitUntil(
        [](const term::Session& t) { return t.screenText().find("[ Help ]") == std::string::npos; },
        "the help window to close"));
    s.press(term::Key::Tab);
    // The first value of the cursor pair is the row. The second field is on row 6, two below the
    // first.
    ASSERT_TRUE(s.waitUntil([](const term::Session& t) { return t.cursor().first == 6; },
                            "the cursor in the second field"));
    s.press(term::Key::F1);
    ASSERT_TRUE(s.waitForText("Temporary Work Directory Path: where"));
    s.press(term::Key::Esc);
    ASSERT_TRUE(s.waitUntil(
        [](const term::Session& t) { return t.screenText().find("[ Help ]") == std::string::npos; },
        "the help window to close"));
    // No field was changed, so this Esc closes the form without asking whether to save.
    s.press(term::Key::Esc);
    ASSERT_TRUE(s.waitUntil(
        [](const term::Session& t) {
            return t.screenText().find("Zorbel Configuration Options") == std::string::npos;
        },
        "the configuration window to close"));
    ASSERT_TRUE(atCommandPrompt());
    ASSERT_TRUE(quit());
}

struct AutosaveCase {
    const char* name;
    std::string autosave;
    bool saves;
};

TEST_F(ConfigTerminal, AutosaveOnlyWithACapitalY) {
    const std::vector<AutosaveCase> cases = {{"capital Y saves", "Y", true},
                                             {"lower-case y does not", "y", false},
                                             {"N does not", "N", false}};
    for (const AutosaveCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case has its own sandbox and session instead of the fixture's: the files must start
        // fresh, and a Session refuses a second start.
        term::Sandbox sandbox;
        term::ZorbelSetup setup;
        setup.defaults[6] = c.autosave;
        term::Session session;
        ASSERT_TRUE(session.start(term::zorbelOptions(sandbox, setup))) << session.error();
        std::string path = sandbox.drive('C') + "/" + setup.directory + "/ZORBEL.DEF";
        ASSERT_TRUE(term::passOpeningBox(session));
        session.alt('x');
        ASSERT_TRUE(session.waitForText(23, "Are you sure? (y/N)"));
        session.type("y");
        // The file is read once the program has ended, so it needs no polling, and an unwanted
        // save would already be in it.
        ASSERT_EQ(session.waitForExit(), 0) << session.dump();
        // Where nothing is saved, the file must still read exactly as the setup wrote it.
        std::vector<std::string> expected = setup.defaults;
        if (c.saves) {
            // Both windows were at the start-up directory, the program directory.
            expected[2] = "C:\\" + setup.directory + "\\";
            expected[3] = expected[2];
        }
        EXPECT_EQ(term::hostFileText(path), dosText(expected));
    }
}

TEST_F(ConfigTerminal, StartPathsFromTheFileOpenTheWindowsAndAutosaveKeepsThem) {
    // The directory has to be there before the program starts, because the right window is to open
    // in it.
    ASSERT_TRUE(term::makeTree(box.drive('C'), {term::dir("SUB")}));
    term::ZorbelSetup setup;
    setup.defaults[2] = "C:\\";
    setup.defaults[3] = "C:\\SUB\\";
    setup.defaults[6] = "Y";
    ASSERT_TRUE(start(setup));
    ASSERT_TRUE(atCommandPrompt());
    ASSERT_TRUE(s.waitForText(12, "C:\\SUB"));
    // Row 12 shows the left path from column 9 and the right one from column 51. The space at the
    // end of each expected text proves that the path stops there.
    EXPECT_EQ(s.cp437Row(12).substr(9, 4), "C:\\ ");
    EXPECT_EQ(s.cp437Row(12).substr(51, 7), "C:\\SUB ");
    ASSERT_TRUE(quit());
    EXPECT_EQ(term::hostFileText(defaultsPath), dosText(setup.defaults))
        << "a root is saved as C:\\";
}

}  // namespace
