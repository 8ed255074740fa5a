/*
 * Drives the kit's key input through the headless console and checks what each reading call
 * returns. A test scripts keys or clicks with the headless type functions and can put keys in
 * front of them with pushKey. readKey, waitKey, readConsoleKey and bufferedInput differ in which
 * of these sources they take and in whether hot keys and the help key act on them. The tests that
 * read keys call headless::start() first, and the line input tests then also check the echo on the
 * screen.
 */
#include "platform/kit/keys.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/kit/console.h"
#include "platform/kit/headless.h"
#include "platform/kit/screen.h"
#include "platform/kit/window.h"

namespace {

// Starts the scripted console before each test. LineInputTest is a separate fixture and makes the
// same call in its test body.
class KeysTest : public ::testing::Test {
  protected:
    void SetUp() override { kit::headless::start(); }
};

TEST(KeyCodes, CharactersCarryTheirPcScanCodes) {
    struct Case {
        int code, expected;
    };
    // Upper and lower case share a scan code: v is 0x2F76 and V is 0x2F56. Control characters keep
    // the scan code of their letter, so 0x01 gives 0x1E01, while 0x82 has no key of its own and
    // gets scan code 0. altKey ignores case, leaves the low byte zero and returns 0 for a
    // character without an Alt code.
    const std::vector<Case> cases = {
        {kit::charKey('v'), 0x2F76},         {kit::charKey('V'), 0x2F56},
        {kit::charKey('y'), 0x1579},         {kit::charKey(' '), 0x3920},
        {kit::charKey('1'), 0x0231},         {kit::charKey('\\'), 0x2B5C},
        {kit::charKey('\r'), kit::keyEnter}, {kit::charKey('\n'), kit::keyCtrlEnter},
        {kit::charKey('\t'), kit::keyTab},   {kit::charKey(0x1B), kit::keyEsc},
        {kit::charKey(0x01), 0x1E01},        {kit::charKey(0x82), 0x0082},  // é from UTF-8 input
        {kit::altKey('x'), 0x2D00},          {kit::altKey('X'), 0x2D00},
        {kit::altKey('s'), 0x1F00},          {kit::altKey('1'), 0x7800},
        {kit::altKey('0'), 0x8100},          {kit::altKey('.'), 0},
    };
    for (size_t i = 0; i < cases.size(); ++i) {
        // The index, counted from 0, is the only way to tell which row failed, as a row holds
        // nothing but two numbers.
        SCOPED_TRACE(i);
        EXPECT_EQ(cases[i].code, cases[i].expected);
    }
}

// The named Alt keys are the codes a typed Alt-letter gives.
TEST(KeyCodes, NamedAltKeysAreTheTypedOnes) {
    struct Case {
        char letter;
        int named;
    };
    const std::vector<Case> cases = {
        {'w', kit::keyAltW}, {'e', kit::keyAltE}, {'r', kit::keyAltR}, {'o', kit::keyAltO},
        {'a', kit::keyAltA}, {'s', kit::keyAltS}, {'d', kit::keyAltD}, {'f', kit::keyAltF},
        {'x', kit::keyAltX}, {'c', kit::keyAltC}, {'v', kit::keyAltV}, {'n', kit::keyAltN},
        {'m', kit::keyAltM},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.letter);
        EXPECT_EQ(kit::altKey(c.letter), c.named);
    }
}

TEST_F(KeysTest, PushedKeysComeFirstOldestFirst) {
    // Scripted before the pushes and still read last: pushed keys go ahead of typed ones whatever
    // the order of the calls.
    kit::headless::typeKeys({kit::charKey('a')});
    kit::pushKey(kit::keyDel);
    kit::pushKey(kit::keyHome);
    EXPECT_EQ(kit::readKey(), kit::keyDel);
    kit::pushKey(kit::keyDown);  // pushed while the queue still holds Home
    EXPECT_EQ(kit::readKey(), kit::keyHome);
    EXPECT_EQ(kit::readKey(), kit::keyDown);
    EXPECT_EQ(kit::readKey(), kit::charKey('a'));
    // Taking the last scripted key doesn't count as running out; only the read after it does, and
    // that read yields Esc.
    EXPECT_FALSE(kit::headless::keysExhausted());
    EXPECT_EQ(kit::readKey(), kit::keyEsc);  // the script ran out
    EXPECT_TRUE(kit::headless::keysExhausted());
}

// readConsoleKey goes straight to the scripted keyboard: the pushed Down stays queued, and y comes
// back without running the action bound to it.
TEST_F(KeysTest, ConsoleKeysBypassTheQueueAndHotKeys) {
    int calls = 0;
    kit::setHotKey(kit::charKey('y'), [&] { ++calls; });
    kit::pushKey(kit::keyDown);
    kit::headless::typeKeys({kit::charKey('y')});
    EXPECT_EQ(kit::readConsoleKey(), kit::charKey('y'));
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(kit::pushedKeyCount(), 1);
}

TEST_F(KeysTest, HotKeysRunTheirActionAndPassOnOrReadOn) {
    std::vector<std::string> log;
    kit::setHotKey(kit::keyF10, [&] { log.push_back("F10"); });
    // The third argument is the key that readKey returns after the action. Without it, as for F10
    // above, the key is swallowed and readKey goes on to the next one.
    kit::setHotKey(
        kit::altKey('q'), [&] { log.push_back("Alt-Q"); }, kit::keyEsc);
    kit::headless::typeKeys({kit::keyF10, kit::charKey('a'), kit::altKey('q'), kit::keyF10});
    EXPECT_EQ(kit::readKey(), kit::charKey('a'));  // F10 was used up
    EXPECT_EQ(kit::readKey(), kit::keyEsc);        // Alt-Q passes Esc on
    // Has to be copied before the table is emptied, so that both bindings can be put back
    // afterwards.
    const kit::HotKeys saved = kit::hotKeys();
    kit::setHotKeys({});
    EXPECT_EQ(kit::readKey(), kit::keyF10);  // unbound now
    kit::setHotKeys(saved);
    EXPECT_EQ(kit::hotKeys().size(), 2u);
    // F10 was typed twice but logged once, since the second came while nothing was bound.
    EXPECT_EQ(log, (std::vector<std::string>{"F10", "Alt-Q"}));
}

TEST_F(KeysTest, HelpKeyRunsTheHandlerOnceAndNeverNests) {
    int shown = 0;
    int seenInside = 0;
    kit::setHelpHandler(kit::keyF1, [&] {
        ++shown;
        EXPECT_TRUE(kit::inHelp());
        seenInside = kit::readKey();  // F1 inside help is an ordinary key there
        kit::readKey();               // Esc closes the help
    });
    // The outer waitKey takes the first F1 and runs the handler, which reads the second F1 and the
    // Esc from the same script. The wait then goes on and returns x.
    kit::headless::typeKeys({kit::keyF1, kit::keyF1, kit::keyEsc, kit::charKey('x')});
    EXPECT_EQ(kit::waitKey(), kit::charKey('x'));
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(seenInside, kit::keyF1);
    EXPECT_FALSE(kit::inHelp());
    // A null handler turns help off, and F1 reaches the reader as an ordinary key again.
    kit::setHelpHandler(kit::keyF1, nullptr);
    kit::headless::typeKeys({kit::keyF1});
    EXPECT_EQ(kit::readKey(), kit::keyF1);
}

TEST_F(KeysTest, WaitKeyDiscardsTypeAheadButNotPushedKeys) {
    // typeAhead stands for keys struck before the program asks, typeKeys for keys struck once it
    // waits. That is why 1 and 2 are lost here and 3 is the answer.
    kit::headless::typeAhead({kit::charKey('1'), kit::charKey('2')});
    kit::headless::typeKeys({kit::charKey('3')});
    EXPECT_TRUE(kit::keyReady());
    EXPECT_EQ(kit::waitKey(), kit::charKey('3'));

    kit::headless::typeAhead({kit::charKey('4')});
    EXPECT_TRUE(kit::keyReady());  // taken early: still discarded by waitKey
    kit::pushKey(kit::keyHome);
    // The pushed Home answers the wait, yet the type-ahead 4 is discarded all the same, so no key
    // is ready afterwards.
    EXPECT_EQ(kit::waitKey(), kit::keyHome);
    EXPECT_FALSE(kit::keyReady());

    kit::headless::typeAhead({kit::charKey('5')});
    EXPECT_EQ(kit::readKey(), kit::charKey('5'));  // readKey keeps type-ahead
}

// A key typed as soon as the prompt shows answers it: the type-ahead goes before the prompt
// is written, never after.
TEST_F(KeysTest, WaitKeyAfterWritesThePromptOnceTheTypeAheadIsGone) {
    kit::headless::typeAhead({kit::charKey('1')});
    kit::headless::typeKeys({kit::charKey('y')});
    std::string shownWhenRead;
    // Copies the whole screen while the reader waits for its key, which shows that the prompt was
    // already there when y was read.
    kit::headless::onKeyWait([&] { shownWhenRead = kit::headless::screenText(0, 0, 24, 79); });
    EXPECT_EQ(kit::waitKeyAfter("Press any key..."), kit::charKey('y'));
    EXPECT_NE(shownWhenRead.find("Press any key..."), std::string::npos);
    EXPECT_FALSE(kit::keyReady());
}

TEST_F(KeysTest, MouseButtonsAnswerAWaitAndReachReportingReaders) {
    kit::MouseEvent left;
    left.row = 4;
    left.col = 7;
    left.button = 1;
    left.pressed = true;
    kit::MouseEvent right = left;
    right.button = 2;
    kit::headless::typeMouse(left);
    kit::headless::typeMouse(right);
    // waitKey turns a left click into Enter and a right click into Esc, so a prompt can be
    // answered with the mouse even when reporting is off.
    EXPECT_EQ(kit::waitKey(), kit::keyEnter);
    EXPECT_EQ(kit::waitKey(), kit::keyEsc);

    kit::headless::typeMouse(left);
    kit::headless::typeKeys({kit::charKey('k')});
    EXPECT_EQ(kit::readKey(), kit::charKey('k'));  // no reporting: the click is dropped

    kit::setMouseReporting(true);
    kit::headless::typeMouse(left);
    EXPECT_EQ(kit::readKey(), kit::keyMouse);
    // keyMouse says only that something happened with the mouse; the position has to be fetched
    // separately.
    EXPECT_EQ(kit::lastMouseEvent().row, 4);
    EXPECT_EQ(kit::lastMouseEvent().col, 7);
}

struct LineCase {
    // Becomes part of the gtest name, so it must be unique and hold no spaces or punctuation.
    const char* name;
    // The room given to bufferedInput, one more than the number of characters it accepts: 2 takes
    // one character and 1 takes none.
    int n;
    std::vector<int> keys;
    std::string result;
    int bells;
    // Must stay below result, because members are initialised in order and this default copies it.
    std::string shown = result;  // the echo, in CP437 cells, when it differs from the result
};

// gtest names the case and prints the parameter by this: its name, not its bytes (pointers).
void PrintTo(const LineCase& c, std::ostream* out) {
    *out << c.name;
}

class LineInputTest : public ::testing::TestWithParam<LineCase> {};

std::vector<int> typed(const std::string& s) {
    std::vector<int> k;
    // unsigned char keeps bytes from 0x80 up positive: 0x82 would otherwise reach charKey as a
    // negative number where char is signed.
    for (unsigned char c : s) k.push_back(kit::charKey(c));
    return k;
}

// Appends to its own copy of the left list, so cases can chain typed text and special keys from
// left to right.
std::vector<int> operator+(std::vector<int> a, const std::vector<int>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

TEST_P(LineInputTest, TypesALine) {
    const LineCase& c = GetParam();
    kit::headless::start();
    kit::openWindow(18, 2, 20, 78, kit::boxDouble, 0x04, 0x0E);
    kit::windowPuts("Path ==> ");
    kit::headless::typeKeys(c.keys);
    EXPECT_EQ(kit::bufferedInput(c.n), c.result);
    EXPECT_EQ(kit::headless::bellCount(), c.bells);
    EXPECT_EQ(kit::headless::keysLeft(), 0);
    // The frame's left edge is at column 2, so text starts at 3 and the nine-character prompt puts
    // the input at 12. One cell more than the echo is read: it must be blank, which proves that
    // erased characters are gone from the screen.
    EXPECT_EQ(kit::screenBytes(19, 12, static_cast<int>(c.shown.size()) + 1), c.shown + " ");
}

// A key that can't be accepted rings once: with room 1, both a and b ring. Room counts characters,
// so room 3 takes two ü, four bytes in UTF-8, and the third rings. Backspace on an empty line is
// silent.
INSTANTIATE_TEST_SUITE_P(
    Cases, LineInputTest,
    ::testing::Values(
        LineCase{"Plain", 80, typed("sub\\new\r"), "sub\\new", 0},
        LineCase{"EnterAlone", 80, typed("\r"), "", 0},
        LineCase{"RoomOneTakesNothing", 1, typed("ab\r"), "", 2},
        LineCase{"RoomTwoTakesOne", 2, typed("ab\r"), "a", 1},
        LineCase{
            "BackspaceAtStart", 10, {kit::keyBackspace, kit::charKey('x'), kit::keyEnter}, "x", 0},
        LineCase{"BackspaceErases", 10,
                 typed("abc") + std::vector<int>{kit::keyBackspace} + typed("d\r"), "abd", 0},
        LineCase{"EscErasesTheLine", 10,
                 typed("abc") + std::vector<int>{kit::keyEsc} + typed("z\r"), "z", 0},
        LineCase{"EscThenEnterIsNothing", 10,
                 typed("abc") + std::vector<int>{kit::keyEsc, kit::keyEnter}, "", 0},
        LineCase{"ExtendedKeysRing", 10, std::vector<int>{kit::keyF1, kit::keyUp} + typed("q\r"),
                 "q", 2},
        // Keys come as CP437 bytes; host names are UTF-8: é, t, Θ.
        LineCase{"TypedTextComesInTheHostsEncoding", 10, typed("\x82t\xE9\r"), "\xC3\xA9t\xCE\x98",
                 0, "\x82t\xE9"},
        LineCase{"RoomCountsCharactersNotBytes", 3, typed("\x81\x81\x81\r"), "\xC3\xBC\xC3\xBC", 1,
                 "\x81\x81"}),
    [](const ::testing::TestParamInfo<LineCase>& p) { return std::string(p.param.name); });

// Line input reads only from the keyboard script: the pushed p stays queued, and F1 neither opens
// help nor enters the line.
TEST_F(KeysTest, LineInputTakesNoPushedKeysAndNoHelp) {
    int helps = 0;
    kit::setHelpHandler(kit::keyF1, [&] { ++helps; });
    kit::pushKey(kit::charKey('p'));
    kit::headless::typeKeys({kit::keyF1, kit::charKey('a'), kit::keyEnter});
    EXPECT_EQ(kit::bufferedInput(5), "a");
    EXPECT_EQ(helps, 0);
    EXPECT_EQ(kit::pushedKeyCount(), 1);
}

TEST_F(KeysTest, LongLineShowsItsEndInTheField) {
    kit::openWindow(0, 0, 2, 11, kit::boxSingle, 7, 7);  // inside 1 x 10
    kit::windowPuts("> ");
    kit::headless::typeText("abcdefghij\r");
    EXPECT_EQ(kit::bufferedInput(80), "abcdefghij");
    // The prompt leaves 8 of the 10 cells. The field shows the last 7 characters, defghij, and a
    // blank behind them, while the returned line keeps all ten.
    EXPECT_EQ(kit::screenBytes(1, 1, 10), "> defghij ");
    EXPECT_EQ(kit::screenBytes(0, 0, 1), "\xDA");  // nothing scrolled or ran over the frame
}

}  // namespace
