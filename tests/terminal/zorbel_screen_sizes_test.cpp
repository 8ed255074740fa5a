// zorbel in terminals of every size from 80x24 up: golden screens of the main screen, a
// prompt, the archive listing and sysop mode with the description box at five sizes; long
// names that stay apart; and resize storms (inside a prompt, during a copy) that end on the
// screen a fresh start at the last size draws.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "tests/terminal/harness.h"
#include "tests/terminal/host_tools.h"
#include "tests/terminal/zorbel_launch.h"

namespace {

constexpr const char* when = "1994-03-17 12:30:40";

std::string readWhole(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

std::string longName(int i) {
    char name[64];
    std::snprintf(name, sizeof name, "A_RATHER_LONG_FILE_NAME_%03d.zip", i);
    return name;
}

// C:\LONG: an archive, thirty long names and a FILES.BBS; a generic BBS whose one area it is.
testing::AssertionResult makeLongNames(term::Sandbox& box) {
    std::vector<term::TreeItem> items;
    const std::string zip =
        readWhole(std::string(ZORBEL_SHARED_FIXTURES) + "/archives/zip/softpanorama_sp11.zip");
    if (zip.empty()) return testing::AssertionFailure() << "no shared fixture ZIP";
    items.push_back(term::textFile("LONG/AAA.ZIP", zip, when));
    std::string list = "AAA.ZIP A shared fixture archive\r\n";
    for (int i = 0; i < 30; ++i) {
        items.push_back(term::file("LONG/" + longName(i), 1000 + i, when));
        list += longName(i) + " Long name number " + std::to_string(i) + "\r\n";
    }
    items.push_back(term::textFile("LONG/FILES.BBS", list, when));
    items.push_back(term::textFile("BBS/GENERIC.CTL", "C:\\LONG Long_names\r\n"));
    // The directory's date too: "." and ".." show it.
    items.push_back(term::dir("LONG", when));
    return term::makeTree(box.drive('C'), items);
}

term::ZorbelSetup longNamesSetup() {
    term::ZorbelSetup setup = term::genericBbsSetup();
    setup.defaults[2] = "C:\\LONG";
    setup.defaults[3] = "C:\\LONG";
    return setup;
}

// The screen as text, the figures that move from run to run (free space, memory) masked.
std::string masked(const term::Session& s) {
    static const std::regex figures("(DiskSpace:|Mem:)[ 0-9KMGT]*");
    return std::regex_replace(s.screenText(), figures, "$1#");
}

std::string goldenPath(const std::string& name) {
    return std::string(ZORBEL_GOLDEN_DIR) + "/" + name + ".txt";
}

// Compares with the stored screen; ZORBEL_UPDATE_GOLDEN=1 stores it instead.
testing::AssertionResult matchesGolden(const term::Session& s, const std::string& name) {
    const std::string shown = masked(s);
    if (std::getenv("ZORBEL_UPDATE_GOLDEN") != nullptr) {
        std::ofstream(goldenPath(name), std::ios::binary) << shown;
        return testing::AssertionSuccess();
    }
    const std::string golden = readWhole(goldenPath(name));
    if (golden == shown) return testing::AssertionSuccess();
    return testing::AssertionFailure()
           << name << " differs from " << goldenPath(name) << "\n--- shown\n"
           << shown << "--- golden\n"
           << golden;
}

// Waits until the screen matches the golden one (a screen arrives in pieces).
testing::AssertionResult showsGolden(term::Session& s, const std::string& name) {
    if (std::getenv("ZORBEL_UPDATE_GOLDEN") == nullptr) {
        const std::string golden = readWhole(goldenPath(name));
        if (s.waitUntil([&](const term::Session& t) { return masked(t) == golden; }, name))
            return testing::AssertionSuccess();
    }
    return matchesGolden(s, name);
}

struct Size {
    const char* name;
    int rows, cols;
};

void PrintTo(const Size& size, std::ostream* os) {
    *os << size.name;
}

class ScreenSizes : public testing::TestWithParam<Size> {};

TEST_P(ScreenSizes, MainPromptListingAndSysopScreensAreTheGoldenOnes) {
    if (!std::filesystem::is_directory(ZORBEL_SHARED_FIXTURES))
        GTEST_SKIP() << "no shared fixtures";
    const Size& size = GetParam();
    const std::string suffix = std::string("-") + size.name;
    term::Sandbox box;
    ASSERT_TRUE(makeLongNames(box));
    term::Options o = term::zorbelOptions(box, longNamesSetup());
    o.rows = size.rows;
    o.columns = size.cols;
    term::Session s;
    ASSERT_TRUE(s.start(o)) << s.error();
    ASSERT_TRUE(s.waitForText("Press any key to continue"));
    s.type(" ");
    ASSERT_TRUE(s.waitForText(size.rows - 2, "Enter command, F1 for help"));
    // On the first long name: cut in its column, whole in the status line where it is cut.
    for (int i = 0; i < 3; ++i) s.press(term::Key::Down);
    ASSERT_TRUE(
        s.waitUntil([](const term::Session& t) { return term::pcAttribute(t.cell(6, 1)) == 112; },
                    "the highlight on the first long name"));
    ASSERT_TRUE(showsGolden(s, "main" + suffix));

    s.type("p");
    ASSERT_TRUE(s.waitForText("Enter new path"));
    s.type("C:\\SOMEWHERE");
    ASSERT_TRUE(s.waitForText("==> C:\\SOMEWHERE"));
    ASSERT_TRUE(showsGolden(s, "prompt" + suffix));
    s.press(term::Key::Esc);
    ASSERT_TRUE(s.waitUntil(
        [](const term::Session& t) {
            return t.screenText().find("Enter new path") == std::string::npos;
        },
        "the prompt closed"));

    s.press(term::Key::Home);  // then AAA.ZIP
    s.press(term::Key::Down);
    s.press(term::Key::Down);
    ASSERT_TRUE(
        s.waitUntil([](const term::Session& t) { return term::pcAttribute(t.cell(5, 1)) == 112; },
                    "the highlight on the archive"));
    s.type("c");
    ASSERT_TRUE(s.waitForText(size.rows - 2, "<Enter> selects file"));
    for (int i = 0; i < 7; ++i) s.press(term::Key::Down);
    s.press(term::Key::Ins);
    ASSERT_TRUE(s.waitForText(size.rows - 3, "[Tagged:01]"));
    ASSERT_TRUE(showsGolden(s, "listing" + suffix));
    s.press(term::Key::Esc);
    ASSERT_TRUE(s.waitForText(size.rows - 2, "Enter command, F1 for help"));

    s.alt('s');
    ASSERT_TRUE(s.waitForText(0, "[ Sysop  Mode ]"));
    ASSERT_TRUE(s.waitForText(size.rows - 2, "Enter command, F1 for help"));
    for (int i = 0; i < 2; ++i) s.press(term::Key::Down);
    ASSERT_TRUE(s.waitForText("Long name number 1"));
    ASSERT_TRUE(showsGolden(s, "sysop" + suffix));
}

INSTANTIATE_TEST_SUITE_P(Sizes, ScreenSizes,
                         testing::Values(Size{"80x24", 24, 80}, Size{"80x25", 25, 80},
                                         Size{"100x30", 30, 100}, Size{"132x43", 43, 132},
                                         Size{"200x60", 60, 200}),
                         [](const testing::TestParamInfo<Size>& i) {
                             std::string n = std::string("At") + i.param.name;
                             return n;
                         });

// Sixty sizes between 80x24 and 200x60, with a few below 80x24 among them, then the last.
void resizeStorm(term::Session& s, int lastRows, int lastCols) {
    for (int i = 0; i < 60; ++i) {
        if (i % 15 == 7) {
            s.resize(20 + i % 4, 60 + i % 20);  // too small: one line, then back
            continue;
        }
        s.resize(24 + (i * 7) % 37, 80 + (i * 13) % 121);
    }
    s.resize(lastRows, lastCols);
}

testing::AssertionResult startLongNames(term::Sandbox& box, term::Session& s, int rows, int cols) {
    testing::AssertionResult made = makeLongNames(box);
    if (!made) return made;
    term::Options o = term::zorbelOptions(box, longNamesSetup());
    o.rows = rows;
    o.columns = cols;
    if (!s.start(o)) return testing::AssertionFailure() << s.error();
    if (auto shown = s.waitForText("Press any key to continue"); !shown) return shown;
    s.type(" ");
    return s.waitForText(rows - 2, "Enter command, F1 for help");
}

// The path prompt open on the first long name, "C:\SOMEWHERE" typed.
testing::AssertionResult openPrompt(term::Session& s) {
    for (int i = 0; i < 3; ++i) s.press(term::Key::Down);
    s.type("p");
    if (auto asked = s.waitForText("Enter new path"); !asked) return asked;
    s.type("C:\\SOMEWHERE");
    return s.waitForText("==> C:\\SOMEWHERE");
}

TEST(ResizeStorm, InsideAPromptEndsOnTheScreenOfAFreshStart) {
    if (!std::filesystem::is_directory(ZORBEL_SHARED_FIXTURES))
        GTEST_SKIP() << "no shared fixtures";
    std::string fresh;
    {
        term::Sandbox box;
        term::Session s;
        ASSERT_TRUE(startLongNames(box, s, 43, 132));
        ASSERT_TRUE(openPrompt(s));
        fresh = masked(s);
    }
    term::Sandbox box;
    term::Session s;
    ASSERT_TRUE(startLongNames(box, s, 25, 80));
    ASSERT_TRUE(openPrompt(s));
    resizeStorm(s, 43, 132);
    ASSERT_TRUE(s.waitUntil([&](const term::Session& t) { return masked(t) == fresh; },
                            "the screen of a fresh start at 132x43"))
        << fresh;
    // Typing goes on where it was, and Enter takes the whole text.
    s.type("\\X\r");
    ASSERT_TRUE(s.waitForText(41, "Path not found"));
}

TEST(ResizeStorm, DuringACopyEndsOnTheScreenOfAFreshStart) {
    const int64_t big = 160ll << 20;  // long enough to be copying while the sizes change
    term::ZorbelSetup setup;
    setup.defaults[2] = "C:\\SRC";
    setup.defaults[3] = "C:\\DST";
    term::Sandbox box;
    ASSERT_TRUE(term::makeTree(
        box.drive('C'), {term::file("SRC/BIG.DAT", big, when), term::file("DST/BIG.DAT", 3, when),
                         term::dir("SRC", when), term::dir("DST", when)}));
    term::Options o = term::zorbelOptions(box, setup);
    std::string stormed;
    {
        term::Session s;
        ASSERT_TRUE(s.start(o)) << s.error();
        ASSERT_TRUE(term::passOpeningBox(s));
        s.alt('c');
        ASSERT_TRUE(s.waitForText("Enter file mask ==> "));
        s.type("BIG.DAT\r");
        // The overwrite question holds the copy still, so one storm surely falls inside it;
        // the bytes then move at the kernel's speed, so the second may find the copy done.
        ASSERT_TRUE(s.waitForText("BIG.DAT exists: Overwrite, Skip, All, None, Newer only?"));
        resizeStorm(s, 43, 132);
        ASSERT_TRUE(s.waitForText(41, "BIG.DAT exists: Overwrite, Skip, All, None, Newer only?"));
        s.type("o");
        resizeStorm(s, 30, 100);
        // Copied, both windows read again, and the last size drawn to its corner.
        ASSERT_TRUE(s.waitUntil(
            [](const term::Session& t) {
                return t.rowText(2).find("[Entries:   3]", 50) != std::string::npos &&
                       t.rowText(28).find("Enter command, F1 for help") != std::string::npos &&
                       t.cp437At(29, 99) == 0xBE &&
                       t.screenText().find("Copy Files") == std::string::npos;
            },
            "the copy done at 100x30"));
        stormed = masked(s);
        s.alt('x');
        ASSERT_TRUE(s.waitForText(28, "Are you sure? (y/N)"));
        s.type("y");
        ASSERT_EQ(s.waitForExit(), 0);
    }
    o.rows = 30;
    o.columns = 100;
    term::Session fresh;
    ASSERT_TRUE(fresh.start(o)) << fresh.error();
    ASSERT_TRUE(fresh.waitForText("Press any key to continue"));
    fresh.type(" ");
    ASSERT_TRUE(fresh.waitUntil([&](const term::Session& t) { return masked(t) == stormed; },
                                "the screen the storm ended on"))
        << stormed;
}

// The header's last row is the dashes; the highlight is on the fourth member below it.
bool fourthMemberHighlighted(const term::Session& t) {
    for (int row = 0; row + 4 < 60; ++row)
        if (t.rowText(row).find("  --------        ------") != std::string::npos)
            return term::pcAttribute(t.cell(row + 4, 2)) == 112;
    return false;
}

// The archive listing of an archive whose name is longer than the header has room for at
// 80x25, the highlight moved: after a storm that ends at 132x43 the header shows the name whole
// and the page as a fresh start at 132x43 shows them; after one that ends at 80x24 it is cut
// with '~' as a fresh start there cuts it. The same once the member is chosen and the page stays
// under the next prompt.
TEST(ResizeStorm, InTheArchiveListingEndsOnTheScreenOfAFreshStart) {
    if (!std::filesystem::is_directory(ZORBEL_SHARED_FIXTURES))
        GTEST_SKIP() << "no shared fixtures";
    const std::string name = "A_RATHER_LONG_ARCHIVE_NAME_THAT_THE_HEADER_CUTS_AT_80.ZIP";
    const std::string zip =
        readWhole(std::string(ZORBEL_SHARED_FIXTURES) + "/archives/zip/softpanorama_sp11.zip");
    ASSERT_FALSE(zip.empty());
    term::ZorbelSetup setup;
    setup.defaults[2] = "C:\\ARC";
    setup.defaults[3] = "C:\\ARC";
    const auto listing = [&](term::Sandbox& box, term::Session& s, int rows, int cols,
                             bool chosen) -> testing::AssertionResult {
        if (auto made = term::makeTree(
                box.drive('C'), {term::textFile("ARC/" + name, zip, when), term::dir("ARC", when)});
            !made)
            return made;
        term::Options o = term::zorbelOptions(box, setup);
        o.rows = rows;
        o.columns = cols;
        if (!s.start(o)) return testing::AssertionFailure() << s.error();
        if (auto opening = s.waitForText("Press any key to continue"); !opening) return opening;
        s.type(" ");
        if (auto main = s.waitForText(rows - 2, "Enter command, F1 for help"); !main) return main;
        s.press(term::Key::Down);
        s.press(term::Key::Down);
        s.type("c");
        if (auto listed = s.waitForText(rows - 2, "<Enter> selects file"); !listed) return listed;
        for (int i = 0; i < 3; ++i) s.press(term::Key::Down);
        if (auto moved = s.waitUntil(fourthMemberHighlighted, "the fourth member highlighted");
            !moved || !chosen)
            return moved;
        // Chosen: the page stays, highlight and all, under the command prompt that comes next.
        s.type("\r");
        if (auto next = s.waitForText(rows - 2, "Enter command, F1 for help"); !next) return next;
        return s.waitUntil(fourthMemberHighlighted, "the chosen member still highlighted");
    };
    struct Case {
        int rows, cols;
        bool whole;   // the name shows whole in the header
        bool chosen;  // Enter chose the member, and the next prompt waits
    };
    for (const Case c : {Case{43, 132, true, false}, Case{24, 80, false, false},
                         Case{43, 132, true, true}, Case{24, 80, false, true}}) {
        SCOPED_TRACE(testing::Message() << c.cols << "x" << c.rows << (c.chosen ? " chosen" : ""));
        std::string fresh;
        {
            term::Sandbox box;
            term::Session s;
            ASSERT_TRUE(listing(box, s, c.rows, c.cols, c.chosen));
            fresh = masked(s);
        }
        EXPECT_EQ(fresh.find("Filename: " + name) != std::string::npos, c.whole) << fresh;
        term::Sandbox box;
        term::Session s;
        ASSERT_TRUE(listing(box, s, 25, 80, c.chosen));
        resizeStorm(s, c.rows, c.cols);
        ASSERT_TRUE(s.waitUntil([&](const term::Session& t) { return masked(t) == fresh; },
                                "the screen of a fresh start"))
            << fresh;
    }
}

// Member names longer than twelve cells widen the listing's name column where the screen has
// room; the header's titles move with the figures under them, at a fresh start and after a
// resize.
TEST(ListingColumns, TitlesStayOverTheirFiguresBesideLongNames) {
    struct Case {
        int rows, cols;
        int resizeTo;  // columns at 43 rows after the listing is shown; 0 for none
    };
    for (const Case c : {Case{25, 80, 0}, Case{43, 132, 0}, Case{25, 80, 132}}) {
        SCOPED_TRACE(testing::Message() << c.cols << "x" << c.rows << " to " << c.resizeTo);
        term::Sandbox box;
        const std::string arc = box.drive('C') + "/ARC";
        ASSERT_TRUE(term::makeTree(box.drive('C'),
                                   {term::textFile("ARC/A_LONG_MEMBER_NAME_OF_THIRTY.TXT", "hi"),
                                    term::textFile("ARC/B.TXT", "hello")}));
        ASSERT_TRUE(term::makeWith(
            {"zip", "-q", "LONG.ZIP", "A_LONG_MEMBER_NAME_OF_THIRTY.TXT", "B.TXT"}, arc));
        std::filesystem::remove(arc + "/A_LONG_MEMBER_NAME_OF_THIRTY.TXT");
        std::filesystem::remove(arc + "/B.TXT");
        term::ZorbelSetup setup;
        setup.defaults[2] = "C:\\ARC";
        setup.defaults[3] = "C:\\ARC";
        term::Options o = term::zorbelOptions(box, setup);
        o.rows = c.rows;
        o.columns = c.cols;
        term::Session s;
        ASSERT_TRUE(s.start(o)) << s.error();
        ASSERT_TRUE(s.waitForText("Press any key to continue"));
        s.type(" ");
        ASSERT_TRUE(s.waitForText(c.rows - 2, "Enter command, F1 for help"));
        s.press(term::Key::Down);
        s.press(term::Key::Down);
        s.type("c");
        ASSERT_TRUE(s.waitForText(c.rows - 2, "<Enter> selects file"));
        int rows = c.rows;
        if (c.resizeTo != 0) {
            s.resize(43, c.resizeTo);
            rows = 43;
            ASSERT_TRUE(s.waitForText(rows - 2, "<Enter> selects file"));
        }
        const bool wide = (c.resizeTo != 0 ? c.resizeTo : c.cols) > 80;
        // The header row of titles, and the row of B.TXT: N-Size ends where its size does.
        ASSERT_TRUE(s.waitUntil(
            [&](const term::Session& t) {
                int titles = -1, member = -1;
                for (int row = 0; row < rows; ++row) {
                    const std::string text = t.cp437Row(row);
                    if (text.find("N-Size") != std::string::npos) titles = row;
                    if (text.find(" B.TXT ") != std::string::npos) member = row;
                }
                if (titles < 0 || member < 0) return false;
                const std::string head = t.cp437Row(titles), line = t.cp437Row(member);
                const size_t end = head.find("N-Size") + 5;
                const bool named = line.find(wide ? "A_LONG_MEMBER_NAME_OF_THIRTY.TXT"
                                                  : "A_LONG_MEMB~") != std::string::npos ||
                                   t.screenText().find(wide ? "A_LONG_MEMBER_NAME_OF_THIRTY.TXT"
                                                            : "A_LONG_MEMB~") != std::string::npos;
                return named && end < line.size() && line[end] == '5' && line[end + 1] == ' ' &&
                       line[end - 1] == ' ';
            },
            "the titles over their figures"));
    }
}

}  // namespace
