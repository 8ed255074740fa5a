/*
 * Feeds raw names to the showable function and compares the text it would put on the screen.
 * Printable ASCII and well-formed UTF-8 pass unchanged, while control characters and broken
 * sequences are masked.
 */
#include "platform/dos/console.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Names from a disk reach the terminal only in this form: nothing in it may act on the terminal.
TEST(ConsoleShowable, KeepsPrintableTextAndHidesWhatWouldActOnTheTerminal) {
    struct Case {
        const char* what;
        std::string raw;
        std::string shown;
    };
    const std::vector<Case> cases = {
        {"plain ASCII", "C:\\UTIL\\ARC", "C:\\UTIL\\ARC"},
        {"escape sequence", "A\x1b[2JB", "A?[2JB"},
        {"line end and tab", "A\r\n\tB", "A???B"},
        {"DEL", "A\x7f", "A?"},
        {"UTF-8 letters",
         "Stra\xc3\x9f"
         "e \xe2\x82\xac",
         "Stra\xc3\x9f"
         "e \xe2\x82\xac"},
        {"four-byte UTF-8", "\xf0\x9f\x98\x80", "\xf0\x9f\x98\x80"},
        {"CP437 byte", "ARC\x82", "ARC?"},
        {"C1 CSI as a raw byte",
         "A\x9b"
         "2J",
         "A?2J"},
        {"C1 CSI encoded as UTF-8",
         "A\xc2\x9b"
         "2J",
         "A??2J"},
        {"overlong slash", "\xc0\xaf", "??"},
        {"surrogate", "\xed\xa0\x80", "???"},
        {"cut-off sequence at the end", "AB\xe2\x82", "AB??"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(dos::console::showable(c.raw), c.shown) << c.what;
    }
}

}  // namespace
