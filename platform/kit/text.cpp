/*
 * Converts text between CP437 bytes, Unicode and UTF-8, and splits byte strings into screen cells;
 * printf-style formatting sits beside it. Input may mix UTF-8 and CP437: forEachGlyph takes a
 * valid multi-byte sequence as one cell and any other byte as one CP437 cell. Decoding, measuring,
 * fitting and the conversion to typed bytes go through that walk, so they agree on where cells
 * begin and end. The functions keep no state between calls.
 */
#include <cstdio>

#include "platform/kit/text.h"

namespace kit {

namespace {

// Indexed by CP437 byte. Bytes 0x01 to 0x1F map to their picture glyphs, not to control codes.
// Entries 0x00 and 0x20 are both a space, so the reverse lookup has to pass over entry 0.
constexpr char32_t cp437Unicode[256] = {
    0x0020, 0x263A, 0x263B, 0x2665, 0x2666, 0x2663, 0x2660, 0x2022, 0x25D8, 0x25CB, 0x25D9, 0x2642,
    0x2640, 0x266A, 0x266B, 0x263C, 0x25BA, 0x25C4, 0x2195, 0x203C, 0x00B6, 0x00A7, 0x25AC, 0x21A8,
    0x2191, 0x2193, 0x2192, 0x2190, 0x221F, 0x2194, 0x25B2, 0x25BC, 0x0020, 0x0021, 0x0022, 0x0023,
    0x0024, 0x0025, 0x0026, 0x0027, 0x0028, 0x0029, 0x002A, 0x002B, 0x002C, 0x002D, 0x002E, 0x002F,
    0x0030, 0x0031, 0x0032, 0x0033, 0x0034, 0x0035, 0x0036, 0x0037, 0x0038, 0x0039, 0x003A, 0x003B,
    0x003C, 0x003D, 0x003E, 0x003F, 0x0040, 0x0041, 0x0042, 0x0043, 0x0044, 0x0045, 0x0046, 0x0047,
    0x0048, 0x0049, 0x004A, 0x004B, 0x004C, 0x004D, 0x004E, 0x004F, 0x0050, 0x0051, 0x0052, 0x0053,
    0x0054, 0x0055, 0x0056, 0x0057, 0x0058, 0x0059, 0x005A, 0x005B, 0x005C, 0x005D, 0x005E, 0x005F,
    0x0060, 0x0061, 0x0062, 0x0063, 0x0064, 0x0065, 0x0066, 0x0067, 0x0068, 0x0069, 0x006A, 0x006B,
    0x006C, 0x006D, 0x006E, 0x006F, 0x0070, 0x0071, 0x0072, 0x0073, 0x0074, 0x0075, 0x0076, 0x0077,
    0x0078, 0x0079, 0x007A, 0x007B, 0x007C, 0x007D, 0x007E, 0x2302, 0x00C7, 0x00FC, 0x00E9, 0x00E2,
    0x00E4, 0x00E0, 0x00E5, 0x00E7, 0x00EA, 0x00EB, 0x00E8, 0x00EF, 0x00EE, 0x00EC, 0x00C4, 0x00C5,
    0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9, 0x00FF, 0x00D6, 0x00DC, 0x00A2,
    0x00A3, 0x00A5, 0x20A7, 0x0192, 0x00E1, 0x00ED, 0x00F3, 0x00FA, 0x00F1, 0x00D1, 0x00AA, 0x00BA,
    0x00BF, 0x2310, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB, 0x2591, 0x2592, 0x2593, 0x2502,
    0x2524, 0x2561, 0x2562, 0x2556, 0x2555, 0x2563, 0x2551, 0x2557, 0x255D, 0x255C, 0x255B, 0x2510,
    0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F, 0x255A, 0x2554, 0x2569, 0x2566,
    0x2560, 0x2550, 0x256C, 0x2567, 0x2568, 0x2564, 0x2565, 0x2559, 0x2558, 0x2552, 0x2553, 0x256B,
    0x256A, 0x2518, 0x250C, 0x2588, 0x2584, 0x258C, 0x2590, 0x2580, 0x03B1, 0x00DF, 0x0393, 0x03C0,
    0x03A3, 0x03C3, 0x00B5, 0x03C4, 0x03A6, 0x0398, 0x03A9, 0x03B4, 0x221E, 0x03C6, 0x03B5, 0x2229,
    0x2261, 0x00B1, 0x2265, 0x2264, 0x2320, 0x2321, 0x00F7, 0x2248, 0x00B0, 0x2219, 0x00B7, 0x221A,
    0x207F, 0x00B2, 0x25A0, 0x00A0,
};
constexpr char cp437Ascii[257] =
    " @@******oo*****><|!PS_|^v><L-^v"
    " !\"#$%&'()*+,-./0123456789:;<=>?"
    "@ABCDEFGHIJKLMNOPQRSTUVWXYZ[\\]^_"
    "`abcdefghijklmnopqrstuvwxyz{|}~^"
    "CueaaaaceeeiiiAAEeEooouuyOUcLYPf"
    "aiounNao?--%%!<>###|++++++|+++++"
    "++++-++++++++=+++++++++++++#_||-"
    "aBGpSsutFOOd8fen=+><||/~o..*n2# ";

// East Asian wide and other double-width ranges: a cell cannot hold them.
bool wideCharacter(char32_t c) {
    return (c >= 0x1100 && c <= 0x115F) || (c >= 0x2E80 && c <= 0x303E) ||
           (c >= 0x3041 && c <= 0x33FF) || (c >= 0x3400 && c <= 0x4DBF) ||
           (c >= 0x4E00 && c <= 0x9FFF) || (c >= 0xA000 && c <= 0xA4CF) ||
           (c >= 0xAC00 && c <= 0xD7A3) || (c >= 0xF900 && c <= 0xFAFF) ||
           (c >= 0xFE30 && c <= 0xFE4F) || (c >= 0xFF00 && c <= 0xFF60) ||
           (c >= 0xFFE0 && c <= 0xFFE6) || (c >= 0x1F300 && c <= 0x1FAFF) ||
           (c >= 0x20000 && c <= 0x3FFFD);
}

// Characters that take no cell of their own or show nothing.
bool unprintable(char32_t c) {
    return c < 0x20 || (c >= 0x7F && c < 0xA0) || (c >= 0x300 && c <= 0x36F) ||
           (c >= 0x200B && c <= 0x200F) || (c >= 0x2028 && c <= 0x202E) ||
           (c >= 0x2060 && c <= 0x206F) || (c >= 0xD800 && c <= 0xDFFF) || c == 0xFEFF ||
           (c >= 0xFE00 && c <= 0xFE0F) || (c >= 0xE000 && c <= 0xF8FF) || c > 0x10FFFF;
}

// Length of the valid UTF-8 sequence of two or more bytes at `s`, 0 when there is none.
size_t utf8Sequence(std::string_view s, size_t i, char32_t& out) {
    // The lead byte is read before any length check, so the caller must pass i < s.size().
    const auto b = [&](size_t k) { return static_cast<uint8_t>(s[i + k]); };
    const uint8_t lead = b(0);
    size_t length = 0;
    char32_t c = 0;
    // 0xC0 and 0xC1 could only start overlong forms, and leads above 0xF4 only values beyond
    // U+10FFFF.
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        c = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        c = lead & 0x0F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        c = lead & 0x07;
    } else {
        return 0;
    }
    // A sequence cut off by the end of the string is no sequence; its bytes then become single
    // CP437 cells.
    if (i + length > s.size()) return 0;
    for (size_t k = 1; k < length; ++k) {
        if ((b(k) & 0xC0) != 0x80) return 0;
        // Each continuation byte adds six bits: E2 94 80 gives 0x2, then 0x94, then 0x2500.
        c = (c << 6) | (b(k) & 0x3F);
    }
    // Overlong forms, surrogates and values beyond Unicode are not valid UTF-8.
    if ((length == 3 && c < 0x800) || (length == 4 && (c < 0x10000 || c > 0x10FFFF)) ||
        (c >= 0xD800 && c <= 0xDFFF))
        return 0;
    // Written only on success; a return of 0 leaves the caller's value alone.
    out = c;
    return length;
}

void appendUtf8(std::string& out, char32_t c) {
    // The size of the value picks the form, without a validity check. U+00E9 takes two bytes: 0xC0
    // | 0x03 = C3 and 0x80 | 0x29 = A9.
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

// Calls `cell` for each cell of the bytes with the number of bytes it took.
template <typename F>
void forEachGlyph(std::string_view bytes, F cell) {
    size_t i = 0;
    while (i < bytes.size()) {
        const uint8_t byte = static_cast<uint8_t>(bytes[i]);
        char32_t c = 0;
        // Valid UTF-8 wins over CP437: C3 A9 is one cell with é (CP437 0x82), while C3 followed by
        // a space is the box character 0xC3 and then a blank.
        const size_t length = byte >= 0xC2 ? utf8Sequence(bytes, i, c) : 0;
        Cell out;
        if (length == 0) {
            out.ch = byte;
            cell(out, i, size_t{1});
            ++i;
            continue;
        }
        // These still take one cell, so widths stay predictable, but the character itself is
        // dropped.
        if (wideCharacter(c) || unprintable(c)) {
            out.ch = '?';
        } else if (int pc = unicodeToCp437(c); pc > 0) {
            out.ch = static_cast<uint8_t>(pc);
        } else {
            // The character fits a cell but has no CP437 byte: ch holds the fallback and uni keeps
            // the real one, which cellToUtf8 prefers.
            out.ch = '?';
            out.uni = c;
        }
        cell(out, i, length);
        i += length;
    }
}

}  // namespace

std::string formatTextV(const char* format, va_list args) {
    va_list copy;
    // vsnprintf uses up the list it is given. The first pass measures on a copy so that args is
    // still fresh for a second one.
    va_copy(copy, args);
    char small[256];
    const int n = std::vsnprintf(small, sizeof small, format, copy);
    va_end(copy);
    if (n < 0) return {};
    // n leaves out the terminator, so 255 characters fit the buffer and 256 need the second pass.
    if (static_cast<size_t>(n) < sizeof small) return std::string(small, static_cast<size_t>(n));
    // One byte more for the terminator, which the resize takes off again.
    std::string out(static_cast<size_t>(n) + 1, '\0');
    std::vsnprintf(out.data(), out.size(), format, args);
    out.resize(static_cast<size_t>(n));
    return out;
}

std::string formatText(const char* format, ...) {
    va_list args;
    va_start(args, format);
    std::string out = formatTextV(format, args);
    va_end(args);
    return out;
}

char32_t cp437ToUnicode(uint8_t byte) {
    return cp437Unicode[byte];
}

int unicodeToCp437(char32_t ch) {
    // Printable ASCII is the same in both sets and skips the search. Control codes and U+007F
    // match no table entry and give -1.
    if (ch >= 0x20 && ch < 0x7F) return static_cast<int>(ch);
    for (int i = 0; i < 256; ++i) {
        if (i >= 0x20 && i < 0x7F) continue;
        if (i == 0) continue;  // a blank, not U+0020
        if (cp437Unicode[i] == ch) return i;
    }
    return -1;
}

char asciiLookalike(uint8_t byte) {
    return cp437Ascii[byte];
}

std::vector<Cell> decodeGlyphs(std::string_view bytes) {
    std::vector<Cell> cells;
    // An upper bound, since each cell takes at least one byte.
    cells.reserve(bytes.size());
    forEachGlyph(bytes, [&](const Cell& c, size_t, size_t) { cells.push_back(c); });
    return cells;
}

std::vector<std::string> glyphBytes(std::string_view bytes) {
    std::vector<std::string> cells;
    forEachGlyph(bytes, [&](const Cell&, size_t at, size_t length) {
        // The pieces cover the input without gaps, so joining them gives the original bytes back.
        cells.emplace_back(bytes.substr(at, length));
    });
    return cells;
}

int displayWidth(std::string_view bytes) {
    // Double-width and combining characters count as one, matching the '?' cell that decodeGlyphs
    // makes of them.
    int n = 0;
    forEachGlyph(bytes, [&](const Cell&, size_t, size_t) { ++n; });
    return n;
}

std::string fitToCells(std::string_view bytes, int cells) {
    std::string out;
    int n = 0;
    forEachGlyph(bytes, [&](const Cell&, size_t at, size_t length) {
        // The walk cannot be stopped early, so surplus cells are ignored. Cutting by whole glyphs
        // keeps a multi-byte sequence from being split.
        if (n >= cells) return;
        out.append(bytes.substr(at, length));
        ++n;
    });
    // Short text is padded to exactly `cells` cells; a zero or negative count gives an empty
    // string.
    if (n < cells) out.append(static_cast<size_t>(cells - n), ' ');
    return out;
}

std::string typedToHost(std::string_view cp437) {
    std::string out;
    out.reserve(cp437.size());
    for (char b : cp437) {
        // Low bytes pass unchanged, control codes included: 0x0D stays a carriage return, where
        // the table would make it the note U+266A.
        if (static_cast<uint8_t>(b) < 0x80)
            out.push_back(b);
        else
            appendUtf8(out, cp437ToUnicode(static_cast<uint8_t>(b)));
    }
    return out;
}

std::string hostToTyped(std::string_view bytes) {
    // Only ch is kept, so this loses what CP437 lacks: C3 A9 becomes 0x82, but the euro sign
    // becomes '?'.
    std::string out;
    forEachGlyph(bytes,
                 [&](const Cell& c, size_t, size_t) { out.push_back(static_cast<char>(c.ch)); });
    return out;
}

std::string cellToUtf8(const Cell& cell) {
    std::string out;
    // A uni of 0 means the CP437 byte decides; byte 0 then comes out as a space.
    appendUtf8(out, cell.uni != 0 ? cell.uni : cp437ToUnicode(cell.ch));
    return out;
}

}  // namespace kit
