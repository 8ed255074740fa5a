// What a user of a file manager expects, in a real terminal with the real archivers: the
// highlight keeps its place after the commands that read the windows again, Esc at any prompt
// ends the command with nothing changed on disk, only Y deletes, and F1 at a prompt shows the
// help of what it asks.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "tests/terminal/harness.h"
#include "tests/terminal/host_tools.h"
#include "tests/terminal/zorbel_launch.h"

namespace fs = std::filesystem;

namespace {

using Strings = std::vector<std::string>;

// Every file and directory below `root` with its size, time and bytes (a link by its target):
// what "nothing changed on disk" compares.
std::map<std::string, std::string> snapshot(const std::string& root) {
    std::map<std::string, std::string> seen;
    for (const auto& e : fs::recursive_directory_iterator(root)) {
        std::ostringstream what;
        if (e.is_symlink()) {
            seen[fs::relative(e.path(), root).string()] = term::linkState(e.path().string());
            continue;
        }
        what << e.last_write_time().time_since_epoch().count();
        if (e.is_regular_file()) {
            std::ifstream in(e.path(), std::ios::binary);
            what << ' ' << std::string(std::istreambuf_iterator<char>(in), {});
        }
        seen[fs::relative(e.path(), root).string()] = what.str();
    }
    return seen;
}

Strings zipMembers(const std::string& archive, const std::string& directory) {
    Strings names;
    std::istringstream in(term::runTool({"unzip", "-Z1", archive}, directory));
    for (std::string line; std::getline(in, line);) names.push_back(line);
    std::sort(names.begin(), names.end());
    return names;
}

std::string archiveName(int i) {
    return std::string("A") + (i < 10 ? "0" : "") + std::to_string(i) + ".ZIP";
}

// zorbel with window 0 on C:\DATA (twelve archives A01.ZIP to A12.ZIP, each holding
// FIRST.TXT) and window 1 on C:\OTHER (NEW.TXT).
class PlaceAndCancel : public testing::Test {
  protected:
    void SetUp() override {
        data = box.drive('C') + "/DATA";
        other = box.drive('C') + "/OTHER";
        fs::create_directories(data);
        fs::create_directories(other);
        fs::create_directories(box.drive('C') + "/TEMP");
        term::writeHostFile(data + "/FIRST.TXT", "first\n");
        for (int i = 1; i <= 12; ++i)
            ASSERT_TRUE(term::makeWith({"zip", "-q", archiveName(i), "FIRST.TXT"}, data));
        fs::remove(data + "/FIRST.TXT");
        term::writeHostFile(other + "/NEW.TXT", "new\n");
    }
    void start() {
        term::ZorbelSetup setup;
        setup.defaults[1] = "C:\\TEMP\\";
        setup.defaults[2] = "C:\\DATA";
        setup.defaults[3] = "C:\\OTHER";
        ASSERT_TRUE(s.start(term::zorbelOptions(box, setup))) << s.error();
        ASSERT_TRUE(term::passOpeningBox(s));
    }
    testing::AssertionResult mainScreen() {
        return s.waitForText(23, "Enter command, F1 for help");
    }
    // "Cancelled" in the status line with the prompt window gone (the status may still say it
    // from the command before).
    testing::AssertionResult cancelled() {
        return s.waitUntil(
            [](const term::Session& t) {
                return t.rowText(23).find("Cancelled") != std::string::npos &&
                       t.cp437At(19, 2) != 0xBA;
            },
            "Cancelled, without the prompt");
    }
    testing::AssertionResult prompt(const std::string& text) { return s.waitForText(19, text); }
    testing::AssertionResult selection() {
        return s.waitForText(23, "<Enter> selects file, <Esc> exits without selection");
    }
    testing::AssertionResult afterArchiver() {
        testing::AssertionResult waited = s.waitUntil(
            [&](const term::Session& t) {
                return t.screenText().find("Press any key...") != std::string::npos &&
                       t.rowText(0).find("[ Zorbel ]") == std::string::npos;
            },
            "the archiver's key wait");
        if (!waited) return waited;
        s.type(" ");
        return mainScreen();
    }
    // The highlight of the left window (list rows 3 to 10) on `name` at list row `row`, with
    // `first` on the list's first row.
    testing::AssertionResult leftHighlight(const std::string& name, int row,
                                           const std::string& first) {
        return s.waitUntil(
            [&](const term::Session& t) {
                const std::string text = t.rowText(3 + row).substr(0, 38);
                return text.find(name) != std::string::npos &&
                       term::pcAttribute(t.cell(3 + row, 2)) == 112 &&
                       t.rowText(3).find(first) != std::string::npos;
            },
            name + " highlighted on row " + std::to_string(row));
    }

    term::Sandbox box;
    term::Session s;
    std::string data, other;
};

// The highlight on the 7th of 12 archives stays there through R, Alt-C, F3 and F2.
TEST_F(PlaceAndCancel, TheHighlightStaysOnTheSeventhArchive) {
    start();
    // ".", "..", then the archives: the 7th is index 8, on the last row with ".." on the first.
    for (int i = 0; i < 8; ++i) s.press(term::Key::Down);
    ASSERT_TRUE(leftHighlight("A07.ZIP", 7, ".."));

    // R, after a new name sorted in front: the same entry, on the same row.
    term::writeHostFile(data + "/A00.ZIP", "");
    s.type("r");
    ASSERT_TRUE(s.waitForText(2, "[Entries:  15]"));
    ASSERT_TRUE(leftHighlight("A07.ZIP", 7, "A00.ZIP"));

    // Alt-C of the highlighted archive into the other window.
    s.alt('c');
    ASSERT_TRUE(prompt("Enter file mask ==> "));
    s.type("\r");
    ASSERT_TRUE(s.waitForText(2, "[Entries:   4]"));
    ASSERT_TRUE(mainScreen());
    EXPECT_TRUE(fs::exists(other + "/A07.ZIP"));
    ASSERT_TRUE(leftHighlight("A07.ZIP", 7, "A00.ZIP"));

    // F3: NEW.TXT of the other window into the highlighted archive.
    s.press(term::Key::F3);
    ASSERT_TRUE(prompt("Enter file mask ==> "));
    s.type("NEW.TXT\r");
    ASSERT_TRUE(afterArchiver());
    EXPECT_EQ(zipMembers("A07.ZIP", data), (Strings{"FIRST.TXT", "NEW.TXT"}));
    ASSERT_TRUE(leftHighlight("A07.ZIP", 7, "A00.ZIP"));

    // F2 from the right window: the members of the archive at the left highlight.
    s.press(term::Key::Tab);
    ASSERT_TRUE(mainScreen());
    s.press(term::Key::F2);
    ASSERT_TRUE(selection());
    s.press(term::Key::Ins);  // FIRST.TXT tagged; NEW.TXT is there already
    s.press(term::Key::Enter);
    // The screen below still holds F3's "Press any key...": the wait is for the one after
    // the extraction.
    ASSERT_TRUE(s.waitUntil(
        [](const term::Session& t) {
            const std::string screen = t.screenText();
            const size_t done = screen.find("extracted: FIRST.TXT");
            return done != std::string::npos &&
                   screen.find("Press any key...", done) != std::string::npos;
        },
        "the key wait after the extraction"));
    ASSERT_TRUE(afterArchiver());
    EXPECT_EQ(term::hostFileText(other + "/FIRST.TXT"), "first\n");
    ASSERT_TRUE(leftHighlight("A07.ZIP", 7, "A00.ZIP"));
    ASSERT_TRUE(term::quitZorbel(s));
}

// Esc at each prompt of Alt-D, F4, F5, F6, F9, P, D and M, and at the questions of Shift-F6 and
// Alt-X, ends the command: "Cancelled", and nothing on the disk differs.
TEST_F(PlaceAndCancel, EscAtEveryPromptChangesNothing) {
    start();
    s.press(term::Key::End);  // A12.ZIP
    ASSERT_TRUE(mainScreen());
    const auto before = snapshot(box.drive('C'));
    struct Step {
        const char* what;
        std::vector<std::string> keys;  // each sent, then its screen waited for
        std::vector<std::string> waits;
    };
    // Keys are sent one by one: "F4" and the like name function keys, the rest is typed.
    const std::vector<Step> steps = {
        {"Alt-D question", {"Alt-D"}, {"Do you really want to do this? "}},
        {"Alt-D mask", {"Alt-D", "y\r"}, {"Do you really want to do this? ", "Enter file mask"}},
        {"F4 question", {"F4", "\r"}, {"<Enter> selects", "Do you really want to do this? "}},
        {"F4 mask",
         {"F4", "\r", "y\r"},
         {"<Enter> selects", "Do you really want to do this? ", "Enter file mask"}},
        {"F5 question", {"F5", "\r"}, {"<Enter> selects", "Create a new file ? (Y/n): "}},
        {"F5 name",
         {"F5", "\r", "\r"},
         {"<Enter> selects", "Create a new file ? (Y/n): ", "Enter destination file name: "}},
        {"F6 name", {"F6"}, {"Enter new arc file name: "}},
        {"F9 source", {"F9"}, {"Enter file mask"}},
        {"F9 new name", {"F9", "\r"}, {"Enter file mask", "New file name? "}},
        {"P path", {"P"}, {"Enter new path ==> "}},
        {"D drive", {"D"}, {"Enter new drive"}},
        {"M mask", {"M"}, {"Enter new file mask ==> "}},
        {"Shift-F6 question", {"Shift-F6"}, {"Do you really want to do this (y/N) ? "}},
        {"Alt-X question", {"Alt-X"}, {"Are you sure? (y/N) "}},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        for (size_t i = 0; i < step.keys.size(); ++i) {
            const std::string& k = step.keys[i];
            if (k == "Alt-D")
                s.alt('d');
            else if (k == "Alt-X")
                s.alt('x');
            else if (k == "Shift-F6")
                s.press(term::Key::F6, term::shift);
            else if (k == "F4")
                s.press(term::Key::F4);
            else if (k == "F5")
                s.press(term::Key::F5);
            else if (k == "F6")
                s.press(term::Key::F6);
            else if (k == "F9")
                s.press(term::Key::F9);
            else
                s.type(k);
            ASSERT_TRUE(s.waitForText(step.waits[i]));
        }
        s.press(term::Key::Esc);
        ASSERT_TRUE(cancelled());
        EXPECT_EQ(snapshot(box.drive('C')), before);
        // The window is where it was: the highlight on A12.ZIP.
        ASSERT_TRUE(leftHighlight("A12.ZIP", 7, "A05.ZIP"));
    }
    ASSERT_TRUE(term::quitZorbel(s));
}

// At "Do you really want to do this?" only Y goes on: q, Enter alone and N refuse.
TEST_F(PlaceAndCancel, OnlyYDeletes) {
    start();
    s.press(term::Key::End);
    ASSERT_TRUE(mainScreen());
    for (const char* answer : {"q\r", "\r", "n\r", " \r"}) {
        SCOPED_TRACE(answer);
        s.alt('d');
        ASSERT_TRUE(prompt("Do you really want to do this? "));
        s.type(answer);
        ASSERT_TRUE(cancelled());
        EXPECT_TRUE(fs::exists(data + "/A12.ZIP"));
    }
    s.alt('d');
    ASSERT_TRUE(prompt("Do you really want to do this? "));
    s.type("Y\r");
    ASSERT_TRUE(prompt("Enter file mask ==> "));
    s.type("\r");
    ASSERT_TRUE(s.waitForText(2, "[Entries:  13]"));
    EXPECT_FALSE(fs::exists(data + "/A12.ZIP"));
    ASSERT_TRUE(term::quitZorbel(s));
}

// F1 at a prompt shows the help of what it asks; the prompt and what was typed stay.
TEST_F(PlaceAndCancel, F1AtAPromptShowsItsHelp) {
    start();
    struct Case {
        char key;  // the command, typed; 0: Alt-D
        const char* prompt;
        const char* topic;  // a line of the help page
    };
    const Case cases[] = {
        {'p', "Enter new path ==> ", "Enter new path: type the directory"},
        {'d', "Enter new drive (ex. A, B, C) ==> ", "Enter new drive: type one letter"},
        {'m', "Enter new file mask ==> ", "Enter new file mask: the window shows"},
        {0, "Do you really want to do this? ", "Zorbel asks before it does something"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.prompt);
        if (c.key == 0)
            s.alt('d');
        else
            s.type(std::string(1, c.key));
        ASSERT_TRUE(prompt(c.prompt));
        s.type("x");
        s.press(term::Key::F1);
        ASSERT_TRUE(s.waitForText(c.topic));
        s.press(term::Key::Esc);  // the help window
        ASSERT_TRUE(s.waitUntil(
            [&](const term::Session& t) {
                return t.screenText().find(c.topic) == std::string::npos &&
                       t.rowText(19).find(std::string(c.prompt) + "x") != std::string::npos;
            },
            "the prompt again, with what was typed"));
        s.press(term::Key::Esc);
        ASSERT_TRUE(cancelled());
    }
    ASSERT_TRUE(term::quitZorbel(s));
}

}  // namespace
