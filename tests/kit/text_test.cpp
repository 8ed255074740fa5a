/*
 * Checks how text turns into screen cells and back: CP437 bytes to Unicode and ASCII, file names
 * of unknown encoding to cells, and printf-style formatting. Most tests call conversion functions
 * directly and compare the results with tables. The one on name writes goes through the headless
 * screen instead, writing by several routes and reading the cells back both as CP437 bytes and as
 * UTF-8.
 */
#include "platform/kit/text.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/kit/console.h"
#include "platform/kit/headless.h"
#include "platform/kit/screen.h"
#include "platform/kit/window.h"

namespace {

// A sample of the glyph table: the graphics the program draws with and the letters of old
// CP437 archive names, each with the Unicode character and the ASCII look-alike it shows as.
TEST(Cp437, GlyphsMapToUnicodeAndToAsciiLookalikes) {
    struct Case {
        uint8_t byte;
        char32_t unicode;
        char ascii;
    };
    const std::vector<Case> cases = {
        {0x00, U' ', ' '},      {0x10, U'\u25BA', '>'}, {0x11, U'\u25C4', '<'},
        {0x41, U'A', 'A'},      {0x7F, U'\u2302', '^'}, {0x81, U'\u00FC', 'u'},
        {0x8E, U'\u00C4', 'A'}, {0x9C, U'\u00A3', 'L'}, {0xB0, U'\u2591', '#'},
        {0xB3, U'\u2502', '|'}, {0xB5, U'\u2561', '+'}, {0xBA, U'\u2551', '|'},
        {0xC4, U'\u2500', '-'}, {0xC5, U'\u253C', '+'}, {0xC6, U'\u255E', '+'},
        {0xCD, U'\u2550', '='}, {0xD1, U'\u2564', '+'}, {0xDB, U'\u2588', '#'},
        {0xDC, U'\u2584', '_'}, {0xDF, U'\u2580', '-'}, {0xE1, U'\u00DF', 'B'},
        {0xFB, U'\u221A', '*'}, {0xFE, U'\u25A0', '#'}, {0xFF, U'\u00A0', ' '},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.byte));
        EXPECT_EQ(kit::cp437ToUnicode(c.byte), c.unicode);
        EXPECT_EQ(kit::asciiLookalike(c.byte), c.ascii);
        // These two show as blanks and are left out of the way back. For 0x00 it could not work,
        // since U' ' belongs to byte 0x20.
        if (c.byte != 0x00 && c.byte != 0xFF) {
            EXPECT_EQ(kit::unicodeToCp437(c.unicode), c.byte);
        }
    }
    // Every look-alike is printable ASCII, so nothing raw reaches a plain terminal.
    for (int b = 0; b < 256; ++b) {
        const char a = kit::asciiLookalike(static_cast<uint8_t>(b));
        EXPECT_TRUE(a >= 0x20 && a < 0x7F) << b;
    }
    // The euro sign is not in CP437, and -1 cannot be mistaken for one of the 256 bytes.
    EXPECT_EQ(kit::unicodeToCp437(U'\u20AC'), -1);
}

TEST(Glyphs, NamesShowValidUtf8AsOneCellAndOtherBytesAsCp437) {
    struct Case {
        const char* name;
        std::string bytes;
        std::string cells;  // CP437 bytes of the cells ('?' where CP437 has no glyph)
        int width;
    };
    // Valid UTF-8 gives one cell per character: the 7 bytes of the Polish name make 4 cells, two
    // of them "?" because CP437 lacks those letters. Malformed bytes each get a cell of their own,
    // so the overlong slash C0 AF has width 2. The wide character also counts as one cell, giving
    // 1 + 4 = 5. Some literals are split because a following "b", "c" or "d" would be read as part
    // of the hex escape.
    const std::vector<Case> cases = {
        {"Ascii", "FILE.ZIP", "FILE.ZIP", 8},
        {"Utf8InCp437", "caf\xc3\xa9.txt", "caf\x82.txt", 8},
        {"Cp437Name", "CAF\x90.ARC", "CAF\x90.ARC", 8},
        {"Utf8NotInCp437",
         "\xc5\x82\xc3\xb3"
         "d\xc5\xba",
         "?\xa2"
         "d?",
         4},
        {"WideCharacter", "\xe6\x97\xa5.txt", "?.txt", 5},
        {"Unprintable",
         "a\xe2\x80\x8b"
         "b",
         "a?b", 3},
        {"Overlong", "\xc0\xaf", "\xc0\xaf", 2},
        {"Surrogate", "\xed\xa0\x80", "\xed\xa0\x80", 3},
        {"CutOff", "ab\xe2\x82", "ab\xe2\x82", 4},
        {"ControlBytes",
         "a\rb\x1b"
         "c",
         "a\rb\x1b"
         "c",
         5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string shown;
        // The ch field holds the CP437 byte, so the joined cells compare directly with the
        // expected string.
        for (const kit::Cell& cell : kit::decodeGlyphs(c.bytes))
            shown += static_cast<char>(cell.ch);
        EXPECT_EQ(shown, c.cells);
        EXPECT_EQ(kit::displayWidth(c.bytes), c.width);
    }
    // A "?" in ch does not lose the character: the cell also keeps the code point in uni, from
    // which cellToUtf8() rebuilds the original bytes.
    const std::vector<kit::Cell> polish = kit::decodeGlyphs("\xc5\x82");
    ASSERT_EQ(polish.size(), 1u);
    EXPECT_EQ(polish[0].uni, U'\u0142');  // shown as itself where the terminal can
    EXPECT_EQ(kit::cellToUtf8(polish[0]), "\xc5\x82");
}

TEST(Glyphs, FitToCellsCountsCellsNotBytes) {
    // The accented name has 5 bytes but 4 cells, so it gets two spaces to reach 6. In the last
    // line a limit of 2 cells keeps 4 bytes; cutting by bytes would lose a letter.
    EXPECT_EQ(kit::fitToCells("caf\xc3\xa9", 6), "caf\xc3\xa9  ");
    EXPECT_EQ(kit::fitToCells("VERYLONGNAME.ZIP", 12), "VERYLONGNAME");
    EXPECT_EQ(kit::fitToCells("\xc5\x82\xc5\x82\xc5\x82", 2), "\xc5\x82\xc5\x82");
}

TEST(Glyphs, NameWritesShowControlBytesWhereProgramTextsActOnThem) {
    kit::headless::start();
    kit::openWindow(0, 0, 3, 19, kit::boxNone, 7, 7);
    // CR, ESC and LF each take up a cell here, making 7 cells in all. Through windowPuts() or
    // windowPrintf() they would move the cursor or change the attribute.
    kit::writeAt(0, 0, 7,
                 "a\rb\x1b"
                 "Ac\n");
    EXPECT_EQ(kit::screenBytes(0, 0, 7),
              "a\rb\x1b"
              "Ac\n");
    // The row comes back as UTF-8, so 13 counts bytes: 4 letters of one byte and 3 glyphs of
    // three.
    EXPECT_EQ(kit::headless::rowText(0).substr(0, 13),
              "a\xe2\x99\xaa"
              "b\xe2\x86\x90"
              "Ac\xe2\x97\x99");
    kit::windowGotoxy(1, 0);
    kit::windowPutsGlyphs("x\ny");
    EXPECT_EQ(kit::screenBytes(1, 0, 3), "x\ny");
    kit::gotoxy(2, 0);
    // Here 0x07 must be stored as a glyph; a ring would show up in the bell count below.
    kit::cputsGlyphs("\xc3\xa9\x07");
    EXPECT_EQ(kit::screenBytes(2, 0, 2), "\x82\x07");
    EXPECT_EQ(kit::headless::bellCount(), 0);
}

TEST(Format, FormatsLikePrintfOfAnyLength) {
    EXPECT_EQ(kit::formatText("[Entries:%4d]", 0), "[Entries:   0]");
    // The five characters of the name are padded to 12, and %c must pass 0xFB through as a single
    // byte.
    EXPECT_EQ(kit::formatText("%-12s%c", "A.ZIP", 0xFB), "A.ZIP       \xFB");
    // The result is 1002 characters long, which would expose a small fixed buffer by a cut-off
    // end.
    const std::string big(1000, 'x');
    EXPECT_EQ(kit::formatText("<%s>", big.c_str()), "<" + big + ">");
}

}  // namespace
