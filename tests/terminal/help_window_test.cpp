// F1 in the real zorbel: the help window shows the category of what the program is doing.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

#include "tests/fixtures/archive_fixtures.h"
#include "tests/terminal/harness.h"
#include "tests/terminal/zorbel_launch.h"

namespace {

bool helpShown(const term::Session& s) {
    return s.rowText(3).find("[ Help ]") != std::string::npos;
}

// Starts zorbel and waits for the command loop.
void startAtCommandLoop(term::Sandbox& box, term::Session& s) {
    ASSERT_TRUE(s.start(term::zorbelOptions(box))) << s.error();
    ASSERT_TRUE(term::passOpeningBox(s));
}

TEST(HelpWindow, F1OnTheMainScreenShowsTheMainKeysAndNoSecondWindow) {
    term::Sandbox box;
    term::Session s;
    startAtCommandLoop(box, s);

    s.press(term::Key::F1);
    ASSERT_TRUE(s.waitForText(4, "Zorbel shows two file windows."));
    EXPECT_TRUE(helpShown(s));
    EXPECT_EQ(s.cp437Row(4).substr(9, 30), "Zorbel shows two file windows.");
    // Two pages: the bottom border offers PgDn (it may reach the screen after row 4 does).
    EXPECT_TRUE(s.waitForText(21, "PgDn"));
    s.press(term::Key::PgDn);
    ASSERT_TRUE(s.waitForText(21, "PgUp"));

    // F1 inside help opens nothing: one Esc closes the one window.
    s.press(term::Key::F1);
    s.press(term::Key::Esc);
    ASSERT_TRUE(s.waitUntil([](const term::Session& t) { return !helpShown(t); }, "help closed"));
    ASSERT_TRUE(s.waitForText("Enter command, F1 for help"));

    s.alt('x');
    ASSERT_TRUE(s.waitForText("Are you sure?"));
    s.type("y");
    EXPECT_EQ(s.waitForExit(), 0);
}

TEST(HelpWindow, F1AtTheChangePathErrorShowsChangePathHelp) {
    term::Sandbox box;
    term::Session s;
    startAtCommandLoop(box, s);

    s.type("p");
    ASSERT_TRUE(s.waitForText("Enter new path ==> "));
    s.type("NOSUCHDIR\r");
    ASSERT_TRUE(s.waitForText("any key"));
    s.press(term::Key::F1);
    ASSERT_TRUE(s.waitForText(4, "Enter new path: type the directory"));
    s.press(term::Key::Esc);
    ASSERT_TRUE(s.waitUntil([](const term::Session& t) { return !helpShown(t); }, "help closed"));
    // The message still waits for its key; then the loop is back with category 1.
    s.type(" ");
    ASSERT_TRUE(s.waitForText("Enter command, F1 for help"));
    s.press(term::Key::F1);
    ASSERT_TRUE(s.waitForText(4, "Zorbel shows two file windows."));
    s.press(term::Key::Esc);
    ASSERT_TRUE(s.waitUntil([](const term::Session& t) { return !helpShown(t); }, "help closed"));
}

// A help file holding only category 1, written where zorbel looks for it.
void replaceHelpFile(const std::string& programDirectory) {
    std::string text = "only the main keys\r\n*E\r\n";
    std::string name = "Main keys";
    name.resize(30, '\0');
    std::string file = "*I\r\n";
    uint32_t offset = static_cast<uint32_t>(file.size() + 2 * 36);
    file += std::string("\x01\x00", 2) + name;
    for (int i = 0; i < 4; ++i) file += static_cast<char>((offset >> (8 * i)) & 0xFF);
    file += std::string(32, '\0') + std::string(4, '\xFF') + text;
    unlink((programDirectory + "/ZORBEL.HLP").c_str());
    std::ofstream(programDirectory + "/ZORBEL.HLP", std::ios::binary) << file;
}

// Help category 303 while a member is chosen.
TEST(HelpWindow, F1InTheArchiveContentsWindow) {
    for (bool lacking303 : {false, true}) {
        SCOPED_TRACE(lacking303 ? "help file without 303" : "shipped help file");
        term::Sandbox box;
        fixtures::Bytes zip = fixtures::zipArchive({{0, "A.TXT", 0, 0, 0, 3, 3, ""}});
        ASSERT_TRUE(term::makeTree(
            box.drive('C'), {term::textFile("ZORBEL/A.ZIP", std::string(zip.begin(), zip.end()))}));
        term::Options o = term::zorbelOptions(box);
        if (lacking303) replaceHelpFile(o.workingDirectory);
        term::Session s;
        ASSERT_TRUE(s.start(o)) << s.error();
        ASSERT_TRUE(term::passOpeningBox(s));
        // The list shows ".", ".." and then A.ZIP.
        s.press(term::Key::Down);
        s.press(term::Key::Down);
        s.type("c");
        ASSERT_TRUE(s.waitForText("<Enter> selects file, <Esc> exits without selection"));
        s.press(term::Key::F1);
        ASSERT_TRUE(s.waitForText(
            4, lacking303 ? "Help category not found:  303" : "The view area lists the members"));
        if (lacking303) {
            EXPECT_TRUE(s.waitForText(5, "Press a key to continue."));
        }
        s.type(lacking303 ? " " : "\x1b");
        ASSERT_TRUE(
            s.waitUntil([](const term::Session& t) { return !helpShown(t); }, "help closed"));
        s.press(term::Key::Esc);
        ASSERT_TRUE(s.waitForText("Enter command, F1 for help"));
    }
}

}  // namespace
