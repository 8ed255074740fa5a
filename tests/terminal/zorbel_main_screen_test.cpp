// zorbel's main screen in a real terminal: frame, labels and colours, the active-window
// marker, entering a directory and the quit question.
#include <cstdlib>
#include <string>
#include <vector>

#include "core/file_window.h"
#include "tests/terminal/harness.h"
#include "tests/terminal/zorbel_launch.h"

namespace {

// The text `count` columns wide at (row, col), as the cells show it.
std::string at(const term::Session& s, int row, int col, int count) {
    // Each cell gives one CP437 byte, so the string has exactly `count` characters and frame
    // glyphs can't shift the columns. A non-ASCII letter therefore comes back as its CP437 code,
    // not as UTF-8.
    std::string out;
    for (int c = col; c < col + count; ++c) out += static_cast<char>(s.cp437At(row, c));
    return out;
}

// The count is right-aligned in four places: 3 gives "[Entries:   3]" and 605 gives "[Entries:
// 605]", both 14 characters. The size test keeps the unsigned subtraction from wrapping when a
// figure has more than four digits.
std::string entriesField(int count) {
    std::string figure = std::to_string(count);
    return "[Entries:" + std::string(figure.size() < 4 ? 4 - figure.size() : 0, ' ') + figure + "]";
}

// Compares only as many cells as `text` has, starting at column 10, so whatever follows the text
// on the status row is ignored.
bool statusShows(const term::Session& s, const std::string& text) {
    return at(s, 23, 10, static_cast<int>(text.size())) == text;
}

// zorbel in C:\ZORBEL (its program directory) holding DATA\ONE.TXT, at the command prompt.
testing::AssertionResult startAtPrompt(term::Sandbox& box, term::Session& s) {
    // The tree has to exist before the start, because both windows read C:\ZORBEL while the
    // program comes up.
    testing::AssertionResult made = term::makeTree(
        box.drive('C'), {term::dir("ZORBEL/DATA"), term::file("ZORBEL/DATA/ONE.TXT", 1234)});
    if (!made) return made;
    if (!s.start(term::zorbelOptions(box))) return testing::AssertionFailure() << s.error();
    // The key is sent only once the box is on screen; after it, the wait for the prompt tells the
    // caller that commands can be typed.
    testing::AssertionResult box_ = s.waitForText(24, "Press any key to continue");
    if (!box_) return box_;
    s.type(" ");
    return s.waitUntil(
        [](const term::Session& t) { return statusShows(t, "Enter command, F1 for help"); },
        "the command prompt");
}

TEST(ZorbelMainScreen, FrameLabelsAndFieldsWithTheirColours) {
    term::Sandbox box;
    term::Session s;
    ASSERT_TRUE(startAtPrompt(box, s));
    struct Label {
        int row, col;
        const char* text;
        int attr;
    };
    // Attributes are PC text attributes: background in the high four bits, foreground in the low
    // four. So 18 is 0x12, green on blue, 26 is 0x1A, bright green on blue, and 14 is yellow on
    // black.
    const Label labels[] = {
        {0, 34, "[ Zorbel ]", 2},   {1, 9, "Drive: ", 2},
        {1, 49, "Drive: ", 2},      {12, 2, "Path: ", 2},
        {12, 44, "Path: ", 2},      {12, 37, "View", 2},
        {23, 2, "Status:", 2},      {0, 56, "[ Normal Mode ]", 23},
        {1, 17, "C:", 14},          {1, 21, "Mask: ", 2},
        {1, 27, "*.*", 14},         {12, 9, "C:\\ZORBEL", 14},
        {12, 51, "C:\\ZORBEL", 14}, {2, 2, "[Entries:", 18},
        {2, 41, "[Entries:", 18},   {11, 2, "[Tagged:", 18},
        {11, 10, "00", 26},         {11, 20, "[CmdSpace:", 18},
        {11, 30, "102", 26},        {13, 10, "[Bytes:", 18},
        {22, 20, "[Tagged:", 18},   {22, 45, "[CmdSpace:", 18},
        {24, 56, "[ Mem: ", 23},    {23, 10, "Enter command, F1 for help", 14},
    };
    // Every cell of a label is checked for colour, trailing blanks included. The EXPECT checks let
    // the loop go on, so one run reports all the labels that differ.
    for (const Label& l : labels) {
        SCOPED_TRACE(l.text);
        int width = static_cast<int>(std::string(l.text).size());
        EXPECT_EQ(at(s, l.row, l.col, width), l.text) << s.dump();
        for (int c = l.col; c < l.col + width; ++c)
            EXPECT_EQ(term::pcAttribute(s.cell(l.row, c)), l.attr) << "column " << c;
    }
    struct Glyph {
        int row, col, cp437;
    };
    // CP437 box characters with double horizontal and single vertical lines: 0xD5 and 0xBE are the
    // top left and bottom right corners of the 80x25 screen, the others junctions and a plain
    // vertical.
    const Glyph frame[] = {{0, 0, 0xD5},   {24, 79, 0xBE}, {2, 39, 0xD8}, {11, 39, 0xCF},
                           {11, 35, 0xD1}, {13, 42, 0xCF}, {22, 0, 0xC6}, {5, 39, 0xB3}};
    for (const Glyph& g : frame) {
        SCOPED_TRACE(testing::Message() << g.row << "," << g.col);
        EXPECT_EQ(s.cp437At(g.row, g.col), g.cp437);
        EXPECT_EQ(term::pcAttribute(s.cell(g.row, g.col)), 113);
    }
    // The first entry highlighted black on grey, the others yellow.
    EXPECT_EQ(at(s, 3, 1, 13), ".            ");
    EXPECT_EQ(term::pcAttribute(s.cell(3, 1)), 112);
    EXPECT_EQ(at(s, 4, 1, 2), "..");
    EXPECT_EQ(term::pcAttribute(s.cell(4, 1)), 14);
    EXPECT_FALSE(s.cursorVisible());
}

// The marker is the CP437 pair 0x11, 0x10, in columns 2 and 3 for the left window and 43 and 44
// for the right. The window without it must show two blanks there.
TEST(ZorbelMainScreen, TabMovesTheMarkerBetweenWindows) {
    term::Sandbox box;
    term::Session s;
    ASSERT_TRUE(startAtPrompt(box, s));
    EXPECT_EQ(s.cp437At(1, 2), 0x11);
    EXPECT_EQ(s.cp437At(1, 3), 0x10);
    EXPECT_EQ(at(s, 1, 43, 2), "  ");
    s.press(term::Key::Tab);
    // The screen changes some time after the key, so the wait is on the marker's new place; the
    // checks after it read the cells directly.
    ASSERT_TRUE(s.waitUntil([](const term::Session& t) { return t.cp437At(1, 43) == 0x11; },
                            "the marker at the right window"));
    EXPECT_EQ(s.cp437At(1, 44), 0x10);
    EXPECT_EQ(at(s, 1, 2, 2), "  ");
    EXPECT_EQ(term::pcAttribute(s.cell(1, 43)), 14);
    s.press(term::Key::Tab);
    ASSERT_TRUE(s.waitUntil([](const term::Session& t) { return t.cp437At(1, 2) == 0x11; },
                            "the marker back at the left window"));
    EXPECT_EQ(at(s, 1, 43, 2), "  ");
}

TEST(ZorbelMainScreen, EnterOpensTheDirectoryAtTheCursor) {
    term::Sandbox box;
    term::Session s;
    ASSERT_TRUE(startAtPrompt(box, s));
    // ".", "..", "DATA", ...: two Downs reach DATA.
    s.press(term::Key::Down);
    s.press(term::Key::Down);
    // DATA stands on row 5 from the start, so its text alone proves nothing. Attribute 112 (0x70,
    // black on grey) shows that both Downs have been handled before Enter is sent.
    ASSERT_TRUE(s.waitUntil(
        [](const term::Session& t) {
            return at(t, 5, 1, 4) == "DATA" && term::pcAttribute(t.cell(5, 1)) == 112;
        },
        "the highlight on DATA"));
    s.press(term::Key::Enter);
    ASSERT_TRUE(s.waitForText(12, "C:\\ZORBEL\\DATA"));
    EXPECT_EQ(at(s, 12, 9, 14), "C:\\ZORBEL\\DATA");
    // Three entries are ".", ".." and ONE.TXT, the file startAtPrompt made with 1234 bytes.
    EXPECT_EQ(at(s, 2, 2, 14), "[Entries:   3]");
    EXPECT_EQ(at(s, 5, 1, 19), "ONE.TXT        1234");
    // The highlight is back on the first row, although it was on the third when Enter was pressed.
    EXPECT_EQ(term::pcAttribute(s.cell(3, 1)), 112);
    // The other window stays where it was.
    EXPECT_EQ(at(s, 12, 51, 10), "C:\\ZORBEL ");
}

TEST(ZorbelMainScreen, QuitAnsweredNoThenYes) {
    term::Sandbox box;
    term::Session s;
    ASSERT_TRUE(startAtPrompt(box, s));
    s.alt('x');
    ASSERT_TRUE(s.waitForText(23, "Are you sure? (y/N)"));
    s.type("n");
    // Answering "n" has to bring the prompt back in the same process; the second round then shows
    // that the question can be asked again.
    ASSERT_TRUE(s.waitUntil(
        [](const term::Session& t) { return statusShows(t, "Enter command, F1 for help"); },
        "the command prompt again"));
    EXPECT_TRUE(s.running());

    s.alt('x');
    ASSERT_TRUE(s.waitForText(23, "Are you sure? (y/N)"));
    s.type("y");
    EXPECT_EQ(s.waitForExit(), 0) << s.dump();
    // Read after the exit, the terminal must show the farewell and nothing of the main screen's
    // title.
    EXPECT_NE(s.screenText().find("Have a nice day!!"), std::string::npos) << s.dump();
    EXPECT_EQ(s.screenText().find("[ Zorbel ]"), std::string::npos) << s.dump();
}

// Keys come as CP437 bytes, names on the host are UTF-8: typed text must find them.
TEST(ZorbelMainScreen, TypedNonAsciiTextFindsTheNames) {
    // The literal is split because a hex escape takes every hex digit that follows: "\x9Fe" would
    // be read as one escape. In "M\xC3\xBCll" no split is needed, as "l" is not a hex digit.
    const std::string gruesse =
        "Gr\xC3\xBC\xC3\x9F"
        "e";
    term::Sandbox box;
    ASSERT_TRUE(term::makeTree(
        box.drive('C'), {term::dir("ZORBEL/" + gruesse), term::file("ZORBEL/M\xC3\xBCll.txt", 3),
                         term::file("ZORBEL/other.txt", 4)}));
    term::Session s;
    ASSERT_TRUE(s.start(term::zorbelOptions(box))) << s.error();
    ASSERT_TRUE(s.waitForText(24, "Press any key to continue"));
    s.type(" ");
    ASSERT_TRUE(s.waitUntil(
        [](const term::Session& t) { return statusShows(t, "Enter command, F1 for help"); },
        "the command prompt"));

    s.type("m");
    ASSERT_TRUE(s.waitForText("Enter new file mask ==> "));
    // The mask matches Müll.txt without regard to case: "m" takes "M", the typed "ü" the one in
    // the name, "?" the first "l" and "*" the extension. other.txt does not fit it.
    s.type("m\xC3\xBC?l.*\r");
    ASSERT_TRUE(s.waitForText(1, "Mask: m\xC3\xBC?l.*"));
    ASSERT_TRUE(s.waitForText(3, "M\xC3\xBCll.txt"));
    std::string left;
    // Rows 3 to 10 hold the entries. Only the left part of each is searched, because the right
    // window was opened on the same directory and may still list other.txt.
    for (int row = 3; row <= 10; ++row) left += s.rowText(row).substr(0, 40) + "\n";
    EXPECT_EQ(left.find("other.txt"), std::string::npos) << s.dump();

    s.type("p");
    ASSERT_TRUE(s.waitForText("Enter new path ==> "));
    // The path has no drive or leading backslash, so it is taken as relative to C:\ZORBEL, as the
    // next wait shows.
    s.type(gruesse + "\r");
    ASSERT_TRUE(s.waitForText(12, "C:\\ZORBEL\\" + gruesse)) << s.dump();
    EXPECT_EQ(s.screenText().find("Path not found"), std::string::npos) << s.dump();
    ASSERT_TRUE(s.waitUntil(
        [](const term::Session& t) { return statusShows(t, "Enter command, F1 for help"); },
        "the command prompt"));
}

// A directory past a small far-memory budget (ZORBEL_FAR_MEMORY): the right window, read first,
// takes all 605 entries (the dots and the program's own three files too); the left one shows
// what still fits, says how many, and the program goes on.
TEST(ZorbelMainScreen, ADirectoryPastTheMemoryBudgetShowsWhatFitsAndTheProgramGoesOn) {
    term::Sandbox box;
    std::vector<term::TreeItem> items;
    for (int i = 0; i < 600; ++i) items.push_back(term::file("ZORBEL/F" + std::to_string(i), 1));
    ASSERT_TRUE(term::makeTree(box.drive('C'), items));
    term::Options options = term::zorbelOptions(box);
    // The budget is room for 1000 entries, computed from sizeof so that it follows changes to
    // FileEntry. Two windows of 605 would need 1210, so the second cannot fit.
    options.environment.push_back(
        {"ZORBEL_FAR_MEMORY", std::to_string(1000 * sizeof(core::FileEntry))});
    term::Session s;
    ASSERT_TRUE(s.start(options)) << s.error();
    ASSERT_TRUE(s.waitForText(24, "Press any key to continue"));
    s.type(" ");
    const std::string head = "Too many directory files...the first ";
    ASSERT_TRUE(s.waitForText(23, head)) << s.dump();
    EXPECT_NE(s.rowText(2).find("[Entries: 605]"), std::string::npos) << s.dump();
    std::string message = s.rowText(23);
    // The wait above has found `head` in this row, so the offset is valid; atoi stops at the blank
    // after the number.
    int shown = std::atoi(message.c_str() + message.find(head) + head.size());
    // What the start-up holds besides the entries is far less than a hundred of them.
    EXPECT_GT(shown, 300);
    // With 605 of 1000 entries taken by the right window, at most 395 remain, and other
    // allocations must take some of that. The lower bound leaves them less than the room of 95
    // entries.
    EXPECT_LT(shown, 395);
    EXPECT_NE(message.find(std::to_string(shown) + " shown, press any key"), std::string::npos)
        << message;
    s.type(" ");
    ASSERT_TRUE(s.waitUntil(
        [](const term::Session& t) { return statusShows(t, "Enter command, F1 for help"); },
        "the command prompt"));
    EXPECT_TRUE(s.running());
    // The left window's own count must agree with the number in the message.
    EXPECT_EQ(at(s, 2, 2, 14), entriesField(shown)) << s.dump();
    s.press(term::Key::End);
    // Row 10 is the last entry row. With over 300 entries, End has to scroll the list to put the
    // highlight there.
    ASSERT_TRUE(
        s.waitUntil([](const term::Session& t) { return term::pcAttribute(t.cell(10, 1)) == 112; },
                    "the last entry highlighted"));
    s.alt('x');
    ASSERT_TRUE(s.waitForText(23, "Are you sure? (y/N)"));
    s.type("y");
    EXPECT_EQ(s.waitForExit(), 0) << s.dump();
}

TEST(ZorbelMainScreen, AnUnusableTerminalEndsWithNoVideoSystemAndWhy) {
    struct Case {
        int rows, columns;
        const char* termName;
        const char* why;
    };
    // Each size case is one short in a single dimension, and the message gives columns before
    // rows: {23, 80} reads 80x23. The last three have a sufficient size, so only TERM can be the
    // reason.
    const Case cases[] = {
        {23, 80, "xterm-256color", "needs a terminal of at least 80x24; this one is 80x23"},
        {25, 79, "xterm-256color", "needs a terminal of at least 80x24; this one is 79x25"},
        {25, 80, "dumb", "TERM=dumb has no cursor addressing"},
        {25, 80, "no-such-terminal", "TERM=no-such-terminal is not a terminal type known here"},
        {25, 80, "", "TERM is not set"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        term::Sandbox box;
        term::Options o = term::zorbelOptions(box);
        o.rows = c.rows;
        o.columns = c.columns;
        o.termName = c.termName;
        // For this case the variable is passed with no value at all, to get the "not set" message.
        if (*c.termName == 0) o.environment.emplace_back("TERM", std::nullopt);
        term::Session s;
        ASSERT_TRUE(s.start(o)) << s.error();
        // Starting succeeds even here; the program itself ends with code 1. Waiting for that first
        // means the screen text is complete when it is searched.
        EXPECT_EQ(s.waitForExit(), 1) << s.dump();
        const std::string screen = s.screenText();
        const size_t error = screen.find("Error - No compatible video system...");
        EXPECT_NE(error, std::string::npos) << s.dump();
        // The reason must come after the error line. A missing reason gives npos, which is greater
        // than any position and would pass here, so the next check rules it out.
        EXPECT_GT(screen.find(c.why), error) << s.dump();
        EXPECT_NE(screen.find(c.why), std::string::npos) << s.dump();
    }
}

}  // namespace
