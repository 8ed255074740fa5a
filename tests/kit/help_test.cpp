// The help file (as helpc writes it and as hand-made files have it), the category operations
// and the help window on the headless kit.
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <numeric>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/dos/dos.h"
#include "platform/kit/headless.h"
#include "platform/kit/help.h"
#include "platform/kit/help_file.h"
#include "platform/kit/keys.h"
#include "platform/kit/screen.h"
#include "platform/kit/window.h"
#include "tests/support/drive_sandbox.h"
#include "tools/help_compiler.h"

namespace {

using kit::HelpFile;
using kit::HelpIndexRecord;
using kit::HelpPage;

// A hand-made help file: the index line, one record per topic, the end record (unless left
// out) and the texts, each placed where its record says.
struct Topic {
    // Written as 16 bits, so a larger number would lose its upper part.
    int category;
    // Stored in 30 bytes filled up with zeros; a longer name is cut there.
    std::string name;
    std::string text;  // raw bytes, lines ending in CR LF
};

// Lowest byte first, whatever the byte order of the machine running the test: 300 in two bytes
// becomes 2C 01.
std::string littleEndian(uint32_t value, int bytes) {
    std::string out;
    for (int i = 0; i < bytes; ++i) out += static_cast<char>((value >> (8 * i)) & 0xFF);
    return out;
}

std::string makeHelpFile(const std::vector<Topic>& topics, const std::string& indexLine = "*I\r\n",
                         bool endRecord = true) {
    // Texts start behind the whole index, so the end record has to be counted when there is one. A
    // record takes 2 bytes of number, 30 of name and 4 of offset, 36 together. One topic behind
    // "*I\r\n" therefore has its text at 4 + 2 * 36 = 76.
    size_t offset = indexLine.size() + (topics.size() + (endRecord ? 1 : 0)) * 36;
    std::string index, texts;
    for (const Topic& t : topics) {
        std::string name = t.name;
        name.resize(30, '\0');
        // The offset is taken before this topic's text is appended, so it names the text's first
        // byte, counted from the start of the file.
        index += littleEndian(static_cast<uint16_t>(t.category), 2) + name +
                 littleEndian(static_cast<uint32_t>(offset + texts.size()), 4);
        texts += t.text;
    }
    // The end record has number 0, an empty name and an offset with all bits set.
    if (endRecord) index += std::string(32, '\0') + littleEndian(0xFFFFFFFFu, 4);
    return indexLine + index + texts;
}

// A temporary directory mapped as drive C.
class HelpDrive : public test_support::DriveSandbox {
  protected:
    // Writes the bytes as ZORBEL.HLP and returns its DOS path.
    std::string putHelpFile(const std::string& bytes) {
        // Binary mode keeps CR LF and the index bytes as they are. Opening truncates, so a second
        // call in a test replaces the file, and the stream is closed on return, before the caller
        // opens the path.
        std::ofstream out(root / "ZORBEL.HLP", std::ios::binary);
        out << bytes;
        return "C:\\ZORBEL.HLP";
    }
};

// --- The compiler's output read back --------------------------------------------------------

using CompiledFile = HelpDrive;

// Takes one source through the compiler and back through each way of reading: the whole index, a
// search by number, a search by name, raw lines and finished pages. The category numbers include
// 300, which needs both bytes, and the highest one allowed, 32767.
TEST_F(CompiledFile, IndexTextsPagesAndLinksReadBack) {
    const std::string source =
        "@rem a comment line\n"
        "@topic 1 Main keys\n"
        "Press ^Tab^ or ^tagging^ now\n"
        "Two ^^ show one ^^^Tab^\n"
        "*P\n"
        "second page\n"
        "\n"
        "\n"
        "@topic 300 Tab\n"
        "@@ at the start\n"
        "*p\n"
        "last\n"
        "@topic 32767 Tagging\n"
        "tags\n";
    std::string bytes;
    std::vector<std::string> errors;
    // The text behind << is evaluated on failure alone, so front() is not called on the empty list
    // of a good compile.
    ASSERT_TRUE(helpc::compileHelp(source, "t.txt", bytes, errors)) << errors.front();
    HelpFile file;
    ASSERT_TRUE(file.open(putHelpFile(bytes)));

    std::vector<HelpIndexRecord> records;
    ASSERT_TRUE(file.readIndex(records));
    ASSERT_EQ(records.size(), 3u);
    const std::vector<std::pair<int, std::string>> expected = {
        {1, "Main keys"}, {300, "Tab"}, {32767, "Tagging"}};
    // Raw lines still carry the link carets, which readPage takes out later. The doubled @ is
    // already a single one here, so the compiler resolves that escape.
    const std::vector<std::string> firstLines = {"Press ^Tab^ or ^tagging^ now", "@ at the start",
                                                 "tags"};
    for (size_t i = 0; i < records.size(); ++i) {
        EXPECT_EQ(records[i].category, expected[i].first);
        EXPECT_EQ(records[i].name, expected[i].second);
        // Each offset points at the first line of its text.
        ASSERT_TRUE(file.seek(records[i].textOffset));
        std::string line;
        ASSERT_TRUE(file.readLine(line));
        EXPECT_EQ(line, firstLines[i]);
    }

    uint32_t offset = 0;
    ASSERT_TRUE(file.findCategory(1, offset));
    HelpPage page;
    // Pages count from 0. Link columns refer to the line as shown, without carets: "Press " puts
    // Tab at 6, and "Press Tab or " puts tagging at 13. In "^^^Tab^" the first two carets give one
    // shown caret, at 15, and the third opens the link at 16.
    ASSERT_TRUE(file.readPage(offset, 0, page));
    EXPECT_TRUE(page.morePages);
    ASSERT_EQ(page.lines.size(), 2u);
    EXPECT_EQ(page.lines[0], "Press Tab or tagging now");
    EXPECT_EQ(page.lines[1], "Two ^ show one ^Tab");
    ASSERT_EQ(page.links.size(), 3u);
    EXPECT_EQ(page.links[0].text, "Tab");
    EXPECT_EQ(page.links[0].line, 0);
    EXPECT_EQ(page.links[0].column, 6);
    EXPECT_EQ(page.links[1].text, "tagging");
    EXPECT_EQ(page.links[1].column, 13);
    EXPECT_EQ(page.links[2].line, 1);
    EXPECT_EQ(page.links[2].column, 16);

    // Blank lines at the end of a text are dropped; "*E" ends it before the next text.
    ASSERT_TRUE(file.readPage(offset, 1, page));
    EXPECT_FALSE(page.morePages);
    EXPECT_EQ(page.lines, std::vector<std::string>{"second page"});
    EXPECT_FALSE(file.readPage(offset, 2, page));

    // Names are matched without regard to case: the topic is called Tagging.
    ASSERT_TRUE(file.findCategoryNamed("TAGGING", offset));
    ASSERT_TRUE(file.readPage(offset, 0, page));
    EXPECT_EQ(page.lines, std::vector<std::string>{"tags"});
    EXPECT_FALSE(page.morePages);
}

// Each limit is tried one past its edge, and several on the edge as well. Lines hold at most 79
// raw and 62 shown characters, pages at most 17 lines, names at most 29 characters. A link may
// name a topic that comes later in the source, so links can be judged only once all topics are
// known.
TEST(HelpCompiler, RefusesWhatTheHelpWindowCannotShow) {
    const std::string longLine(80, 'x');
    const std::string wideLine(63, 'x');
    std::string eighteenLines;
    // Each line takes five bytes, so substr(5) below removes exactly one and leaves the 17 that
    // fit.
    for (int i = 0; i < 18; ++i) eighteenLines += "line\n";
    struct Case {
        std::string source;
        // Part of an expected message; empty means that the source has to compile. Messages that
        // begin with a number check the source line as well: the page that is too long is reported
        // at its first line.
        std::string fault;
    };
    const std::vector<Case> cases = {
        {"@topic 1 A\n" + longLine + "\n", "2: error: line longer than 79"},
        {"@topic 1 A\n" + wideLine + "\n", "2: error: line shows more than 62"},
        // Carets take no room: 62 shown characters fit.
        {"@topic 1 A\n^A^" + std::string(61, 'x') + "\n", ""},
        {"@topic 1 A\n" + eighteenLines, "2: error: page has 18 lines, at most 17 fit"},
        {"@topic 1 A\n" + eighteenLines.substr(5) + "*P\nmore\n", ""},
        {"@topic 1 A\nsee ^B^\n", "2: error: link to unknown category \"B\""},
        {"@topic 1 A\nsee ^b^\n@topic 2 B\nb\n", ""},
        {"@topic 1 A\nsee ^B\n", "2: error: link without its closing caret"},
        {"@topic 1 A\na\n@topic 1 B\nb\n", "3: error: category 1 already defined"},
        {"@topic 1 Same\na\n@topic 2 SAME\nb\n", "category name \"SAME\" already defined"},
        {"@topic 0 A\na\n", "number must be 1 to 32767"},
        {"@topic 32768 A\na\n", "number must be 1 to 32767"},
        {"@topic 1 " + std::string(30, 'n') + "\na\n", "name must be 1 to 29"},
        {"@topic 1 A^B\na\n", "name must be 1 to 29"},
        {"@topic A\na\n", "expected @topic <number> <name>"},
        {"@topic 1 A\n*Please note\n", "2: error: a text line may not begin with *P"},
        {"@topic 1 A\n*End\n", "2: error: a text line may not begin with *E"},
        {"@topic 1 A\n*P\n", "category 1 has an empty page"},
        {"text first\n@topic 1 A\na\n", "1: error: text before the first @topic"},
        {"@topic 1 A\na\tb\n", "2: error: only printable ASCII"},
        {"@topic 1 A\n@include x\n", "2: error: unknown directive"},
    };
    for (const Case& c : cases) {
        std::string bytes;
        std::vector<std::string> errors;
        bool ok = helpc::compileHelp(c.source, "t.txt", bytes, errors);
        if (c.fault.empty()) {
            EXPECT_TRUE(ok) << c.source << (errors.empty() ? "" : errors.front());
            continue;
        }
        EXPECT_FALSE(ok) << c.source;
        bool found = false;
        // One source may give several errors, so the expected one may stand anywhere in the list.
        for (const std::string& e : errors) found = found || e.find(c.fault) != std::string::npos;
        EXPECT_TRUE(found) << c.source << " gave " << (errors.empty() ? "nothing" : errors[0]);
        // Every fault reads as a compiler's error does: where, then "error:".
        for (const std::string& e : errors)
            EXPECT_TRUE(e.rfind("t.txt:", 0) == 0 && e.find(": error: ") != std::string::npos) << e;
    }
}

#ifdef ZORBEL_HELP_FILE
// Reads the built help file itself and asks that each listed category has a first page with text.
// A category newly used by the program has to be added to the list by hand, or this test will not
// look for it.
TEST(ShippedHelpFile, HoldsEveryCategoryTheProgramAsksFor) {
    std::filesystem::path built = ZORBEL_HELP_FILE;
    std::string error;
    // HelpFile takes a DOS path, so the directory of the built file is mapped as drive C before
    // the file is opened.
    ASSERT_TRUE(dos::initDrivesFrom("C=" + built.parent_path().string(),
                                    built.parent_path().string(), error))
        << error;
    HelpFile file;
    ASSERT_TRUE(file.open("C:\\ZORBEL.HLP")) << built;
    std::vector<int> wanted = {1, 201, 301, 302, 303, 304, 305, 306, 307, 308, 309, 310};
    for (int field = 101; field <= 111; ++field) wanted.push_back(field);
    for (int category : wanted) {
        uint32_t offset = 0;
        HelpPage page;
        ASSERT_TRUE(file.findCategory(category, offset)) << category;
        ASSERT_TRUE(file.readPage(offset, 0, page)) << category;
        EXPECT_FALSE(page.lines.empty()) << category;
    }
}
#endif

// --- Reading hand-made files ------------------------------------------------------------------

using HandMadeFile = HelpDrive;

// A line of 85 characters comes back as 79 and 6. One of exactly 79 must take its line end along,
// or an empty line would follow it; that is tried with CR LF and with LF. The last line counts
// although nothing ends it.
TEST_F(HandMadeFile, LinesAreCutAt79CharactersAndEndInCrLfOrLf) {
    const std::string long85 = std::string(79, 'a') + "bbbbbb";
    const std::string exact79 = std::string(79, 'c');
    HelpFile file;
    ASSERT_TRUE(
        file.open(putHelpFile(long85 + "\r\n" + exact79 + "\r\n" + exact79 + "\nlf only\nlast")));
    std::vector<std::string> lines;
    for (std::string line; file.readLine(line);) lines.push_back(line);
    EXPECT_EQ(lines, (std::vector<std::string>{std::string(79, 'a'), "bbbbbb", exact79, exact79,
                                               "lf only", "last"}));
}

TEST_F(HandMadeFile, IndexLineAndRecords) {
    struct Case {
        const char* name;
        std::string bytes;
        // The category to look for: 7 is the one in the files, 8 is missing.
        int number;
        bool indexRead;
        bool found;
    };
    const std::vector<Topic> one = {{7, "Seven", "seven\r\n*E\r\n"}};
    const std::vector<Topic> twice = {{7, "First", "first\r\n"}, {7, "Second", "second\r\n"}};
    // The index line with 90 dashes is 92 characters long. Its rest has to be skipped before the
    // records are read, or they would start in the middle of the dashes. Without an end record the
    // single record ends at byte 40, which is also the end of the file and the offset of its empty
    // text.
    const std::vector<Case> cases = {
        {"lower-case *i", makeHelpFile(one, "*i anything\r\n"), 7, true, true},
        {"no *I", makeHelpFile(one, "XI\r\n"), 7, false, false},
        {"index line past 79 characters", makeHelpFile(one, "*I" + std::string(90, '-') + "\r\n"),
         7, true, true},
        {"unknown number", makeHelpFile(one), 8, true, false},
        {"index ended by the end of the file", makeHelpFile({{7, "Seven", ""}}, "*I\r\n", false), 7,
         true, true},
        {"empty file", "", 7, false, false},
    };
    for (const Case& c : cases) {
        HelpFile file;
        ASSERT_TRUE(file.open(putHelpFile(c.bytes))) << c.name;
        std::vector<HelpIndexRecord> records;
        // Both calls run on one open file, so findCategory has to find its way back to the index
        // after readIndex has moved on.
        EXPECT_EQ(file.readIndex(records), c.indexRead) << c.name;
        uint32_t offset = 0;
        EXPECT_EQ(file.findCategory(c.number, offset), c.found) << c.name;
    }

    // The first record of a number wins; a record after the end record is not read.
    HelpFile file;
    ASSERT_TRUE(file.open(putHelpFile(makeHelpFile(twice))));
    uint32_t offset = 0;
    HelpPage page;
    ASSERT_TRUE(file.findCategory(7, offset));
    ASSERT_TRUE(file.readPage(offset, 0, page));
    EXPECT_EQ(page.lines.front(), "first");
    // An index without topics is the index line and the end record, 40 bytes. The record for 9
    // behind it is well formed, so only the end record can keep it from being found.
    std::string afterEnd =
        makeHelpFile({}) + littleEndian(9, 2) + std::string(30, '\0') + littleEndian(0, 4);
    ASSERT_TRUE(file.open(putHelpFile(afterEnd)));
    EXPECT_FALSE(file.findCategory(9, offset));
}

// --- Categories -------------------------------------------------------------------------------

class HelpCategories : public ::testing::Test {
  protected:
    // Help starts after the kit. The path is given in lower case on purpose: one test expects it
    // back in upper case.
    void SetUp() override {
        kit::headless::start();
        kit::startHelp("c:\\zorbel.hlp", kit::keyF1, {});
    }
};

// A push saves the current category and leaves it current. With a depth of 20 the stack holds 1
// and 100 to 118 while 119 is current, so the first pop gives 118 and the twentieth gives 1. The
// refused push must leave the stack alone, or these numbers would be off by one.
TEST_F(HelpCategories, StackOfTwentyAndPopOnEmpty) {
    kit::setHelpCategory(1);
    for (int i = 0; i < kit::helpStackDepth; ++i) {
        ASSERT_TRUE(kit::pushHelpCategory());
        kit::setHelpCategory(100 + i);
    }
    EXPECT_FALSE(kit::pushHelpCategory());
    for (int i = kit::helpStackDepth - 1; i >= 1; --i) {
        kit::popHelpCategory();
        EXPECT_EQ(kit::helpCategory(), 100 + i - 1);
    }
    kit::popHelpCategory();
    EXPECT_EQ(kit::helpCategory(), 1);
    kit::popHelpCategory();  // empty: nothing changes
    EXPECT_EQ(kit::helpCategory(), 1);

    // Puts 1 on the stack so that the pop after clearing shows that the stack was emptied too: it
    // would bring 1 back otherwise.
    kit::pushHelpCategory();
    kit::clearHelpCategories();
    EXPECT_EQ(kit::helpCategory(), 0);
    kit::popHelpCategory();
    EXPECT_EQ(kit::helpCategory(), 0);
    EXPECT_EQ(kit::helpFilePath(), "C:\\ZORBEL.HLP");
}

// A category set while a window is active comes back whenever that window becomes active again, by
// activateWindow or because the one above it closed. Opening a window keeps the current category,
// so the prompt shows 1 until 301 is set.
TEST_F(HelpCategories, RecordedWithTheActiveWindow) {
    int lists = kit::openWindow(3, 1, 10, 38, kit::boxNone, 14, 14);
    kit::setHelpCategory(1);
    int prompt = kit::openWindow(18, 2, 20, 78, kit::boxDouble, 4, 14);
    EXPECT_EQ(kit::helpCategory(), 1);  // a new window records none
    kit::setHelpCategory(301);
    kit::activateWindow(lists);
    EXPECT_EQ(kit::helpCategory(), 1);
    kit::activateWindow(prompt);
    EXPECT_EQ(kit::helpCategory(), 301);
    int status = kit::openWindow(23, 10, 23, 78, kit::boxNone, 14, 14);
    kit::closeWindow(status);  // back to the prompt window
    EXPECT_EQ(kit::helpCategory(), 301);
    kit::closeWindow(prompt);
    EXPECT_EQ(kit::helpCategory(), 1);
}

TEST(HelpNotStarted, CategoryOperationsDoNothingAndF1IsAKey) {
    kit::headless::start();
    // Help is state of the whole process, and an earlier test may have left it running.
    kit::stopHelp();
    kit::setHelpCategory(5);
    EXPECT_EQ(kit::helpCategory(), 0);
    EXPECT_FALSE(kit::pushHelpCategory());
    kit::headless::typeKeys({kit::keyF1});
    EXPECT_EQ(kit::readKey(), kit::keyF1);
}

// --- The help window --------------------------------------------------------------------------

// What the help window's inside and its bottom border show while the kit waits for a key.
struct Snapshot {
    // Index 0 is screen row 4, the first one inside the frame.
    std::vector<std::string> rows;  // the 17 inside rows, right-trimmed
    std::string indicator;          // the 9 cells of the page indicator
    std::string topBorder;
    // Two hex digits for each of the 62 cells, 124 characters.
    std::string firstRowAttributes;
};

std::string rightTrimmed(std::string s) {
    while (!s.empty() && s.back() == ' ') s.pop_back();
    return s;
}

// The positions fit the help window as it stands on the screen that start() gives: frame rows 3
// and 21, inside columns 9 to 70. The resize test works at other sizes and therefore reads the
// screen by its own callback.
Snapshot snap() {
    Snapshot s;
    for (int row = 4; row <= 20; ++row) {
        s.rows.push_back(rightTrimmed(kit::headless::screenText(row, 9, row, 70)));
    }
    s.indicator = kit::headless::screenText(21, 60, 21, 68);
    s.topBorder = kit::headless::rowText(3);
    s.firstRowAttributes = kit::headless::rowAttributes(4, 9, 62);
    return s;
}

class HelpWindow : public HelpDrive {
  protected:
    void SetUp() override {
        // Makes the directory behind drive C, which putHelpFile writes to.
        HelpDrive::SetUp();
        kit::headless::start();
        // Runs before each key is taken, so entry n shows the window after n keys have been
        // handled in it.
        kit::headless::onKeyWait([this] { snaps.push_back(snap()); });
    }

    // Starts help on the file (none when empty), presses F1 and the keys and then 'z', which
    // the program's own read should get back; keeps a snapshot at each key wait.
    void pressF1(const std::string& file, std::vector<int> keys) {
        // An empty text leaves the drive as it is and does not remove a file from an earlier call.
        if (!file.empty()) putHelpFile(file);
        // Snapshots count from the first wait inside the help window.
        kit::startHelp("C:\\ZORBEL.HLP", kit::keyF1, {}, [this] {
            ++opened;
            snaps.clear();
        });
        // F1 goes in front and z behind the keys. If help takes one key too few or too many, the
        // read after it does not return z.
        keys.insert(keys.begin(), kit::keyF1);
        keys.push_back(kit::charKey('z'));
        kit::headless::typeKeys(keys);
        snaps.clear();
    }

    std::vector<Snapshot> snaps;
    int opened = 0;
};

// What the indicator cells show for a text of one page: plain border.
const std::string kBorder = "─────────";

// Two pages read "page 1", "*P", "page 2", "*E": the separator stands between pages and not in
// front of the first.
std::string pages(int count) {
    std::string text;
    for (int p = 1; p <= count; ++p) {
        if (p > 1) text += "*P\r\n";
        text += "page " + std::to_string(p) + "\r\n";
    }
    return text + "*E\r\n";
}

// Each case opens help once, and its expectations pick out single waits. With three pages, PgUp on
// the first and PgDn on the last change nothing, so waits 0 and 1 show page 1, and waits 3 and 4
// show page 3.
TEST_F(HelpWindow, FailureTextsPagesAndLinks) {
    struct Expect {
        size_t wait;  // which key wait
        int row;      // inside row, or -1 for the page indicator
        std::string text;
    };
    struct Case {
        const char* name;
        std::string file;  // empty: no file
        int category;
        // Help falls back on the pushed category when the current one is 0, so case two shows
        // topic 5.
        int pushed;  // pushed before the category is cleared, 0 = none
        std::vector<int> keys;
        std::vector<Expect> expect;
    };
    const std::string link = "see ^OTHER topic^ and ^Nowhere^\r\n*E\r\n";
    const std::string other = "the other text\r\n*E\r\n";
    // Cut twice: reading splits the 85 characters into 79 and 6, then the window breaks the 79 at
    // its width of 62. The rows hold 62 a, then 8 a with 9 b, then the 6 b that were a line of
    // their own.
    const std::string longLine = std::string(70, 'a') + std::string(15, 'b') + "\r\n*E\r\n";
    const std::vector<Case> cases = {
        {"no category",
         makeHelpFile({{1, "One", pages(1)}}),
         0,
         0,
         {' '},
         {{0, 0, "No help category defined."}, {0, 1, "Press a key to continue."}}},
        {"pushed category stands in",
         makeHelpFile({{5, "Five", pages(1)}}),
         0,
         5,
         {kit::keyEsc},
         {{0, 0, "page 1"}}},
        {"missing file",
         "",
         1,
         0,
         {' '},
         {{0, 0, "Help file not found:  C:\\ZORBEL.HLP"}, {0, 1, "Press a key to continue."}}},
        {"file without *I",
         makeHelpFile({{7, "Seven", pages(1)}}, "XI\r\n"),
         7,
         0,
         {' '},
         {{0, 0, "Help category not found:  7"}, {0, 1, "Press a key to continue."}}},
        {"unknown number",
         makeHelpFile({{7, "Seven", pages(1)}}),
         303,
         0,
         {' '},
         {{0, 0, "Help category not found:  303"}}},
        {"single page: no indicator, PgUp and PgDn do nothing",
         makeHelpFile({{7, "Seven", pages(1)}}),
         7,
         0,
         {kit::keyPgDn, kit::keyPgUp, kit::keyEsc},
         {{0, 0, "page 1"}, {0, -1, kBorder}, {2, 0, "page 1"}}},
        {"three pages",
         makeHelpFile({{7, "Seven", pages(3)}}),
         7,
         0,
         {kit::keyPgUp, kit::keyPgDn, kit::keyPgDn, kit::keyPgDn, kit::keyPgUp, kit::keyEsc},
         {{0, 0, "page 1"},
          {0, -1, "─────PgDn"},
          {1, 0, "page 1"},
          {2, 0, "page 2"},
          {2, -1, "PgUp/PgDn"},
          {3, 0, "page 3"},
          {3, -1, "PgUp─────"},
          {4, 0, "page 3"},
          {5, 0, "page 2"}}},
        {"link differing only in case",
         makeHelpFile({{7, "Seven", link}, {8, "Other Topic", other}}),
         7,
         0,
         {kit::keyEnter, kit::keyEsc},
         {{0, 0, "see OTHER topic and Nowhere"}, {1, 0, "the other text"}}},
        {"missing link target returns to the text",
         makeHelpFile({{8, "Other Topic", other}, {7, "Seven", link}}),
         7,
         0,
         {kit::keyEnd, kit::keyEnter, ' ', kit::keyEsc},
         {{2, 0, "Help category not found:  Nowhere"},
          {2, 1, "Press a key to continue."},
          {3, 0, "see OTHER topic and Nowhere"}}},
        {"a followed link pages from its own start",
         makeHelpFile({{7, "Seven", "^Many^\r\n*P\r\nseven 2\r\n"}, {9, "Many", pages(2)}}),
         7,
         0,
         {kit::keyEnter, kit::keyPgDn, kit::keyEsc},
         {{0, -1, "─────PgDn"}, {1, 0, "page 1"}, {2, 0, "page 2"}}},
        {"line longer than 79 characters",
         makeHelpFile({{7, "Seven", longLine}}),
         7,
         0,
         {kit::keyEsc},
         {{0, 0, std::string(62, 'a')},
          {0, 1, std::string(8, 'a') + std::string(9, 'b')},
          {0, 2, std::string(6, 'b')}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The case without a file would otherwise find the one written by the case before it.
        std::filesystem::remove(root / "ZORBEL.HLP");
        kit::headless::start();
        kit::headless::onKeyWait([this] { snaps.push_back(snap()); });
        // Has to come before the categories are set, since it starts help and they have no effect
        // until then.
        pressF1(c.file, c.keys);
        if (c.pushed) {
            kit::setHelpCategory(c.pushed);
            kit::pushHelpCategory();
        }
        kit::setHelpCategory(c.category);
        // The program makes a single read: F1 and the keys for help are used up inside it, and z
        // is the first key it gets to see.
        EXPECT_EQ(kit::readKey(), kit::charKey('z'));
        EXPECT_EQ(kit::helpCategory(), c.category);
        for (const Expect& e : c.expect) {
            // Guards the index on the next line: a window that closed too early leaves fewer
            // snapshots.
            ASSERT_LT(e.wait, snaps.size());
            const Snapshot& s = snaps[e.wait];
            EXPECT_NE(s.topBorder.find("[ Help ]"), std::string::npos);
            EXPECT_EQ(e.row < 0 ? s.indicator : s.rows[e.row], e.text) << "wait " << e.wait;
        }
    }
}

// Cell attributes of the first row from a pattern: b bar, l link, t text, f frame (the
// window's own attribute, in which it was cleared).
std::string attributes(const std::string& pattern) {
    // Two digits per cell, as in the snapshots, so the strings can be compared directly.
    std::string out;
    for (char c : pattern) out += c == 'b' ? "71" : c == 'l' ? "0F" : c == 't' ? "0E" : "04";
    return out;
}

// The row is "Alpha ^ Beta apple", and the bar starts on Alpha. A letter jumps to the next link
// beginning with it, so a goes from Alpha to apple; Right goes round from the last link to the
// first. End, Left, Home and B then lead to apple, Beta, Alpha and Beta. The caret between the
// links is plain text and is passed over.
TEST_F(HelpWindow, LinksFormABarMenu) {
    pressF1(makeHelpFile({{7, "Seven", "^Alpha^ ^^ ^Beta^ ^apple^\r\n*E\r\n"}}),
            {kit::charKey('a'), kit::keyRight, kit::keyEnd, kit::keyLeft, kit::keyHome,
             kit::charKey('B'), kit::keyEsc});
    kit::setHelpCategory(7);
    kit::readKey();
    ASSERT_GE(snaps.size(), 7u);
    EXPECT_EQ(snaps[0].rows[0], "Alpha ^ Beta apple");
    const std::vector<std::string> expected = {
        "bbbbbtttlllltlllll", "llllltttlllltbbbbb", "bbbbbtttlllltlllll", "llllltttlllltbbbbb",
        "llllltttbbbbtlllll", "bbbbbtttlllltlllll", "llllltttbbbbtlllll"};
    for (size_t i = 0; i < expected.size(); ++i) {
        // Cells behind the 18 of the text keep the frame attribute, up to the full 62.
        std::string rest(62 - expected[i].size(), 'f');
        EXPECT_EQ(snaps[i].firstRowAttributes, attributes(expected[i] + rest)) << "wait " << i;
    }
}

TEST_F(HelpWindow, MouseClickFollowsTheLinkUnderItAndRightButtonCloses) {
    putHelpFile(makeHelpFile({{7, "Seven", "^One^ ^Two^\r\n*E\r\n"},
                              {8, "One", "one text\r\n*E\r\n"},
                              {9, "Two", "two text\r\n*E\r\n"}}));
    // Started here and not by pressF1, because the mouse events have to stand between F1 and z in
    // the queue.
    kit::startHelp("C:\\ZORBEL.HLP", kit::keyF1, {}, [this] { snaps.clear(); });
    kit::setHelpCategory(7);
    kit::MouseEvent left;
    left.row = 4;  // the first row inside the window, on "Two"
    // In "One Two" the second link covers columns 4 to 6, so 5 is its middle letter. The bar is
    // still on One, which shows that the click decides and not the bar.
    left.col = 9 + 5;
    left.button = 1;
    left.pressed = true;
    kit::MouseEvent right = left;
    right.button = 2;
    kit::headless::typeKeys({kit::keyF1});
    kit::headless::typeMouse(left);
    kit::headless::typeMouse(right);
    kit::headless::typeKeys({kit::charKey('z')});
    EXPECT_EQ(kit::readKey(), kit::charKey('z'));
    ASSERT_GE(snaps.size(), 2u);
    EXPECT_EQ(snaps[1].rows[0], "two text");
    // Reporting has to be off again once help is closed.
    EXPECT_FALSE(kit::mouseReporting());
}

// While help is open, F1 and the program's hot key do nothing, and Esc closes it although the
// program has switched Esc off. Afterwards the active window, the Esc setting, the hot key and the
// screen are as before.
TEST_F(HelpWindow, F1InsideOpensNothingAndEverythingIsPutBack) {
    int hotCalls = 0;
    kit::setHotKey(kit::charKey('h'), [&] { ++hotCalls; });
    kit::setEscEnabled(false);
    int list = kit::openWindow(3, 1, 10, 38, kit::boxNone, 14, 14);
    pressF1(makeHelpFile({{7, "Seven", pages(1)}}),
            {kit::keyF1, kit::charKey('h'), kit::keyEsc, kit::charKey('h')});
    kit::setHelpCategory(7);
    EXPECT_EQ(kit::readKey(), kit::charKey('z'));
    ASSERT_GE(snaps.size(), 3u);
    EXPECT_EQ(snaps[1].rows, snaps[0].rows);
    EXPECT_EQ(snaps[1].topBorder, snaps[0].topBorder);
    EXPECT_EQ(opened, 1);
    EXPECT_EQ(hotCalls, 1);  // only the 'h' after help
    EXPECT_FALSE(kit::escEnabled());
    EXPECT_EQ(kit::activeWindow(), list);
    EXPECT_EQ(kit::headless::rowText(3).find("[ Help ]"), std::string::npos);

    // The window below records 7 and comes back active when help closes; the category that
    // was current (none) is what stays.
    kit::clearHelpCategories();
    // Help is still started from the first half, so keys are enough; the blank dismisses the
    // message.
    kit::headless::typeKeys({kit::keyF1, ' ', kit::charKey('z')});
    snaps.clear();
    EXPECT_EQ(kit::readKey(), kit::charKey('z'));
    EXPECT_EQ(snaps[0].rows[0], "No help category defined.");
    EXPECT_EQ(kit::helpCategory(), 0);
}

}  // namespace

namespace {

// Help opened and paged, then the terminal resized: the window, its page, the bar on its link
// and the page indicator on its frame as help opened at the new size shows them.
TEST_F(HelpWindow, AResizeShowsWhatHelpOpenedAtThatSizeShows) {
    // The links stand on the middle page, where the indicator shows both directions.
    const std::string file = makeHelpFile(
        {{7, "Seven", "page 1\r\n*P\r\nsee ^Alpha^ and ^Beta^\r\n*P\r\npage 3\r\n*E\r\n"}});
    struct Size {
        int rows, cols;
    };
    const std::vector<std::pair<Size, Size>> cases = {
        {{25, 80}, {60, 200}}, {{60, 200}, {24, 80}}, {{24, 80}, {43, 132}}, {{30, 100}, {25, 80}}};
    for (const auto& [from, to] : cases) {
        SCOPED_TRACE(testing::Message()
                     << from.cols << "x" << from.rows << " to " << to.cols << "x" << to.rows);
        // Runs the same keys twice: once at the target size from the start, once at the old size
        // with a change on the way. Both return the screen at the same wait, so they can be
        // compared row by row.
        const auto run = [&](bool resized) {
            kit::headless::start();
            kit::setScreenSize(resized ? from.rows : to.rows, resized ? from.cols : to.cols);
            std::vector<std::string> screen;
            int waits = 0;
            // Waits: before F1, on page 1, on page 2, with the bar moved to the second link.
            kit::headless::onKeyWait([&] {
                if (waits++ != 3) return;
                if (resized) {
                    // Passes through a small and a large size before the target, so text lost or
                    // left over at a size in between would show up in the result.
                    kit::setScreenSize(24, 80);
                    kit::setScreenSize(60, 200);
                    kit::setScreenSize(to.rows, to.cols);
                }
                // Takes the whole screen, so leftovers outside the window at its new place count
                // as differences too.
                for (int r = 0; r < kit::screenRows(); ++r)
                    screen.push_back(kit::headless::rowText(r) + "|" +
                                     kit::headless::rowAttributes(r, 0, kit::screenCols()));
            });
            pressF1(file, {kit::keyPgDn, kit::keyRight, kit::keyEsc});
            kit::setHelpCategory(7);
            EXPECT_EQ(kit::readKey(), kit::charKey('z'));
            return screen;
        };
        const std::vector<std::string> fresh = run(false), resized = run(true);
        // Fatal, because the loop below indexes both lists by the rows of the fresh one.
        ASSERT_EQ(resized.size(), fresh.size());
        ASSERT_FALSE(fresh.empty());
        for (size_t r = 0; r < fresh.size(); ++r) EXPECT_EQ(resized[r], fresh[r]) << "row " << r;
        const std::string page = std::accumulate(fresh.begin(), fresh.end(), std::string());
        // Equal screens alone could mean that help was missing from both; the indicator shows that
        // the middle page was open when they were taken.
        EXPECT_NE(page.find("PgUp/PgDn"), std::string::npos);
    }
}

}  // namespace
