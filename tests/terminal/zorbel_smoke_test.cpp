// zorbel in a real terminal: the opening box, the main screen and the way out through Alt-X.
#include <string>

#include "tests/terminal/harness.h"
#include "tests/terminal/zorbel_launch.h"

namespace {

// Starts zorbel and waits for the opening box.
testing::AssertionResult startAtOpeningBox(term::Sandbox& box, term::Session& s) {
    if (!s.start(term::zorbelOptions(box))) return testing::AssertionFailure() << s.error();
    return s.waitForText(24, "Press any key to continue");
}

// The column of `text` in a row, -1 when absent.
int columnOf(const term::Session& s, int row, const std::string& text) {
    const std::string line = s.rowText(row);
    size_t at = line.find(text);
    if (at == std::string::npos) return -1;
    // Frame glyphs take several bytes each: count characters, not bytes.
    int column = 0;
    for (size_t i = 0; i < at; ++i) column += (static_cast<unsigned char>(line[i]) & 0xC0) != 0x80;
    return column;
}

bool statusShows(const term::Session& s, const std::string& text) {
    return columnOf(s, 23, text) == 10;
}

TEST(ZorbelSmoke, OpeningBoxMainScreenAndQuit) {
    term::Sandbox box;
    term::Session s;
    ASSERT_TRUE(startAtOpeningBox(box, s));
    EXPECT_EQ(columnOf(s, 24, "Press any key to continue"), 28);
    // The box (4,20)-(16,60) in double lines, border 7, the name in 9 centred on its row 1.
    EXPECT_EQ(s.cp437At(4, 20), 0xC9);
    EXPECT_EQ(s.cp437At(16, 60), 0xBC);
    EXPECT_EQ(term::pcAttribute(s.cell(4, 20)), 7);
    int name = columnOf(s, 6, "Zorbel");
    ASSERT_GT(name, 20) << s.dump();
    EXPECT_EQ(term::pcAttribute(s.cell(6, name)), 9);
    EXPECT_NE(columnOf(s, 9, "Version 1.51"), -1) << s.dump();
    EXPECT_EQ(columnOf(s, 12, " Zorbel is a front-end archive utility"), 21) << s.dump();

    s.type(" ");
    ASSERT_TRUE(s.waitUntil(
        [](const term::Session& t) { return statusShows(t, "Enter command, F1 for help"); },
        "the command prompt"));
    EXPECT_EQ(columnOf(s, 0, "[ Zorbel ]"), 34);
    EXPECT_EQ(term::pcAttribute(s.cell(0, 36)), 2);
    EXPECT_EQ(columnOf(s, 0, "[ Normal Mode ]"), 56);
    EXPECT_EQ(s.cp437At(0, 0), 0xD5);  // single vertical, double horizontal corner
    EXPECT_EQ(columnOf(s, 23, "Status:"), 2);

    s.alt('x');
    ASSERT_TRUE(
        s.waitUntil([](const term::Session& t) { return statusShows(t, "Are you sure? (y/N)"); },
                    "the quit question"));
    s.type("y");
    EXPECT_EQ(s.waitForExit(), 0) << s.dump();
    // Written after the program left its screen, so it stays on the user's terminal.
    EXPECT_NE(s.screenText().find("Have a nice day!!"), std::string::npos) << s.dump();
    EXPECT_EQ(s.screenText().find("[ Zorbel ]"), std::string::npos) << s.dump();
}

TEST(ZorbelSmoke, QuitQuestionOnlyYesEnds) {
    term::Sandbox box;
    term::Session s;
    ASSERT_TRUE(startAtOpeningBox(box, s));
    s.type(" ");
    ASSERT_TRUE(s.waitForText(23, "Enter command, F1 for help"));
    struct Answer {
        const char* name;
        const char* bytes;
    };
    const Answer answers[] = {{"n", "n"}, {"Enter", "\r"}, {"x", "x"}, {"Space", " "}};
    for (const Answer& answer : answers) {
        SCOPED_TRACE(answer.name);
        s.alt('x');
        ASSERT_TRUE(s.waitForText(23, "Are you sure? (y/N)"));
        s.type(answer.bytes);
        ASSERT_TRUE(s.waitUntil(
            [](const term::Session& t) {
                return statusShows(t, "Enter command, F1 for help") &&
                       t.rowText(23).find("Are you sure") == std::string::npos;
            },
            "the command prompt again"));
        EXPECT_TRUE(s.running());
    }
    s.alt('x');
    ASSERT_TRUE(s.waitForText(23, "Are you sure? (y/N)"));
    s.type("Y");
    EXPECT_EQ(s.waitForExit(), 0) << s.dump();
    EXPECT_NE(s.screenText().find("Have a nice day!!"), std::string::npos) << s.dump();
}

}  // namespace
