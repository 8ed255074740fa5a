// Text for the 80x25 cell screen: CP437 glyphs, UTF-8 names, printf-style formatting.
#pragma once

#include <cstdarg>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/kit/palette.h"

namespace kit {

// One screen cell: a CP437 byte and a PC attribute (low nibble foreground, bits 4-6
// background, bit 7 blink). `uni` is non-zero only for a character of a UTF-8 name that CP437
// lacks; `ch` is then '?' and the renderer shows `uni` where the terminal can.
struct Cell {
    uint8_t ch = ' ';
    uint8_t attr = attrGreyOnBlack;
    char32_t uni = 0;
    bool operator==(const Cell&) const = default;
};

// printf into a std::string.
std::string formatText(const char* format, ...) __attribute__((format(printf, 1, 2)));
std::string formatTextV(const char* format, va_list args);

// The Unicode character of a CP437 byte (0x00-0x1F are the PC's graphic glyphs: 0x10 is a
// right-pointing triangle, 0x11 a left-pointing one).
char32_t cp437ToUnicode(uint8_t byte);
// The CP437 byte of a Unicode character, or -1 when CP437 has none.
int unicodeToCp437(char32_t ch);
// A plain ASCII look-alike of a CP437 byte for terminals that cannot show Unicode.
char asciiLookalike(uint8_t byte);

// Bytes of a name from disk as cells (attribute left 7): a valid UTF-8 sequence is one cell
// (wide or unprintable characters as '?'); every other byte is its CP437 glyph.
std::vector<Cell> decodeGlyphs(std::string_view bytes);
// The bytes of each cell decodeGlyphs makes of these bytes.
std::vector<std::string> glyphBytes(std::string_view bytes);
// Number of cells decodeGlyphs makes of these bytes.
int displayWidth(std::string_view bytes);
// The bytes of the first `cells` cells, padded with blanks to exactly that many cells
// (a "%-12.12s" that counts cells instead of bytes).
std::string fitToCells(std::string_view bytes, int cells);

// UTF-8 of one cell, as the renderer shows it in a UTF-8 locale.
std::string cellToUtf8(const Cell& cell);

// Typed text and host names. Keys arrive as CP437 bytes; names on this host are UTF-8, so
// typed text is turned into UTF-8 before it is compared with them (ASCII stays as it is).
std::string typedToHost(std::string_view cp437);
// The other way, for editing host text one byte per cell: each cell's CP437 byte, '?' for a
// character CP437 lacks (a byte that is no UTF-8 stays itself).
std::string hostToTyped(std::string_view bytes);

}  // namespace kit
