/*
 * Drives forms with queued keys on the headless kit and compares the caller's buffers, the bells
 * and the screen afterwards. A test adds fields bound to its own strings, queues keys that end in
 * Enter, Ctrl-Enter or Esc, and then calls runForm, which takes keys until one of them ends the
 * form. Where the screen matters, a callback set before runForm looks at it at each wait for a
 * key. The table tests start the kit and open the window again for each case, because window, key
 * queue and bell count belong to the kit and not to the form.
 */
#include "platform/kit/form.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/kit/headless.h"
#include "platform/kit/help.h"
#include "platform/kit/keys.h"
#include "platform/kit/screen.h"
#include "platform/kit/window.h"

namespace {

using kit::Conversion;

using Keys = std::vector<int>;

// The loop variable is unsigned so that a byte such as 0xE9 reaches charKey as 233; as a plain
// char it could be negative.
std::vector<int> text(const std::string& typed) {
    std::vector<int> keys;
    for (unsigned char c : typed) keys.push_back(kit::charKey(c));
    return keys;
}

// Takes its left side by value and extends that copy, so text("A") + Keys{tab} + text("B") chains
// from left to right into one key list.
std::vector<int> operator+(std::vector<int> a, const std::vector<int>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

class FormTest : public ::testing::Test {
  protected:
    // A fatal failure here keeps the test body from running, so the bodies may count on an open
    // window.
    void SetUp() override {
        kit::headless::start();
        window = kit::openWindow(2, 5, 22, 67, kit::boxDouble, 3, 3);
        ASSERT_GT(window, 0);
    }
    int window = 0;
};

// A field is as wide as its pattern is long: 20 letters in a field of 15 end at O, and AB in a
// field of 5 gets three blanks. Both buffers are compared before runForm, since adding the field
// is what changes them.
TEST_F(FormTest, AddingAFieldCutsOrPadsTheBufferAtOnce) {
    std::string longer = "ABCDEFGHIJKLMNOPQRST";
    std::string shorter = "AB";
    kit::Form form = kit::beginForm(3, 3);
    kit::addFormField(form, 0, 0, longer, std::string(15, 'F'), Conversion::upper, 0);
    kit::addFormField(form, 1, 0, shorter, "FFFFF", Conversion::upper, 0);
    EXPECT_EQ(longer, "ABCDEFGHIJKLMNO");
    EXPECT_EQ(shorter, "AB   ");
    kit::headless::typeKeys({kit::keyEsc});
    EXPECT_EQ(kit::runForm(form), kit::formCancelled);
    EXPECT_EQ(longer, "ABCDEFGHIJKLMNO") << "the cut stays after Esc";
}

// One run of a single field. The expected buffer includes the blanks up to the pattern's length;
// the defaults stand for an accepted form without a bell.
struct EditCase {
    const char* name;
    std::string start;
    std::string pattern;
    Conversion conversion;
    std::vector<int> keys;
    std::string expected;  // the buffer afterwards
    int result = kit::formAccepted;
    int bells = 0;
};

// The cursor starts behind the text, and the first key decides what becomes of it: a character
// replaces the text, an editing key keeps it. README, Backspace, X gives READMX, as the last E
// goes and X takes its cell. ABCD in three cells gives ABD, since the cursor stays on the last
// cell and D overwrites C. In the file template the 12 characters between A and B are each refused
// with a bell, and the cursor does not move for them.
TEST_F(FormTest, EditsOneField) {
    const int enter = kit::keyEnter;
    const std::string f8(8, 'F');
    const std::vector<EditCase> cases = {
        {"first character replaces the old text", "README", f8, Conversion::upper,
         text("list") + Keys{enter}, "LIST    "},
        {"backspace first edits behind the text", "README", f8, Conversion::upper,
         Keys{kit::keyBackspace} + text("X") + Keys{enter}, "READMX  "},
        {"left first then overwrite", "ABC", f8, Conversion::none,
         Keys{kit::keyLeft} + text("Z") + Keys{enter}, "ABZ     "},
        {"home and del", "ABC", f8, Conversion::none, Keys{kit::keyHome, kit::keyDel, enter},
         "BC      "},
        {"ins switches to inserting", "ABC", f8, Conversion::none,
         Keys{kit::keyHome, kit::keyIns} + text("XY") + Keys{enter}, "XYABC   "},
        {"inserting never pushes a character out", "ABCDEFGH", f8, Conversion::none,
         Keys{kit::keyHome, kit::keyIns} + text("X") + Keys{enter}, "ABCDEFGH", kit::formAccepted,
         1},
        {"end and right stay inside the field", "ABCDEFGH", f8, Conversion::none,
         Keys{kit::keyEnd, kit::keyRight, kit::keyRight} + text("Z") + Keys{enter}, "ABCDEFGZ"},
        {"backspace at the start does nothing", "ABC", f8, Conversion::none,
         Keys{kit::keyHome, kit::keyBackspace, enter}, "ABC     "},
        {"typing at the last cell keeps overwriting it", "", "FFF", Conversion::none,
         text("ABCD") + Keys{enter}, "ABD"},
        {"file template refuses wildcard and list characters", "", f8, Conversion::none,
         text("A*?;,=+<>|[]\"B") + Keys{enter}, "AB      ", kit::formAccepted, 12},
        {"file template takes both path separators", "", f8, Conversion::none,
         text("/a\\b/") + Keys{enter}, "/a\\b/   "},
        {"a blank is accepted everywhere", "", "YY", Conversion::none, text(" y") + Keys{enter},
         " y"},
        {"yes/no template", "", "Y", Conversion::upper, text("xqn") + Keys{enter}, "N",
         kit::formAccepted, 2},
        {"star template: blank to tilde only", "", "****", Conversion::none,
         text("a~\xE9*") + Keys{enter}, "a~* ", kit::formAccepted, 1},
        {"question template takes any glyph, stored in the host's encoding", "", "???",
         Conversion::none, text("\xE9*?") + Keys{enter}, "\xCE\x98*?"},
        // Host text (UTF-8) is edited a CP437 byte per cell and goes back as UTF-8.
        {"typed CP437 goes back as UTF-8", "", f8, Conversion::upper,
         text("c:\\gr\x81\xE1"
              "e") +
             Keys{enter},
         "C:\\GR\xC3\xBC\xC3\x9F"
         "E"},
        {"a UTF-8 buffer is edited in its characters",
         "Gr\xC3\xBC\xC3\x9F"
         "e",
         f8, Conversion::none, Keys{kit::keyEnd, kit::keyBackspace} + text("\x81") + Keys{enter},
         "Gr\xC3\xBC\xC3\x9F\xC3\xBC   "},
        {"a field left as it was keeps characters CP437 lacks",
         "\xE2\x82\xAC"
         "5",
         f8, Conversion::none, Keys{kit::keyEnd, enter},
         "\xE2\x82\xAC"
         "5      "},
        {"the cut counts characters", "\xC3\xBC\xC3\xBC\xC3\xBC\xC3\xBC", "FFF", Conversion::none,
         Keys{enter}, "\xC3\xBC\xC3\xBC\xC3\xBC"},
        {"no conversion keeps the case", "", "FFFF", Conversion::none, text("aB") + Keys{enter},
         "aB  "},
        {"esc copies nothing back", "KEEP", f8, Conversion::none, text("GONE") + Keys{kit::keyEsc},
         "KEEP    ", kit::formCancelled},
        {"ctrl-enter accepts", "OLD", f8, Conversion::none, text("NEW") + Keys{kit::keyCtrlEnter},
         "NEW     "},
        {"an unused function key blanks the field like a character", "OLD", f8, Conversion::none,
         Keys{kit::keyF5} + text("X") + Keys{enter}, "X       ", kit::formAccepted, 1},
    };
    for (const EditCase& c : cases) {
        SCOPED_TRACE(c.name);
        kit::headless::start();
        ASSERT_GT(kit::openWindow(2, 5, 22, 67, kit::boxDouble, 3, 3), 0);
        // The form writes into the string it was given, so each case edits a copy of its start
        // text.
        std::string buffer = c.start;
        kit::Form form = kit::beginForm(3, 3);
        kit::addFormField(form, 1, 1, buffer, c.pattern, c.conversion, 0);
        kit::headless::typeKeys(c.keys);
        EXPECT_EQ(kit::runForm(form), c.result);
        EXPECT_EQ(buffer, c.expected);
        EXPECT_EQ(kit::headless::bellCount(), c.bells);
        // An empty queue shows that the form did not end before its last key; the next check shows
        // that it did not ask for another one after it.
        EXPECT_EQ(kit::headless::keysLeft(), 0);
        EXPECT_FALSE(kit::headless::keysExhausted()) << "the form ended on its own key";
    }
}

// Fields laid out like a settings screen: two long fields, three one-character ones.
struct Layout {
    // The buffers live beside the form because runForm writes to them. A copied Layout would hold
    // a form still bound to the strings of the original, so the tests use it in place.
    std::string viewer = "V", temp = "T", mono = "N", bios = "N", snow = "N";
    kit::Form form;
    explicit Layout(int helpBase = 0) {
        form = kit::beginForm(0x1F, 0x70);
        // The category numbers have a gap: with a helpBase of 100 the five fields get 101, 102,
        // 106, 107 and 108.
        kit::addFormField(form, 1, 16, viewer, "FFFF", Conversion::upper, helpBase + 1);
        kit::addFormField(form, 3, 1, temp, "FFFF", Conversion::upper, helpBase + 2);
        kit::addFormField(form, 13, 40, mono, "Y", Conversion::upper, helpBase + 6);
        kit::addFormField(form, 14, 40, bios, "Y", Conversion::upper, helpBase + 7);
        kit::addFormField(form, 15, 40, snow, "Y", Conversion::upper, helpBase + 8);
    }
    // Padding counts in the comparison: a layout nobody typed into reads "V   |T   |NNN".
    std::string all() const { return viewer + "|" + temp + "|" + mono + bios + snow; }
};

struct MoveCase {
    const char* name;
    std::vector<int> keys;
    std::string expected;
};

// The fields stand on rows 1, 3, 13, 14 and 15. Two Downs lead from viewer over temp to mono,
// although rows 4 to 12 are empty, and five Tabs come back to viewer. Enter accepts on the last
// field only, so cases that end elsewhere use Ctrl-Enter.
TEST_F(FormTest, MovesBetweenFieldsInTabOrderAndByRows) {
    const int tab = kit::keyTab, enter = kit::keyEnter;
    const std::vector<MoveCase> cases = {
        {"enter and tab go on, enter on the last accepts",
         text("A") + Keys{tab} + text("B") + Keys{enter} + text("Y") + Keys{tab} + text("Y") +
             Keys{enter, enter},
         "A   |B   |YYN"},
        {"tab on the last field goes round to the first",
         Keys{tab, tab, tab, tab, tab} + text("W") + Keys{kit::keyCtrlEnter}, "W   |T   |NNN"},
        {"shift-tab on the first goes to the last",
         Keys{kit::keyShiftTab} + text("Y") + Keys{enter}, "V   |T   |NNY"},
        {"down goes to the nearest row below",
         Keys{kit::keyDown, kit::keyDown} + text("Y") + Keys{kit::keyCtrlEnter}, "V   |T   |YNN"},
        {"up from the bottom row",
         Keys{kit::keyShiftTab, kit::keyUp} + text("Y") + Keys{kit::keyCtrlEnter}, "V   |T   |NYN"},
        {"up on the top row stays, and as a cursor key keeps the text for editing",
         Keys{kit::keyUp} + text("Q") + Keys{kit::keyCtrlEnter}, "VQ  |T   |NNN"},
        {"each field entered anew replaces on its first key",
         Keys{tab, kit::keyShiftTab} + text("X") + Keys{kit::keyCtrlEnter}, "X   |T   |NNN"},
        {"esc after edits in several fields keeps every buffer",
         text("A") + Keys{tab} + text("B") + Keys{kit::keyEsc}, "V   |T   |NNN"},
    };
    for (const MoveCase& c : cases) {
        SCOPED_TRACE(c.name);
        kit::headless::start();
        ASSERT_GT(kit::openWindow(2, 5, 22, 67, kit::boxDouble, 3, 3), 0);
        Layout layout;
        kit::headless::typeKeys(c.keys);
        // The result is not compared, as the Esc case ends differently from the others; the
        // buffers tell the two apart.
        kit::runForm(layout.form);
        EXPECT_EQ(layout.all(), c.expected);
        EXPECT_EQ(kit::headless::keysLeft(), 0);
    }
}

TEST_F(FormTest, ShowsFieldsInTheirAttributesWithTheCursorBehindTheText) {
    Layout layout;
    std::vector<std::string> seen;
    // The callback runs before a key is taken, so Tab and Esc give two entries: the form as first
    // shown, and the form after Tab. Field (1, 16) lies at screen (4, 22) and field (3, 1) at (6,
    // 7); each cell gives two hex digits.
    kit::headless::onKeyWait([&] {
        // Inside of the window starts at screen (3, 6).
        seen.push_back(kit::headless::rowAttributes(4, 22, 4) + " " +
                       kit::headless::rowAttributes(6, 7, 4) + " " +
                       std::to_string(kit::cursorRow()) + "," + std::to_string(kit::cursorCol()));
    });
    kit::headless::typeKeys({kit::keyTab, kit::keyEsc});
    kit::runForm(layout.form);
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0], "70707070 1F1F1F1F 4,23") << "first field active, cursor behind V";
    EXPECT_EQ(seen[1], "1F1F1F1F 70707070 6,8") << "second field active, cursor behind T";
    EXPECT_EQ(kit::headless::screenText(4, 22, 4, 25), "V   ");
}

TEST_F(FormTest, EachFieldSetsItsHelpCategory) {
    // Help has to be started first, since setting a category has no effect without it. F1 is not
    // typed, so no help window opens here.
    kit::startHelp("C:\\ZORBEL.HLP", kit::keyF1, {});
    kit::setHelpCategory(1);
    Layout layout(100);
    std::vector<int> categories;
    kit::headless::onKeyWait([&] { categories.push_back(kit::helpCategory()); });
    kit::headless::typeKeys({kit::keyTab, kit::keyDown, kit::keyDown, kit::keyEsc});
    kit::runForm(layout.form);
    EXPECT_EQ(categories, (std::vector<int>{101, 102, 106, 107}));
}

// B replaces the 1, and the first Tab is refused with the one bell. Backspace and Q then still
// edit number; had the Tab gone through, they would have landed in the other field. The second Tab
// passes, Z replaces X, and Enter on the last field accepts.
TEST_F(FormTest, ValidationKeepsTheCursorInTheField) {
    std::string number = "1", other = "X";
    kit::Form form = kit::beginForm(3, 3);
    kit::addFormField(form, 0, 0, number, "FF", Conversion::none, 0,
                      [](const std::string& v) { return v[0] != 'B'; });
    kit::addFormField(form, 1, 0, other, "FF", Conversion::none, 0);
    kit::headless::typeKeys({kit::charKey('B'), kit::keyTab, kit::keyBackspace, kit::charKey('Q'),
                             kit::keyTab, kit::charKey('Z'), kit::keyEnter});
    EXPECT_EQ(kit::runForm(form), kit::formAccepted);
    EXPECT_EQ(number, "Q ");
    EXPECT_EQ(other, "Z ");
    EXPECT_EQ(kit::headless::bellCount(), 1);
}

}  // namespace

namespace {

// A field is edited cell by cell: host text keeps the characters that were not typed over,
// CP437 lacks them or not; a code-page field shows every byte as its glyph and takes typed
// bytes as they are.
TEST_F(FormTest, FieldsKeepTheirBytesInTheirOwnForm) {
    // The same two bytes CD BB take one cell as host text and two as a code page. In a field of
    // five cells that means four blanks of padding, six bytes in all, against three blanks and
    // five bytes.
    struct Case {
        const char* name;
        kit::FieldText form;
        std::string start;
        Keys keys;
        std::string shown;  // the field's first cells, as readable text
        std::string expected;
    };
    const int enter = kit::keyEnter, end = kit::keyEnd;
    const Case cases[] = {
        {"host text edited beside a character CP437 lacks", kit::FieldText::host,
         "\xE2\x82\xAC"
         "5",
         Keys{end} + text("6") + Keys{enter}, "€5",
         "\xE2\x82\xAC"
         "56  "},
        {"host text: two CP437 bytes that form UTF-8 are one character", kit::FieldText::host,
         "\xCD\xBB", Keys{enter}, "ͻ", "\xCD\xBB    "},
        {"a code page: the same bytes are two glyphs", kit::FieldText::codePage, "\xCD\xBB",
         Keys{enter}, "═╗", "\xCD\xBB   "},
        {"a code page takes a typed byte as it is", kit::FieldText::codePage, "\xCD\xBB",
         Keys{end} + text("\xB2") + Keys{enter}, "═╗", "\xCD\xBB\xB2  "},
        {"a code page: deleting a byte moves the rest one cell", kit::FieldText::codePage,
         "\xCD\xBB\xB2", Keys{kit::keyHome, kit::keyDel, enter}, "═╗▓", "\xBB\xB2   "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        kit::headless::start();
        ASSERT_GT(kit::openWindow(2, 5, 22, 67, kit::boxDouble, 3, 3), 0);
        std::string buffer = c.start;
        kit::Form form = kit::beginForm(3, 3);
        kit::addFormField(form, 1, 1, buffer, "?????", Conversion::none, 0, {}, c.form);
        std::string shown;
        kit::headless::onKeyWait([&] {
            // Just the first wait is kept, before any key has changed the field. Field (1, 1)
            // starts at screen (4, 7), and the end column counts too, so this reads its five
            // cells.
            if (shown.empty()) shown = kit::headless::screenText(4, 7, 4, 7 + 4);
        });
        kit::headless::typeKeys(c.keys);
        EXPECT_EQ(kit::runForm(form), kit::formAccepted);
        // Both strings are UTF-8, so the cut is by the byte length of the expected glyphs; the
        // blank cells behind them are left out.
        EXPECT_EQ(shown.substr(0, std::string(c.shown).size()), c.shown);
        EXPECT_EQ(buffer, c.expected);
    }
}

}  // namespace
