/*
 * Runs config::configurationScreen on a headless screen with scripted keys and checks what it
 * leaves behind: the Settings in memory, the ZORBEL.DEF on disk, the kit's video flags and the
 * characters drawn. The keys are queued before the call, because the screen consumes them while it
 * runs. fill() builds such a script from field values, and operator+ appends the answers to the
 * question that follows the form. What is visible in between is sampled by an onKeyWait hook,
 * which runs when the screen waits for a key. The table tests delete the file or restart the kit
 * between cases, so that no result carries over.
 */
#include <algorithm>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "config/settings.h"
#include "platform/kit/headless.h"
#include "platform/kit/help.h"
#include "platform/kit/keys.h"
#include "platform/kit/screen.h"
#include "platform/kit/video.h"
#include "platform/kit/window.h"
#include "screen_sandbox.h"

namespace config_test {
namespace {

using config::Settings;

// Form fields in their Tab order.
enum Field { viewer, temp, left, right, bbs, description, mono, bios, snow, autosave, back };

using Keys = std::vector<int>;

// The loop variable is an unsigned char because a plain char may be negative for bytes above 127
// and would then reach charKey as a negative number.
std::vector<int> text(const std::string& typed) {
    std::vector<int> keys;
    for (unsigned char c : typed) keys.push_back(kit::charKey(c));
    return keys;
}

// Tabs through the form typing into the given fields, then accepts with Ctrl-Enter.
std::vector<int> fill(const std::map<Field, std::string>& typed) {
    // For example {{left, "c:"}, {right, "d:"}} gives Tab, Tab, "c:", Tab, "d:", Ctrl-Enter, since
    // left is field 2 and right is field 3.
    std::vector<int> keys;
    // A std::map is ordered by its key, so the last entry is the field furthest along the Tab
    // order. With nothing typed the loop sends no key and the script is Ctrl-Enter alone.
    int lastField = typed.empty() ? 0 : typed.rbegin()->first;
    for (int f = 0; f <= lastField; ++f) {
        auto it = typed.find(static_cast<Field>(f));
        if (it != typed.end()) {
            std::vector<int> t = text(it->second);
            keys.insert(keys.end(), t.begin(), t.end());
        }
        if (f < lastField) keys.push_back(kit::keyTab);
    }
    keys.push_back(kit::keyCtrlEnter);
    return keys;
}

// The left script is taken by value, so the caller's vector stays as it was and chains such as
// fill(...) + Keys{...} + yes can be built from temporaries.
std::vector<int> operator+(std::vector<int> a, const std::vector<int>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// These values differ from the first-run defaults (LIST against README, Y against N for
// returnToStartPath), so a test can tell whether the screen kept them or put the defaults in. No
// video answer is set here, as the form takes those from the kit.
Settings existing() {
    Settings s;
    s.viewerCommand = "LIST";
    s.tempPath = "C:\\TMP\\";
    s.leftStartPath = "C:\\";
    s.rightStartPath = "";
    s.bbsPath = "";
    s.defaultDescription = "New upload";
    s.autosave = "N";
    s.returnToStartPath = "Y";
    s.bbsType = config::bbsNone;
    return s;
}

const std::string keysText =
    "Enter: next field  Enter on last/Ctrl-J: accept  Esc: leave  F1: help";

// Twelve lines: the viewer, five blank ones for the empty paths and description, two N answers,
// the BBS type as the ninth, then BIOS output, snow and monochrome.
const std::string firstRunFile = "README\r\n\r\n\r\n\r\n\r\n\r\nN\r\nN\r\n0\r\n0\r\n0\r\n0\r\n";

using ConfigurationScreenTest = ScreenSandbox;

// The third argument, true, marks a first run: the values of existing() give way to the defaults,
// so accepting without typing writes README and not LIST.
TEST_F(ConfigurationScreenTest, FirstRunAcceptedUnchangedWritesTheDefaults) {
    Settings s = existing();
    std::vector<int> keys(11, kit::keyEnter);  // through every field; Enter on the last accepts
    keys.push_back(kit::keyEnter);             // the question's default answer Y
    kit::headless::typeKeys(keys);
    config::configurationScreen(s, services, true);
    EXPECT_EQ(kit::headless::keysLeft(), 0);
    EXPECT_FALSE(kit::headless::keysExhausted());
    EXPECT_EQ(defaultsText(), firstRunFile);
    EXPECT_EQ(s.viewerCommand, "README");
    EXPECT_EQ(s.tempPath, "");
    EXPECT_EQ(s.defaultDescription, "");
    EXPECT_EQ(s.returnToStartPath, "N");
    // The keys of the form, and no BBS type list without a BBS path.
    EXPECT_EQ(statuses, std::vector<std::string>{keysText});
    EXPECT_TRUE(messages.empty());
    EXPECT_EQ(sweeps, 0);
    EXPECT_EQ(kit::activeWindow(), 0) << "every window closed again";
    EXPECT_FALSE(kit::cursorVisible());
}

// Esc on the first run after a change asks whether to save: Y saves what was typed, N drops it,
// Esc goes back to the form with the typed text kept. Without a change Esc asks nothing.
TEST_F(ConfigurationScreenTest, FirstRunEscAfterAChangeAsksToSave) {
    struct Case {
        const char* what;
        Keys keys;
        bool written;
        const char* viewer;
    };
    // In the last case the first Esc raises the question, the second returns to the form,
    // Ctrl-Enter accepts the form and Y answers its question. LESS is saved although it was typed
    // before the question came up.
    const Case cases[] = {
        {"Y saves", text("LESS") + Keys{kit::keyEsc, 'y'}, true, "LESS"},
        {"Enter is Y", text("LESS") + Keys{kit::keyEsc, kit::keyEnter}, true, "LESS"},
        {"N drops", text("LESS") + Keys{kit::keyEsc, 'n'}, false, "README"},
        {"Esc edits on", text("LESS") + Keys{kit::keyEsc, kit::keyEsc, kit::keyCtrlEnter, 'Y'},
         true, "LESS"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Without this a file saved by the previous case would make defaultsWritten() true for the
        // case that drops the change.
        std::filesystem::remove(host("bin/ZORBEL.DEF"));
        Settings s = existing();
        std::string question;
        // The question is gone from the screen once the call returns, so its row is copied while
        // the screen waits for the answer. Other waits leave the copy alone.
        kit::headless::onKeyWait([&] {
            std::string row = kit::headless::rowText(11);
            if (row.find("Save these settings") != std::string::npos) question = row;
        });
        kit::headless::typeKeys(c.keys);
        config::configurationScreen(s, services, true);
        // The hook holds references to this pass's locals, so it is taken off before they go out
        // of scope.
        kit::headless::onKeyWait(nullptr);
        EXPECT_EQ(kit::headless::keysLeft(), 0);
        EXPECT_NE(question.find("Save these settings (Y/n)? Y"), std::string::npos) << question;
        EXPECT_EQ(defaultsWritten(), c.written);
        EXPECT_EQ(s.viewerCommand, c.viewer);
    }
}

// A single Esc is the whole script: with nothing changed there is no question to answer. The
// Settings still end up with the defaults rather than with what existing() held.
TEST_F(ConfigurationScreenTest, FirstRunLeftWithEscWritesNothingAndKeepsTheDefaultsInMemory) {
    Settings s = existing();
    kit::headless::typeKeys({kit::keyEsc});
    config::configurationScreen(s, services, true);
    EXPECT_FALSE(defaultsWritten());
    EXPECT_EQ(s.viewerCommand, "README");
    EXPECT_EQ(s.tempPath, "");
    EXPECT_EQ(s.leftStartPath, "");
    EXPECT_EQ(s.returnToStartPath, "N");
}

struct EditCase {
    const char* name;
    std::vector<int> keys;
    // Runs on the Settings in memory and, when the case saves, once more on those read back from
    // the file, so a value lost in writing or reading fails as well.
    std::function<void(const Settings&)> check;
    bool saved = true;
};

// The last argument, false, means an ordinary edit: the form starts from the given values, and Esc
// leaves it without a question and without a file.
TEST_F(ConfigurationScreenTest, EditedFieldsAreNormalisedAndSaved) {
    const std::vector<int> yes = {kit::charKey('y')};
    // The two cases that go back to the form type nothing new there. They accept it a second time,
    // so "edit" can only come from the text kept from the first round.
    const std::vector<EditCase> cases = {
        {"bare drive becomes its root, typed in lower case",
         fill({{left, "c:"}, {right, " d:\\bbs "}}) + yes,
         [](const Settings& s) {
             EXPECT_EQ(s.leftStartPath, "C:\\");
             // " d:\bbs " loses its blanks, is upper-cased and gains the closing backslash that a
             // stored path carries.
             EXPECT_EQ(s.rightStartPath, "D:\\BBS\\");
         }},
        {"viewer and description lose surrounding blanks",
         fill({{viewer, " view "}, {description, "  Hello there  "}}) + yes,
         [](const Settings& s) {
             EXPECT_EQ(s.viewerCommand, "view");  // a command name keeps its case
             EXPECT_EQ(s.defaultDescription, "Hello there");
         }},
        {"a slash separates a path as a backslash does",
         fill({{temp, "/tmp"}, {left, "c:/bbs/files/"}, {right, "/"}}) + yes,
         [](const Settings& s) {
             EXPECT_EQ(s.tempPath, "\\TMP\\");
             EXPECT_EQ(s.leftStartPath, "C:\\BBS\\FILES\\");
             // A lone "/" is already a closed path, so it becomes one backslash and not two.
             EXPECT_EQ(s.rightStartPath, "\\");
         }},
        {"a blank temporary path becomes empty", fill({{temp, "   "}}) + yes,
         [](const Settings& s) { EXPECT_EQ(s.tempPath, ""); }},
        {"answers are upper-cased", fill({{autosave, "y"}, {back, "n"}}) + yes,
         [](const Settings& s) {
             EXPECT_EQ(s.autosave, "Y");
             EXPECT_EQ(s.returnToStartPath, "N");
         }},
        {"N at the question shows the form again with the edits",
         fill({{viewer, "edit"}}) + Keys{kit::charKey('N')} +
             Keys{kit::keyTab, kit::keyCtrlEnter, kit::keyEnter},
         [](const Settings& s) { EXPECT_EQ(s.viewerCommand, "edit"); }},
        {"Esc at the question also goes back to the form",
         fill({{viewer, "edit"}}) + Keys{kit::keyEsc, kit::keyCtrlEnter} + yes,
         [](const Settings& s) { EXPECT_EQ(s.viewerCommand, "edit"); }},
        {"Esc in the form keeps the old values but cuts them to their fields", Keys{kit::keyEsc},
         [](const Settings& s) {
             // The 20 letters set below are cut to the 15 that the field holds, even though the
             // form was cancelled.
             EXPECT_EQ(s.viewerCommand, "ABCDEFGHIJKLMNO");
             // The 75 T's are cut to 50 and then closed with a backslash, which makes 51
             // characters.
             EXPECT_EQ(s.tempPath, std::string(50, 'T') + "\\");
         },
         false},
    };
    for (const EditCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove(host("bin/ZORBEL.DEF"));
        kit::headless::start();
        Settings s = existing();
        // Both values are longer than their fields. Only the Esc case checks for the cut; the
        // others look at the fields they typed into.
        s.viewerCommand = "ABCDEFGHIJKLMNOPQRST";
        s.tempPath = std::string(75, 'T');
        kit::headless::typeKeys(c.keys);
        config::configurationScreen(s, services, false);
        EXPECT_EQ(kit::headless::keysLeft(), 0);
        EXPECT_FALSE(kit::headless::keysExhausted());
        c.check(s);
        EXPECT_EQ(defaultsWritten(), c.saved);
        if (c.saved) {
            // A fresh Settings, so that what the check finds here comes from the file and not from
            // the values edited above.
            Settings read;
            config::readDefaults(read, services);
            c.check(read);
        }
    }
}

struct BbsCase {
    const char* name;
    std::string bbsPath;
    int typeBefore;
    std::vector<int> keys;
    int typeAfter;
    bool listShown;
    bool saved;
};

// The list comes after the form and its question, so the scripts hold the form's keys first and
// the list's keys last. In the first case the path is only blanks: type 3 drops to 0 and no list
// appears. In the last case Esc cancels the form, yet the list still opens; End and Enter change
// the type in memory, but no file is written.
TEST_F(ConfigurationScreenTest, BbsTypeComesFromTheListWhenABbsPathIsSet) {
    const int down = kit::keyDown, enter = kit::keyEnter, esc = kit::keyEsc;
    const std::vector<BbsCase> cases = {
        {"blank path gives None without the list",
         "    ",
         3,
         {kit::keyCtrlEnter, enter},
         0,
         false,
         true},
        {"list starts on the current type",
         "C:\\OPUS",
         2,
         {kit::keyCtrlEnter, enter, down, enter},
         3,
         true,
         true},
        {"the two types after the six are picked and saved as 7 and 8",
         "C:\\MAX",
         config::bbsMaximus3,
         {kit::keyCtrlEnter, enter, down, enter},
         config::bbsHusky,
         true,
         true},
        {"Esc in the list keeps the type",
         "C:\\OPUS",
         2,
         {kit::keyCtrlEnter, enter, esc},
         2,
         true,
         true},
        {"the list also follows a cancelled form",
         "C:\\OPUS",
         1,
         {esc, kit::keyEnd, enter},
         config::bbsHusky,
         true,
         false},
    };
    for (const BbsCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove(host("bin/ZORBEL.DEF"));
        kit::headless::start();
        statuses.clear();
        Settings s = existing();
        s.bbsPath = c.bbsPath;
        s.bbsType = c.typeBefore;
        kit::headless::typeKeys(c.keys);
        config::configurationScreen(s, services, false);
        EXPECT_EQ(kit::headless::keysLeft(), 0);
        EXPECT_EQ(s.bbsType, c.typeAfter);
        // The list sets its own status line, so the last status tells whether it was shown. The
        // empty() test comes first because back() on an empty vector is undefined.
        EXPECT_EQ(!statuses.empty() && statuses.back() == "Select BBS Type", c.listShown);
        EXPECT_EQ(defaultsWritten(), c.saved);
        if (c.saved) {
            std::vector<std::string> lines;
            ASSERT_TRUE(dos::readTextLines("C:\\bin\\ZORBEL.DEF", lines));
            // The size is asserted before lines[8], the ninth line, is read.
            ASSERT_EQ(lines.size(), 12u);
            EXPECT_EQ(lines[8], std::to_string(c.typeAfter));
        }
    }
}

struct VideoCase {
    const char* name;
    int adapter;
    std::string mono, bios, snow;
    bool monoAfter, biosAfter, snowAfter;
    // In the order BIOS output, snow, monochrome, which is not the form's order of mono, bios,
    // snow.
    std::string savedLines;  // lines 10 to 12
};

// Snow counts on a CGA only, where it decides alone: yes turns snow handling on and BIOS output
// off, no gives direct writes even if BIOS output was answered Y. The file holds the outcome, not
// the answers, so CGA with Y and N saves three zeros.
TEST_F(ConfigurationScreenTest, VideoAnswersSetTheKitsVideoMethod) {
    const std::vector<VideoCase> cases = {
        {"colour adapter, all no", kit::adapterVga, "N", "N", "N", false, false, false,
         "0\r\n0\r\n0\r\n"},
        {"BIOS output", kit::adapterVga, "N", "Y", "N", false, true, false, "1\r\n0\r\n0\r\n"},
        {"snow ignored off CGA", kit::adapterVga, "N", "Y", "Y", false, true, false,
         "1\r\n0\r\n0\r\n"},
        {"CGA: BIOS yes, snow no ends with direct writes", kit::adapterCga, "N", "Y", "N", false,
         false, false, "0\r\n0\r\n0\r\n"},
        {"CGA: snow yes wins over BIOS", kit::adapterCga, "N", "Y", "Y", false, false, true,
         "0\r\n1\r\n0\r\n"},
        {"forced monochrome on a colour adapter", kit::adapterVga, "Y", "N", "N", true, false,
         false, "0\r\n0\r\n1\r\n"},
    };
    for (const VideoCase& c : cases) {
        SCOPED_TRACE(c.name);
        kit::headless::start(c.adapter);
        Settings s = existing();
        kit::headless::typeKeys(fill({{mono, c.mono}, {bios, c.bios}, {snow, c.snow}}) +
                                Keys{kit::keyEnter});
        config::configurationScreen(s, services, false);
        EXPECT_EQ(kit::monochromeMapping(), c.monoAfter);
        EXPECT_EQ(kit::useBiosVideo(), c.biosAfter);
        EXPECT_EQ(kit::cgaSnow(), c.snowAfter);
        std::string file = defaultsText();
        // With a shorter file the subtraction below would wrap around, as the sizes are unsigned,
        // and substr would throw.
        ASSERT_GE(file.size(), c.savedLines.size());
        EXPECT_EQ(file.substr(file.size() - c.savedLines.size()), c.savedLines);
    }
}

TEST_F(ConfigurationScreenTest, VideoAnswersStartFromTheKit) {
    kit::headless::start(kit::adapterVga);
    // The second call does not undo the first: the form then shows two answers as Y and one as N.
    kit::setVideoMethod(3);
    kit::setVideoMethod(2);
    std::string shown;
    kit::headless::onKeyWait([&] {
        // Inside of the window starts at screen (3, 6); answers at window column 40.
        shown = kit::headless::screenText(16, 46, 18, 46);
    });
    Settings s = existing();
    kit::headless::typeKeys({kit::keyEsc});
    config::configurationScreen(s, services, false);
    EXPECT_EQ(shown, "Y\nY\nN");
}

TEST_F(ConfigurationScreenTest, TheBbsTypeListShowsAllNineTypesAtOnce) {
    std::string list;
    // The hook runs at each wait and overwrites the text, so what remains is the last wait, the
    // one for Esc in the open list. Rows 5 to 15 are the nine types and the two borders.
    kit::headless::onKeyWait([&] { list = kit::headless::screenText(5, 34, 15, 53); });
    Settings s = existing();
    s.bbsPath = "C:\\MAX\\";
    kit::headless::typeKeys({kit::keyCtrlEnter, kit::keyEnter, kit::keyEsc});
    config::configurationScreen(s, services, false);
    EXPECT_EQ(list,
              "╓──────────────────╖\n"
              "║    None          ║\n"
              "║ Opus 1.03        ║\n"
              "║ Opus 1.10        ║\n"
              "║ Maxi 1.00        ║\n"
              "║ QBBS 2.64        ║\n"
              "║ FLSEARCH         ║\n"
              "║  Generic         ║\n"
              "║ Maximus 3        ║\n"
              "║ Husky fidoconfig ║\n"
              "╙──────────────────╜");
}

TEST_F(ConfigurationScreenTest, DrawsLabelsFieldsTitleAndQuestion) {
    std::vector<std::string> screens;
    // One entry for each wait: the text, then the attributes of the label, of two viewer cells and
    // of the question's row, then the cursor position. Two keys are queued, so screens[0] is the
    // form and screens[1] the question.
    kit::headless::onKeyWait([&] {
        screens.push_back(
            kit::headless::screenText(2, 5, 22, 67) + "\n" +
            kit::headless::rowAttributes(4, 7, 12) + " " + kit::headless::rowAttributes(4, 22, 2) +
            " " + kit::headless::rowAttributes(11, 24, 34) + " " +
            std::to_string(kit::cursorRow()) + "," + std::to_string(kit::cursorCol()));
    });
    Settings s = existing();
    kit::headless::typeKeys({kit::keyCtrlEnter, kit::keyEnter});
    config::configurationScreen(s, services, false);
    ASSERT_EQ(screens.size(), 2u);
    const std::string& form = screens[0];
    std::string top = form.substr(0, form.find('\n'));
    size_t title = top.find("═[ Zorbel Configuration Options ]═");
    ASSERT_NE(title, std::string::npos) << top;
    // rfind with position 0 can match only at the start, so this asks whether the row begins with
    // the corner.
    EXPECT_EQ(top.rfind("╔", 0), 0u);
    EXPECT_NE(form.find("║ File Viewer:   LIST           "), std::string::npos) << form;
    EXPECT_NE(form.find("║ Temporary Work Directory Path:"), std::string::npos);
    EXPECT_NE(form.find("║ C:\\TMP\\ "), std::string::npos);
    EXPECT_NE(form.find("║ Return to startup path on exit (Y/N):..Y"), std::string::npos);
    EXPECT_NE(form.find("║ Sysop mode: Default description:"), std::string::npos);
    EXPECT_NE(form.find("\n060606060606060606060606 0303 "), std::string::npos) << form;
    // LIST fills columns 22 to 25 of row 4, so the cursor waits at column 26.
    EXPECT_NE(form.find(" 4,26"), std::string::npos) << "cursor behind LIST";
    const std::string& question = screens[1];
    EXPECT_NE(question.find("│Is this information correct? Y  │"), std::string::npos) << question;
    std::string questionAttrs = " ";
    // The row is read from column 24. The border and the 29 characters up to the answer make 30
    // cells, so the Y with its own attribute 3E is at column 54, followed by two blanks and the
    // border.
    for (int i = 0; i < 30; ++i) questionAttrs += "3F";
    questionAttrs += "3E3F3F3F";
    EXPECT_NE(question.find(questionAttrs + " "), std::string::npos) << question;
    EXPECT_NE(question.find(" 11,54"), std::string::npos) << "cursor on the default answer";
}

// The category follows the field: 101 in the first, 102 after Tab. The 1 set before the call must
// be back afterwards, or help elsewhere would open at the wrong place.
TEST_F(ConfigurationScreenTest, HelpCategoryIsPushedAroundTheScreen) {
    kit::startHelp("C:\\BIN\\ZORBEL.HLP", kit::keyF1, {});
    kit::setHelpCategory(1);
    std::vector<int> seen;
    kit::headless::onKeyWait([&] { seen.push_back(kit::helpCategory()); });
    Settings s = existing();
    kit::headless::typeKeys({kit::keyTab, kit::keyEsc});
    config::configurationScreen(s, services, false);
    EXPECT_EQ(seen, (std::vector<int>{101, 102}));
    EXPECT_EQ(kit::helpCategory(), 1);
}

}  // namespace
}  // namespace config_test
