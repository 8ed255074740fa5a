/*
 * Feeds raw terminal bytes to kit::InputDecoder and checks the keys, mouse events and mode reports
 * that come out. Bytes go in through feed(), finished events are collected with take(), and
 * timeout() stands for the pause after which an unfinished sequence must be settled. waiting()
 * tells whether bytes are still held back for more input. The table-driven tests build a new
 * decoder for each row, so bytes held from one row can't change the next.
 */
#include "platform/kit/input_decoder.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

using Keys = std::vector<int>;

// Keeps the order of the events but only their key codes. A mode report shows up here as key 0, so
// a stray one would still break a comparison.
Keys keysOf(const std::vector<kit::InputEvent>& events) {
    Keys k;
    for (const auto& e : events) k.push_back(e.key);
    return k;
}

struct Case {
    // Ends at the first NUL, so a row can't contain a zero byte.
    const char* bytes;
    Keys keys;  // after the bytes and the wait that follows them
};

// What xterm, rxvt, the Linux console and VT220s send for the keys the program uses.
TEST(InputDecoder, TerminalSequencesGiveDosKeyCodes) {
    // A code has the PC scan code in its high byte and the character in its low byte: a is 0x1E61,
    // while Alt-X, which types no character, is 0x2D00. In the modifier parameter 2 means Shift, 3
    // Alt and 5 Ctrl. When adding rows, note that a hex escape in a literal swallows any hex
    // digits that follow it, so ESC followed by such a character needs a split literal.
    const std::vector<Case> cases = {
        {"a", {0x1E61}},
        {"\r", {kit::keyEnter}},
        {"\n", {kit::keyCtrlEnter}},
        {"\t", {kit::keyTab}},
        {"\x7f", {kit::keyBackspace}},
        {"\x08", {kit::keyBackspace}},
        {"\x1b", {kit::keyEsc}},
        {"\x1b\x1b", {kit::keyEsc, kit::keyEsc}},
        {"\x1bx", {0x2D00}},  // Alt-X as ESC prefix
        {"\x1bS", {0x1F00}},  // Alt-Shift-S is Alt-S
        {"\x1bO", {0x1800}},  // Alt-Shift-O: an SS3 that never finished
        {"\x1b[A", {kit::keyUp}},
        {"\x1bOB", {kit::keyDown}},
        {"\x1b[C\x1b[D", {kit::keyRight, kit::keyLeft}},
        {"\x1b[H", {kit::keyHome}},
        {"\x1b[F", {kit::keyEnd}},
        {"\x1b[1~", {kit::keyHome}},
        {"\x1b[4~", {kit::keyEnd}},
        {"\x1b[5~\x1b[6~", {kit::keyPgUp, kit::keyPgDn}},
        {"\x1b[2~", {kit::keyIns}},
        {"\x1b[3~", {kit::keyDel}},
        {"\x1b[Z", {kit::keyShiftTab}},
        {"\x1bOP", {kit::keyF1}},
        {"\x1b[11~", {kit::keyF1}},
        {"\x1b[[A", {kit::keyF1}},  // Linux console
        {"\x1bOS", {kit::keyF4}},
        {"\x1b[15~", {kit::keyF5}},
        {"\x1b[17~", {kit::keyF6}},
        {"\x1b[21~", {kit::keyF10}},
        {"\x1b[24~", {kit::keyF12}},
        {"\x1b[17;2~", {kit::keyShiftF6}},
        {"\x1b[29~", {kit::keyShiftF6}},  // rxvt
        {"\x1b[1;2P", {kit::keyShiftF1}},
        {"\x1b[1;5D", {kit::keyCtrlLeft}},
        {"\x1b[1;3C", {0x9D00}},  // Alt-Right
        {"\x1b[5;5~", {kit::keyCtrlPgUp}},
        {"\x1b[99~", {}},  // unknown: dropped
        {"\x1b[", {kit::keyEsc, 0x1A5B}},
        {"\xc3\xa9", {0x0082}},  // é as CP437
        {"\xe2\x82\xac", {}},    // € has no CP437 byte
        {"\xc3", {}},            // cut-off UTF-8
        {"\x1b[<0;5;3M", {kit::keyMouse}},
        {"\x1b[M !!", {kit::keyMouse}},
    };
    for (const Case& c : cases) {
        // PrintToString escapes the control bytes, so a failure message doesn't send live escape
        // sequences to the terminal.
        SCOPED_TRACE(testing::PrintToString(std::string(c.bytes)));
        kit::InputDecoder d;
        d.feed(c.bytes);
        // Needed for rows such as a lone ESC, which could still be the start of a longer sequence
        // until the wait is over.
        d.timeout();
        EXPECT_EQ(keysOf(d.take()), c.keys);
        // Also holds for rows that yield no key, such as the cut-off UTF-8 byte: it is discarded,
        // not kept for the next feed.
        EXPECT_FALSE(d.waiting());
    }
}

TEST(InputDecoder, WaitsForTheRestOfASplitSequence) {
    kit::InputDecoder d;
    d.feed("\x1b");
    EXPECT_TRUE(d.waiting());
    EXPECT_TRUE(d.take().empty());
    d.feed("[1");
    EXPECT_TRUE(d.take().empty());
    // Completes ESC [17;2~, which is Shift-F6. The q right behind it must come out of the same
    // take() as a key of its own.
    d.feed("7;2~q");
    EXPECT_EQ(keysOf(d.take()), (Keys{kit::keyShiftF6, 0x1071}));
    EXPECT_FALSE(d.waiting());

    d.feed("\xc3");
    EXPECT_TRUE(d.waiting());
    d.feed("\xbc");
    EXPECT_EQ(keysOf(d.take()), (Keys{0x0081}));  // ü

    // The cut falls inside the column number: 1 and 0 must join to 10. Reports count from 1 and
    // events from 0, so 10;20 becomes column 9, row 19, and the final small m marks a release.
    d.feed("\x1b[<0;1");
    EXPECT_TRUE(d.take().empty());
    d.feed("0;20m");
    const auto events = d.take();
    // ASSERT stops the test here, since events[0] doesn't exist if the list is empty.
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].mouse.col, 9);
    EXPECT_EQ(events[0].mouse.row, 19);
    EXPECT_FALSE(events[0].mouse.pressed);
}

// A parameter of more digits than an int holds is read without overflow: one key, nothing held.
TEST(InputDecoder, OverlongParametersGiveOneKey) {
    for (const char* bytes : {"\x1bO1111111111111P", "\x1b[1;99999999999999A",
                              "\x1b[99999999999999~x", "\x1b[<99999999999;9999999999;1M"}) {
        SCOPED_TRACE(bytes);
        kit::InputDecoder d;
        d.feed(bytes);
        d.timeout();
        // Which key results is left open; the test asks only that something comes out and that no
        // digits stay held.
        EXPECT_FALSE(d.take().empty());
        EXPECT_FALSE(d.waiting());
    }
}

// A sequence cut short by a new ESC is dropped; the sequence after it still counts, whether
// the bytes come in one read or byte by byte.
TEST(InputDecoder, AnEscAbandonsAnUnfinishedSequence) {
    // In the row ending in ESC x, the second ESC throws away ESC [1; and then serves as the Alt
    // prefix itself, giving 0x2D00. The last row ends in a bare ESC, which becomes a key only at
    // the timeout.
    const std::vector<Case> cases = {
        {"\x1b[1;\x1b[B", {kit::keyDown}},   {"\x1b[\x1b[B", {kit::keyDown}},
        {"\x1bO\x1bOB", {kit::keyDown}},     {"\x1bO1\x1b[A", {kit::keyUp}},
        {"\x1b[?\x1b[B", {kit::keyDown}},    {"\x1b[[\x1b[B", {kit::keyDown}},
        {"\x1b[<0;5\x1b[B", {kit::keyDown}}, {"\x1b[1;\x1bx", {0x2D00}},
        {"\x1b[1;\x1b", {kit::keyEsc}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(std::string(c.bytes)));
        kit::InputDecoder whole;
        whole.feed(c.bytes);
        whole.timeout();
        EXPECT_EQ(keysOf(whole.take()), c.keys);
        EXPECT_FALSE(whole.waiting());

        kit::InputDecoder bytewise;
        Keys keys;
        for (const char* b = c.bytes; *b != 0; ++b) {
            bytewise.feed(std::string_view(b, 1));
            // Taking after each byte catches keys released too early: an ESC given out before its
            // x arrived would appear as an extra Esc.
            for (int k : keysOf(bytewise.take())) keys.push_back(k);
        }
        bytewise.timeout();
        for (int k : keysOf(bytewise.take())) keys.push_back(k);
        EXPECT_EQ(keys, c.keys);
    }
}

TEST(InputDecoder, MouseReportsGiveScreenPositionsAndButtons) {
    struct MouseCase {
        const char* bytes;
        int row, col, button;
        bool pressed;
        int wheel;
    };
    // Reports put the column first and count from 1, so 2;80;25 is row 24, column 79. Buttons are
    // renumbered: 0 becomes 1, 2 stays 2 and 1 becomes 3; 64 and 65 are wheel steps with no
    // button. In the older form each value is a byte raised by 32: + is 43, giving 11 and so
    // position 10, and # is 35, giving 3, a release that doesn't say which button.
    const std::vector<MouseCase> cases = {
        {"\x1b[<0;1;1M", 0, 0, 1, true, 0},  {"\x1b[<2;80;25M", 24, 79, 2, true, 0},
        {"\x1b[<1;3;4M", 3, 2, 3, true, 0},  {"\x1b[<64;3;4M", 3, 2, 0, true, -1},
        {"\x1b[<65;3;4M", 3, 2, 0, true, 1}, {"\x1b[M ++", 10, 10, 1, true, 0},
        {"\x1b[M\"++", 10, 10, 2, true, 0},  {"\x1b[M#++", 10, 10, 0, false, 0},
    };
    for (const MouseCase& c : cases) {
        SCOPED_TRACE(testing::PrintToString(std::string(c.bytes)));
        kit::InputDecoder d;
        d.feed(c.bytes);
        // No timeout() comes before this, because a complete report must be delivered at once.
        const auto events = d.take();
        ASSERT_EQ(events.size(), 1u);
        EXPECT_EQ(events[0].key, kit::keyMouse);
        EXPECT_EQ(events[0].mouse.row, c.row);
        EXPECT_EQ(events[0].mouse.col, c.col);
        EXPECT_EQ(events[0].mouse.button, c.button);
        EXPECT_EQ(events[0].mouse.pressed, c.pressed);
        EXPECT_EQ(events[0].mouse.wheel, c.wheel);
    }
}

TEST(InputDecoder, TerminfoSequencesAndTheMetaBit) {
    kit::InputDecoder d;
    d.addSequence("\x1b[[F", kit::keyShiftF6);  // a terminal's own choice
    d.addSequence("\x1bOw", kit::keyEnd);
    d.feed("\x1b[[F\x1bOw");
    EXPECT_EQ(keysOf(d.take()), (Keys{kit::keyShiftF6, kit::keyEnd}));

    // With true, a set high bit means Alt instead of UTF-8: 0xf8 without that bit is 0x78, the
    // letter x, giving 0x2D00.
    kit::InputDecoder meta(true);
    meta.feed("\xf8\xe1");  // Meta-x, Meta-a
    EXPECT_EQ(keysOf(meta.take()), (Keys{0x2D00, 0x1E00}));
}

}  // namespace

namespace {

// A terminal's answer to a mode request comes between keys, split or whole, and is no key.
TEST(InputDecoder, ModeReportsAreNoKeys) {
    struct Report {
        const char* bytes;
        int mode, state;  // mode 0: nothing reported
        Keys keys;
    };
    // A report arrives as an event with key 0, in its place among the keys, so the row with a and
    // b expects three entries. Malformed reports leave no event at all.
    const std::vector<Report> cases = {
        {"\x1b[?69;2$y", 69, 2, {0}},
        {"a\x1b[?69;1$yb", 69, 1, {0x1E61, 0, 0x3062}},
        {"\x1b[?69;0$y\x1bOB", 69, 0, {0, kit::keyDown}},
        {"\x1b[?69$y", 0, 0, {}},   // no state: dropped
        {"\x1b[?;2$y", 0, 0, {}},   // no mode: dropped
        {"\x1b[?69;2y", 0, 0, {}},  // not a report
        {"\x1b[?69;2$\x1b[B", 0, 0, {kit::keyDown}},
    };
    for (const Report& c : cases) {
        SCOPED_TRACE(testing::PrintToString(std::string(c.bytes)));
        for (bool bytewise : {false, true}) {
            kit::InputDecoder d;
            std::vector<kit::InputEvent> events;
            if (bytewise) {
                for (const char* b = c.bytes; *b != 0; ++b) {
                    d.feed(std::string_view(b, 1));
                    for (const auto& e : d.take()) events.push_back(e);
                }
            } else {
                d.feed(c.bytes);
            }
            d.timeout();
            for (const auto& e : d.take()) events.push_back(e);
            EXPECT_EQ(keysOf(events), c.keys);
            // The mode alone decides whether there was a report, since state 0 is a valid answer,
            // as in the third row.
            int mode = 0, state = 0;
            for (const auto& e : events)
                if (e.reportedMode != 0) {
                    mode = e.reportedMode;
                    state = e.modeState;
                }
            EXPECT_EQ(mode, c.mode);
            EXPECT_EQ(state, c.state);
        }
    }
}

}  // namespace
