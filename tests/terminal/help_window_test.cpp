// F1 in the real zorbel: the help window shows the category of what the program is doing.
#include <gtest/gtest.h>

#include <string>

#include "tests/terminal/harness.h"
#include "tests/terminal/zorbel_launch.h"

namespace {

bool helpShown(const term::Session& s) {
    return s.rowText(3).find("[ Help ]") != std::string::npos;
}

// Starts zorbel and waits for the command loop.
void startAtCommandLoop(term::Sandbox& box, term::Session& s) {
    ASSERT_TRUE(s.start(term::zorbelOptions(box))) << s.error();
    ASSERT_TRUE(s.waitForText("Press any key to continue"));
    s.type(" ");
    ASSERT_TRUE(s.waitForText("Enter command, F1 for help"));
}

TEST(HelpWindow, F1OnTheMainScreenShowsTheMainKeysAndNoSecondWindow) {
    term::Sandbox box;
    term::Session s;
    startAtCommandLoop(box, s);

    s.press(term::Key::F1);
    ASSERT_TRUE(s.waitForText(4, "Zorbel shows two file windows."));
    EXPECT_TRUE(helpShown(s));
    EXPECT_EQ(s.cp437Row(4).substr(9, 30), "Zorbel shows two file windows.");
    // Two pages: the bottom border offers PgDn.
    EXPECT_NE(s.rowText(21).find("PgDn"), std::string::npos);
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

}  // namespace
