// The description commands and the entries copy, move and delete carry between lists.
#include <string>
#include <vector>

#include "core/core.h"
#include "platform/dos/dos.h"
#include "platform/kit/headless.h"
#include "platform/kit/kit.h"
#include "sysop/sysop.h"
#include "tests/sysop/list_fixture.h"
#include "zorbel/commands.h"

namespace {

using sysoptest::crlf;
using sysoptest::ListTest;

class EntriesTest : public ListTest {
  protected:
    // Window 0 in C:\AREA with these lines, window 1 in C:\OTHER with those.
    void openBoth(const std::vector<std::string>& left, const std::vector<std::string>& right) {
        tree.dir('C', "OTHER");
        putHost("AREA/FILES.BBS", crlf(left));
        putHost("OTHER/FILES.BBS", crlf(right));
        openArea();
        int o = core::switchWindow(p, 0);
        core::changePath(p, o, std::string("C:\\OTHER"));
        core::switchWindow(p, o);
        p.activeWindow = 0;
    }
    std::vector<std::string> names(int w) {
        std::vector<std::string> out;
        for (int i = 0; i <= core::window(p, w).lastIndex; ++i) out.push_back(name(w, i));
        return out;
    }
    void writeBoth() { core::rereadBothWindows(p, 0); }
};

TEST_F(EntriesTest, FindItemIgnoresCaseAndSaysWhenANameIsNotListed) {
    openBoth({"A.ZIP a", "b.zip b"}, {"X.ZIP x"});
    EXPECT_EQ(sysop::findItem(p, 0, "B.ZIP"), 1);
    EXPECT_EQ(sysop::findItem(p, 0, "a.zip"), 0);
    // A failed search shows its message and waits, so a key has to be ready.
    kit::headless::typeKeys({' '});
    EXPECT_EQ(sysop::findItem(p, 0, "C.ZIP"), -1);
    ASSERT_FALSE(statusSeen.empty());
    EXPECT_EQ(statusSeen.back().substr(0, 26), "Item not found in FINDITEM");
}

TEST_F(EntriesTest, AMoveTakesTheEntryAndItsLinesToTheOtherList) {
    openBoth({"-- left header", "A.ZIP a", "   a more", "B.ZIP b"}, {"X.ZIP x", "-- right footer"});
    // The indented line belongs to A.ZIP and goes with it, while the header stays. In the other
    // list the entry lands behind the last entry but ahead of the footer.
    sysop::moveEntryToOtherWindow(p, 0, 0);
    EXPECT_EQ(names(0), std::vector<std::string>{"B.ZIP"});
    EXPECT_EQ(names(1), (std::vector<std::string>{"X.ZIP", "A.ZIP"}));
    EXPECT_TRUE(core::window(p, 0).descriptionsChanged);
    EXPECT_TRUE(core::window(p, 1).descriptionsChanged);
    writeBoth();
    EXPECT_EQ(readHost("AREA/FILES.BBS"), crlf({"-- left header", "B.ZIP b"}));
    EXPECT_EQ(readHost("OTHER/FILES.BBS"),
              crlf({"X.ZIP x", "A.ZIP a", "   a more", "-- right footer"}));
}

TEST_F(EntriesTest, ACopyKeepsTheEntryInItsListAndAddsItToTheOther) {
    openBoth({"A.ZIP a", "   a more"}, {"X.ZIP x"});
    EXPECT_TRUE(sysop::copyEntryToOtherWindow(p, 0, 0));
    EXPECT_EQ(names(0), std::vector<std::string>{"A.ZIP"});
    EXPECT_FALSE(core::window(p, 0).descriptionsChanged) << "the source list is as it was";
    EXPECT_TRUE(core::window(p, 1).descriptionsChanged);
    writeBoth();
    EXPECT_EQ(readHost("AREA/FILES.BBS"), crlf({"A.ZIP a", "   a more"}));
    // A write over an existing list leaves a FILES.BAK, so its absence shows that the source was
    // not written again.
    EXPECT_FALSE(hostExists("AREA/FILES.BAK"));
    EXPECT_EQ(readHost("OTHER/FILES.BBS"), crlf({"X.ZIP x", "A.ZIP a", "   a more"}));
}

// Far more entries than the 500 of old fit in a list; only a budget with no room left for one
// more refuses a move, a copy and an added entry, and the program goes on.
TEST_F(EntriesTest, ListsTakeEntriesUntilMemoryHoldsNoMore) {
    std::vector<std::string> full;
    for (int i = 0; i < 1500; ++i) full.push_back(kit::formatText("F%04d.ZIP", i));
    openBoth({"A.ZIP a", "B.ZIP b"}, full);
    sysop::moveEntryToOtherWindow(p, 0, 1);
    EXPECT_EQ(names(0), std::vector<std::string>{"A.ZIP"});
    EXPECT_EQ(core::window(p, 1).lastIndex, 1500);
    EXPECT_EQ(name(1, 1500), "B.ZIP");

    dos::setFarBudget(uint64_t{1} << 40);
    dos::setFarBudget((uint64_t{1} << 40) - dos::farMemoryFree() + sizeof(core::FileEntry) - 1);
    kit::headless::typeKeys({' ', ' '});
    sysop::moveEntryToOtherWindow(p, 0, 0);
    EXPECT_EQ(messages().back(), "FILES.BBS list is full...press any key");
    EXPECT_EQ(names(0), std::vector<std::string>{"A.ZIP"}) << "the entry stays where it was";
    EXPECT_EQ(core::window(p, 1).lastIndex, 1500);
    EXPECT_FALSE(sysop::copyEntryToOtherWindow(p, 0, 0));

    statusSeen.clear();
    p.activeWindow = 1;
    core::switchWindow(p, 0);
    kit::headless::typeKeys({' '});
    core::runKey(p, kit::altKey('a'));
    EXPECT_EQ(messages().back(), "FILES.BBS list is full...press any key");
    EXPECT_EQ(core::window(p, 1).lastIndex, 1500);
    EXPECT_TRUE(exitCodes.empty());
    dos::setFarBudget(256u << 20);
}

TEST_F(EntriesTest, RemovingATaggedEntryTakesItsTagAlong) {
    tree.file('C', "AREA/A.ZIP", 10);
    tree.file('C', "AREA/B.ZIP", 20);
    tree.file('C', "AREA/C.ZIP", 30);
    openBoth({"A.ZIP a", "B.ZIP b", "C.ZIP c"}, {"X.ZIP x"});
    core::FileWindow& fw = left();
    fw.cursor = 0;
    core::toggleTag(p, 0);
    fw.cursor = 2;
    core::toggleTag(p, 0);
    sysop::removeEntry(p, 0, 0);
    EXPECT_EQ(fw.tagCount, 1);
    EXPECT_EQ(fw.taggedBytes, 30);
    EXPECT_EQ(fw.entries[0].tag, core::tagBlank);
    EXPECT_EQ(fw.entries[1].tag, core::tagMark) << "C.ZIP's tag moved down with it";
}

TEST_F(EntriesTest, AltRRemovesTheCursorEntryAndAltEOutsideAListBeeps) {
    openBoth({"A.ZIP a", "B.ZIP b"}, {"X.ZIP x"});
    core::runKey(p, kit::altKey('r'));
    EXPECT_EQ(names(0), std::vector<std::string>{"B.ZIP"});
    EXPECT_TRUE(left().descriptionsChanged);
    EXPECT_EQ(listRow(0, 0).substr(0, 5), "B.ZIP");

    // The list is still on the screen, but with sysop mode off each of the three keys rings the
    // bell once and changes nothing.
    p.sysopMode = false;
    int bells = kit::headless::bellCount();
    for (char key : {'e', 'r', 'a'}) core::runKey(p, kit::altKey(key));
    EXPECT_EQ(kit::headless::bellCount(), bells + 3);
    EXPECT_EQ(names(0), std::vector<std::string>{"B.ZIP"});
}

// The editor on one description: what Enter and Esc leave.
struct EditCase {
    const char* what;
    std::string before;
    std::vector<int> keys;
    std::string after;
};

std::vector<int> typed(const std::string& text, std::vector<int> then) {
    std::vector<int> keys;
    // Going through uint8_t keeps a byte above 127 from becoming a negative key where char is
    // signed.
    for (char c : text) keys.push_back(kit::charKey(static_cast<uint8_t>(c)));
    keys.insert(keys.end(), then.begin(), then.end());
    return keys;
}

const std::string long65 = "Sixty-five characters of description, longer than the editor's 50";
// In rows of 50 this is 50 a, then 10 a with 40 b, then 20 b, so the result tells which row was
// changed.
const std::string long120 = std::string(60, 'a') + std::string(60, 'b');

// The first character typed replaces the text of its row, not of the whole description: X leaves
// 49 spaces behind it in the first row, and the 10 a and 60 b of the others remain. Trimming
// belongs to a changed text; Enter on an untouched one keeps its outer spaces.
const EditCase editCases[] = {
    {"Esc leaves a long description whole", long65, {kit::keyEsc}, long65},
    {"Enter on an unchanged text leaves it exactly", "  spaced  ", {kit::keyEnter}, "  spaced  "},
    {"a typed text replaces the old one, trimmed", "old", typed("  new text", {kit::keyEnter}),
     "new text"},
    {"emptied, it takes the default description", "old", typed(" ", {kit::keyEnter}),
     "Default text"},
    {"a description over 50 is edited whole, one row of 50 after another: Enter goes on to "
     "the next row and accepts on the last",
     long120, typed("X", {kit::keyEnter, kit::keyEnter, kit::keyEnter}),
     "X" + std::string(49, ' ') + std::string(10, 'a') + std::string(60, 'b')},
    {"and its end can be reached and changed",
     long120,
     {kit::keyDown, kit::keyDown, kit::keyEnd, kit::charKey('c'), kit::keyEnter},
     long120 + "c"},
};

TEST_F(EntriesTest, TheEditorNeverLosesText) {
    for (const EditCase& c : editCases) {
        SCOPED_TRACE(c.what);
        p = core::Program();
        SetUp();
        p.settings.defaultDescription = "Default text";
        std::string description = c.before;
        kit::headless::typeKeys(c.keys);
        std::string drawn;
        kit::headless::onKeyWait([&] {
            if (drawn.empty()) drawn = text(10, 5, 63);
        });
        sysop::editDescription(p, description, true);
        EXPECT_EQ(description, c.after);
        EXPECT_NE(drawn.find("[ Enter Description ]"), std::string::npos);
    }
}

TEST_F(EntriesTest, AltEEditsTheCursorEntryAndEscChangesNothing) {
    openBoth({"A.ZIP a", "B.ZIP b"}, {"X.ZIP x"});
    kit::headless::typeKeys({kit::keyEsc});
    core::runKey(p, kit::altKey('e'));
    EXPECT_FALSE(left().descriptionsChanged);
    kit::headless::typeKeys(typed("edited", {kit::keyEnter}));
    core::runKey(p, kit::altKey('e'));
    EXPECT_EQ(fields(0, 0).description, "edited");
    EXPECT_TRUE(left().descriptionsChanged);
    EXPECT_EQ(text(20, 1, 6), "edited");
}

// Alt-E on an entry that carries on over lines: every line is in the editor, one row each,
// with a row under them for one more. Lines left as they were keep their bytes, an edited one
// keeps its own form (or the entry's where it had none), an emptied one goes, a new one takes
// the entry's form; the entry line and the other entries are untouched.
TEST_F(EntriesTest, AltEEditsTheContinuationLinesAndKeepsTheirForm) {
    const std::vector<std::string> list = {
        "A.ZIP  First line", "       | second", "       |",
        "       | fourth",   "B.ZIP b",         "   b carries on",
    };
    const std::vector<std::string> form = {"       | second", "       |", "       | fourth"};
    struct Case {
        const char* what;
        std::vector<int> keys;
        std::vector<std::string> continuation;
    };
    const int down = kit::keyDown, enter = kit::keyEnter;
    const Case cases[] = {
        {"Esc", {down, kit::charKey('x'), kit::keyEsc}, form},
        {"Enter through every row", {enter, enter, enter, enter, enter}, form},
        {"a line edited keeps its form",
         [] {
             std::vector<int> k = {kit::keyDown};
             for (int key :
                  typed("2nd", {kit::keyEnter, kit::keyEnter, kit::keyEnter, kit::keyEnter}))
                 k.push_back(key);
             return k;
         }(),
         {"       | 2nd", "       |", "       | fourth"}},
        {"a line emptied goes",
         [] {
             std::vector<int> k = {kit::keyDown, kit::keyDown, kit::keyDown};
             for (int key : typed(" ", {kit::keyEnter, kit::keyEnter})) k.push_back(key);
             return k;
         }(),
         {"       | second", "       |"}},
        {"the blank line given text takes the entry's form",
         [] {
             std::vector<int> k = {kit::keyDown, kit::keyDown};
             for (int key : typed("third", {kit::keyCtrlEnter})) k.push_back(key);
             return k;
         }(),
         {"       | second", "       | third", "       | fourth"}},
        {"the row under them adds a line",
         [] {
             std::vector<int> k = {kit::keyDown, kit::keyDown, kit::keyDown, kit::keyDown};
             for (int key : typed("fifth", {kit::keyEnter})) k.push_back(key);
             return k;
         }(),
         {"       | second", "       |", "       | fourth", "       | fifth"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        p = core::Program();
        SetUp();
        openBoth(list, {"X.ZIP x"});
        std::string drawn;
        kit::headless::onKeyWait([&] {
            if (drawn.empty())
                drawn = text(11, 7, 50) + "|" + text(14, 7, 50) + "|" + text(15, 7, 50);
        });
        kit::headless::typeKeys(c.keys);
        core::runKey(p, kit::altKey('e'));
        // The first wait is the form's, with the rows filled: the entry's line, its lines, and
        // one empty row.
        EXPECT_EQ(drawn, " First line" + std::string(39, ' ') + "|fourth" + std::string(44, ' ') +
                             "|" + std::string(50, ' '));
        EXPECT_EQ(fields(0, 0).description, " First line");
        EXPECT_EQ(fields(0, 0).lines.continuation, c.continuation);
        EXPECT_EQ(left().descriptionsChanged, c.continuation != form);
        left().descriptionsChanged = true;
        writeBoth();
        std::vector<std::string> written = {"A.ZIP  First line"};
        written.insert(written.end(), c.continuation.begin(), c.continuation.end());
        written.insert(written.end(), {"B.ZIP b", "   b carries on"});
        EXPECT_EQ(readHost("AREA/FILES.BBS"), crlf(written));
    }
}

// An entry of one line is edited in the one field of old: no row for more lines.
TEST_F(EntriesTest, AltEOnAOneLineEntryHasOneField) {
    openBoth({"A.ZIP a", "B.ZIP b", "   b carries on"}, {"X.ZIP x"});
    std::vector<std::string> frames;
    kit::headless::onKeyWait([&] { frames.push_back(text(12, 5, 63)); });
    kit::headless::typeKeys(typed("edited", {kit::keyEnter}));
    core::runKey(p, kit::altKey('e'));
    ASSERT_FALSE(frames.empty());
    EXPECT_EQ(frames.front().substr(0, 3), "╚") << "the window ends under its one row";
    EXPECT_EQ(fields(0, 0).description, "edited");
    EXPECT_TRUE(fields(0, 0).lines.continuation.empty());
}

TEST_F(EntriesTest, AltAAddsAPickedFileWithItsDetailsAndDescription) {
    tree.file('C', "AREA/NEW.ZIP", 77);
    tree.file('C', "ELSE.TXT", 5);
    openBoth({"A.ZIP a"}, {"X.ZIP x"});
    // The picker lists "..\" and the area's files; Down, Down reaches NEW.ZIP.
    std::vector<std::string> titles;
    kit::headless::onKeyWait([&] { titles.push_back(text(10, 30, 21)); });
    kit::headless::typeKeys(typed("N", {kit::keyEnter}));
    kit::headless::typeKeys(typed("new file", {kit::keyEnter}));
    core::runKey(p, kit::altKey('a'));
    ASSERT_EQ(names(0), (std::vector<std::string>{"A.ZIP", "NEW.ZIP"}));
    EXPECT_EQ(entry(0, 1).size, 77);
    EXPECT_EQ(fields(0, 1).description, "new file");
    EXPECT_TRUE(left().descriptionsChanged);
    EXPECT_NE(titles.front().find("C:\\AREA"), std::string::npos) << titles.front();
    EXPECT_EQ(listRow(0, 1).substr(0, 7), "NEW.ZIP");

    // A file from another directory is listed, but missing here.
    kit::headless::typeKeys(typed(".", {kit::keyEnter}));  // "..\" up to C:\ .
    kit::headless::typeKeys(typed("E", {kit::keyEnter, kit::keyEnter}));
    core::runKey(p, kit::altKey('a'));
    ASSERT_EQ(core::window(p, 0).lastIndex, 2);
    EXPECT_EQ(name(0, 2), "ELSE.TXT");
    EXPECT_EQ(dateText(0, 2), "Missing");
    EXPECT_EQ(dos::currentDirectoryText(), "C:\\AREA") << "the picker leaves the directory";

    // Esc in the picker adds nothing.
    kit::headless::typeKeys({kit::keyEsc});
    core::runKey(p, kit::altKey('a'));
    EXPECT_EQ(core::window(p, 0).lastIndex, 2);
}

// A name from a list is one name in the area's directory: with a slash in it, it would reach
// a file elsewhere on the drive.
TEST_F(EntriesTest, ANameFromTheListNeverLeadsADeleteOutOfTheArea) {
    tree.file('C', "VICTIM.TXT", 10);
    openBoth({"../VICTIM.TXT not a file of this area", "A.ZIP a"}, {"X.ZIP x"});
    // Joined to C:\AREA the first name would lead to C:\VICTIM.TXT, which exists, so a delete
    // following it would have a file to remove. The tag count makes sure the command has that
    // entry to work on.
    left().cursor = 0;
    core::toggleTag(p, 0);
    ASSERT_EQ(left().tagCount, 1);
    // The question is answered with y, so the file does not survive merely because the delete was
    // refused.
    kit::headless::typeKeys({kit::charKey('y'), kit::keyEnter});
    core::runKey(p, kit::altKey('d'));
    EXPECT_TRUE(hostExists("VICTIM.TXT"));
}

}  // namespace

namespace {

// The editor shows a line cell for cell as the list shows it: a CP437 list byte for byte, even
// where two bytes would form UTF-8, a UTF-8 list by its characters (one CP437 lacks included).
// A line left as it was keeps its bytes; an edited one is written in the list's own form.
TEST_F(EntriesTest, TheEditorShowsAndWritesALineInItsListsOwnForm) {
    const std::string shade = "\xE2\x96\x93";  // U+2593, CP437 0xB2, in UTF-8
    std::string twentyShades;
    for (int i = 0; i < 20; ++i) twentyShades += shade;
    struct Case {
        const char* what;
        bool cp437;               // the list opens with a line no UTF-8 can read
        std::string description;  // as the list holds it
        std::vector<int> keys;
        std::string shown;  // the editor's first cells, as readable text
        std::string written;
    };
    const int end = kit::keyEnd, enter = kit::keyEnter;
    const Case cases[] = {
        {"CP437 box characters that form UTF-8, unedited",
         true,
         "\xCD\xBB box \xB2",
         {enter},
         "═╗ box ▓",
         "\xCD\xBB box \xB2"},
        {"CP437, edited",
         true,
         "\xCD\xBB box",
         {end, kit::charKey(0xB2), enter},
         "═╗ box",
         "\xCD\xBB box\xB2"},
        {"UTF-8 with a character CP437 lacks, unedited",
         false,
         "Привет ő",
         {enter},
         "Привет ő",
         "Привет ő"},
        {"UTF-8, edited",
         false,
         "Привет ő",
         {end, kit::charKey(0xB2), enter},
         "Привет ő",
         "Привет ő" + shade},
        {"UTF-8, twenty characters of three bytes in one field",
         false,
         twentyShades,
         {end, kit::charKey('!'), enter},
         twentyShades,
         twentyShades + "!"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        p = core::Program();
        SetUp();
        const std::vector<std::string> head =
            c.cp437 ? std::vector<std::string>{"\xB0\xB1\xB2 Files"} : std::vector<std::string>{};
        std::vector<std::string> list = head;
        list.insert(list.end(), {"A.ZIP " + c.description, "B.ZIP b"});
        openBoth(list, {"X.ZIP x"});
        ASSERT_EQ(left().list.utf8, !c.cp437);
        const int cells = kit::displayWidth(c.shown);
        std::string shown;
        std::vector<kit::Cell> editorCells, boxCells;
        bool oneRow = false;
        kit::headless::onKeyWait([&] {
            if (!editorCells.empty()) return;
            shown = text(11, 7, cells);
            oneRow = text(12, 5, 1) == "╚";
            for (int i = 0; i < cells; ++i) {
                editorCells.push_back(kit::cellAt(11, 7 + i));
                boxCells.push_back(kit::cellAt(20, 1 + i));
            }
        });
        kit::headless::typeKeys(c.keys);
        core::runKey(p, kit::altKey('e'));
        EXPECT_EQ(shown, c.shown);
        EXPECT_TRUE(oneRow);
        ASSERT_EQ(editorCells.size(), boxCells.size());
        for (size_t i = 0; i < editorCells.size(); ++i) {
            EXPECT_EQ(editorCells[i].ch, boxCells[i].ch) << "cell " << i;
            EXPECT_EQ(editorCells[i].uni, boxCells[i].uni) << "cell " << i;
        }
        EXPECT_EQ(fields(0, 0).description, c.written);
        EXPECT_EQ(left().descriptionsChanged, c.written != c.description);
        left().descriptionsChanged = true;
        writeBoth();
        list = head;
        list.insert(list.end(), {"A.ZIP " + c.written, "B.ZIP b"});
        EXPECT_EQ(readHost("AREA/FILES.BBS"), crlf(list));
    }
}

}  // namespace

namespace {

// Alt-A's editor types in the list's own form too: a key goes into a CP437 list as its byte,
// into a UTF-8 list as its UTF-8.
TEST_F(EntriesTest, AltATypesADescriptionInItsListsOwnForm) {
    struct Case {
        const char* what;
        std::vector<std::string> list;
        std::string written;
    };
    const Case cases[] = {
        {"CP437", {"\xB0\xB1\xB2 Files", "A.ZIP a"}, "\xB2 new"},
        {"UTF-8", {"A.ZIP a"}, "\xE2\x96\x93 new"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        p = core::Program();
        SetUp();
        tree.file('C', "AREA/NEW.ZIP", 77);
        openBoth(c.list, {"X.ZIP x"});
        kit::headless::typeKeys(typed("N", {kit::keyEnter}));
        kit::headless::typeKeys(typed("\xB2 new", {kit::keyEnter}));
        core::runKey(p, kit::altKey('a'));
        ASSERT_EQ(names(0), (std::vector<std::string>{"A.ZIP", "NEW.ZIP"}));
        EXPECT_EQ(fields(0, 1).description, c.written);
    }
}

}  // namespace
