// The cheapest cursor move, on xterm's capabilities: the shortest of what the terminal offers.
#include "platform/kit/cursor_motion.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

using kit::detail::cheapestMotion;
using kit::detail::MotionCaps;

MotionCaps xterm() {
    MotionCaps m;
    m.cup = "\x1b[%i%p1%d;%p2%dH";
    m.cuf = "\x1b[%p1%dC";
    m.cub = "\x1b[%p1%dD";
    m.cuu = "\x1b[%p1%dA";
    m.cud = "\x1b[%p1%dB";
    m.cuf1 = "\x1b[C";
    m.cub1 = "\b";
    m.cuu1 = "\x1b[A";
    m.hpa = "\x1b[%i%p1%dG";
    m.vpa = "\x1b[%i%p1%dd";
    m.cr = "\r";
    return m;  // cud1 (LF) left out, as under ONLCR
}

TEST(CursorMotion, ShortestMoveAmongWhatTheTerminalOffers) {
    struct Case {
        const char* name;
        int fromRow, fromCol, row, col;
        const char* gap;  // the cells in between as the terminal shows them; nullptr: not usable
        std::string want;
    };
    const std::vector<Case> cases = {
        {"position unknown", -1, -1, 4, 10, nullptr, "\x1b[5;11H"},
        {"already there", 4, 10, 4, 10, nullptr, ""},
        {"three left", 4, 10, 4, 7, nullptr, "\b\b\b"},
        {"far left", 4, 60, 4, 2, nullptr, "\x1b[3G"},
        {"two right, cells rewritten", 4, 10, 4, 12, "ab", "ab"},
        {"two right, cells not usable", 4, 10, 4, 12, nullptr, "\x1b[2C"},
        {"five right", 4, 10, 4, 15, ".....", "\x1b[5C"},
        {"one up, same column", 9, 30, 8, 30, nullptr, "\x1b[A"},
        {"far up", 20, 30, 2, 30, nullptr, "\x1b[3d"},
        {"start of the next row", 12, 50, 13, 0, nullptr, "\r\x1b[1B"},
        {"start of the row", 4, 50, 4, 0, nullptr, "\r"},
        {"next row, one column in", 12, 50, 13, 1, "X", "\r\x1b[1BX"},
        {"elsewhere", 3, 70, 20, 5, nullptr, "\x1b[21;6H"},
    };
    const MotionCaps caps = xterm();
    for (const Case& c : cases) {
        const kit::detail::GapText gap = [&c](int, int from, int to) -> std::optional<std::string> {
            if (c.gap == nullptr) return std::nullopt;
            return std::string(c.gap).substr(0, static_cast<size_t>(to - from));
        };
        EXPECT_EQ(cheapestMotion(caps, c.fromRow, c.fromCol, c.row, c.col, gap), c.want) << c.name;
    }
}

// Under ONLCR a line feed goes to the start of the next row: two bytes on the terminal (CR LF)
// where CR and a count take six. Never from the last row, where it would scroll the screen.
TEST(CursorMotion, ALineFeedSentAsCrLfStartsTheNextRow) {
    MotionCaps caps = xterm();
    caps.nel = "\n";
    struct Case {
        const char* name;
        int fromRow, fromCol, row, col;
        std::string want;
    };
    const std::vector<Case> cases = {
        {"start of the next row", 12, 50, 13, 0, "\n"},
        {"next row, seven columns in: no shorter on the terminal", 4, 20, 5, 7, "\x1b[6;8H"},
        {"next row, one column in", 4, 20, 5, 1, "\n\x1b[C"},
        {"two rows down", 4, 20, 6, 0, "\n\n"},
        {"far down: a count wins", 2, 20, 20, 0, "\r\x1b[21d"},
        {"same row: no line feed", 4, 20, 4, 0, "\r"},
        {"up: no line feed", 5, 20, 4, 0, "\r\x1b[A"},
        {"onto the last row", 23, 10, 24, 0, "\n"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(cheapestMotion(caps, c.fromRow, c.fromCol, c.row, c.col, nullptr), c.want)
            << c.name;
}

// Filled capabilities are kept for the next move; a capability changed in place is filled anew.
TEST(CursorMotion, AFilledCapabilityFollowsItsText) {
    MotionCaps caps;
    caps.cup = "\x1b[%i%p1%d;%p2%dH";
    EXPECT_EQ(cheapestMotion(caps, -1, -1, 4, 10, nullptr), "\x1b[5;11H");
    EXPECT_EQ(cheapestMotion(caps, -1, -1, 4, 10, nullptr), "\x1b[5;11H");
    caps.cup = "\x1b[%i%p1%d;%p2%df";
    EXPECT_EQ(cheapestMotion(caps, -1, -1, 4, 10, nullptr), "\x1b[5;11f");
}

TEST(CursorMotion, MissingCapabilitiesAreNotUsed) {
    MotionCaps bare;
    bare.cup = "\x1b[%i%p1%d;%p2%dH";
    EXPECT_EQ(cheapestMotion(bare, 4, 10, 4, 7, nullptr), "\x1b[5;8H");
    EXPECT_EQ(cheapestMotion(bare, 4, 50, 5, 0, nullptr), "\x1b[6;1H");
    bare.cub1 = "\b";
    EXPECT_EQ(cheapestMotion(bare, 4, 10, 4, 7, nullptr), "\b\b\b");
}

}  // namespace
