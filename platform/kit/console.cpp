/*
 * Draws console text cell by cell inside a window of the screen, keeping cursor, attribute, window
 * and pending wrap in the shared State. In program mode, cputs and cputsGlyphs first bring the
 * cursor into the window, then send glyphs through putGlyph, which wraps and scrolls by way of
 * lineFeed. Afterwards the text is added to the transcript while that is valid. Outside program
 * mode both hand their bytes to writeStraight and leave the cells alone.
 */
#include "platform/kit/console.h"

#include <algorithm>
#include <cstdarg>

#include "platform/kit/state.h"

namespace kit {

using namespace detail;

namespace {

bool wholeScreen(const Rect& r) {
    return r.top == 0 && r.left == 0 && r.bottom == screenRows() - 1 && r.right == screenCols() - 1;
}

// Moves the window's rows up by one, reading from a copy of the screen taken before the first
// write. The copy holds full screen rows, so the index uses screenCols() even when the window is
// narrower.
void scrollConsole() {
    State& s = state();
    const Rect& r = s.consoleWindow;
    const std::vector<Cell> screen = composedScreen();
    for (int row = r.top; row < r.bottom; ++row)
        for (int col = r.left; col <= r.right; ++col)
            writeScreenCell(row, col, screen[static_cast<size_t>((row + 1) * screenCols() + col)]);
    Cell blank;
    blank.attr = static_cast<uint8_t>(s.consoleAttr);
    for (int col = r.left; col <= r.right; ++col) writeScreenCell(r.bottom, col, blank);
}

void lineFeed() {
    State& s = state();
    if (s.cursorRow >= s.consoleWindow.bottom)
        scrollConsole();
    else
        ++s.cursorRow;
}

// One glyph at the cursor. The cursor stays on the last column until the next glyph wraps.
void putGlyph(Cell cell) {
    State& s = state();
    const Rect& r = s.consoleWindow;
    // The wrap is put off until another glyph comes, so 80 glyphs fill an 80-column bottom row
    // without scrolling it; the 81st scrolls.
    if (s.consolePendingWrap) {
        s.cursorCol = r.left;
        lineFeed();
        s.consolePendingWrap = false;
    }
    cell.attr = static_cast<uint8_t>(s.consoleAttr);
    writeScreenCell(s.cursorRow, s.cursorCol, cell);
    if (s.cursorCol >= r.right)
        s.consolePendingWrap = true;
    else
        ++s.cursorCol;
}

// putGlyph and lineFeed compare the cursor with the right and bottom edges alone, so a cursor
// outside the window has to go to its top left corner before they run.
void keepCursorInWindow() {
    State& s = state();
    const Rect& r = s.consoleWindow;
    if (s.cursorRow < r.top || s.cursorRow > r.bottom || s.cursorCol < r.left ||
        s.cursorCol > r.right) {
        s.cursorRow = r.top;
        s.cursorCol = r.left;
        s.consolePendingWrap = false;
    }
}

void record(std::string_view bytes, bool actOnControls) {
    State& s = state();
    if (s.transcriptValid) s.transcript += terminalText(bytes, actOnControls);
}

}  // namespace

void textAttribute(int attr) {
    state().consoleAttr = attr & 0xFF;
}
int consoleAttribute() {
    return state().consoleAttr;
}
void textColour(int colour) {
    State& s = state();
    // 0x70 keeps the background, 0x8F takes foreground and blink: 0x1F with colour 0x0C becomes
    // 0x1C.
    s.consoleAttr = (s.consoleAttr & 0x70) | (colour & 0x8F);
}
void textBackground(int colour) {
    State& s = state();
    // The mask with 7 keeps a large colour out of the blink bit: 0x1F with background 4 becomes
    // 0x4F.
    s.consoleAttr = (s.consoleAttr & 0x8F) | ((colour & 7) << 4);
}

void setConsoleWindow(int top, int left, int bottom, int right) {
    // Bounds that are off the screen or crossed leave both the window and the cursor as they were.
    if (top < 0 || left < 0 || bottom >= screenRows() || right >= screenCols() || top > bottom ||
        left > right)
        return;
    state().consoleWindow = {top, left, bottom, right};
    placeCursor(top, left);
}

void resetConsoleWindow() {
    setConsoleWindow(0, 0, screenRows() - 1, screenCols() - 1);
}

void gotoxy(int row, int col) {
    const Rect& r = state().consoleWindow;
    placeCursor(std::clamp(r.top + row, r.top, r.bottom),
                std::clamp(r.left + col, r.left, r.right));
}

int whereRow() {
    return state().cursorRow - state().consoleWindow.top;
}
int whereCol() {
    return state().cursorCol - state().consoleWindow.left;
}

void cputs(std::string_view text) {
    State& s = state();
    if (!s.programMode) {
        writeStraight(text, true);
        return;
    }
    keepCursorInWindow();
    const Rect& r = s.consoleWindow;
    for (char ch : text) {
        const uint8_t b = static_cast<uint8_t>(ch);
        switch (b) {
            case '\r':
                s.cursorCol = r.left;
                s.consolePendingWrap = false;
                break;
            case '\n':
                lineFeed();
                // Were the wrap still pending after a full row, the next glyph would move down a
                // second time.
                s.consolePendingWrap = false;
                break;
            case '\b':
                // After a glyph in the last column the cursor still stands on it, so dropping the
                // wrap is already the step back.
                if (s.consolePendingWrap)
                    s.consolePendingWrap = false;
                else if (s.cursorCol > r.left)
                    --s.cursorCol;
                break;
            case '\a':
                bell();
                break;
            default: {
                Cell c;
                c.ch = b;
                putGlyph(c);
            }
        }
    }
    record(text, true);
    touchKeepTranscript();
}

void cprintf(const char* format, ...) {
    va_list args;
    va_start(args, format);
    const std::string text = formatTextV(format, args);
    va_end(args);
    cputs(text);
}

void cputsGlyphs(std::string_view bytes) {
    State& s = state();
    if (!s.programMode) {
        writeStraight(bytes, false);
        return;
    }
    keepCursorInWindow();
    for (const Cell& c : decodeGlyphs(bytes)) putGlyph(c);
    record(bytes, false);
    touchKeepTranscript();
}

void clearScreenWith(int attr) {
    State& s = state();
    const Rect& r = s.consoleWindow;
    Cell blank;
    blank.attr = static_cast<uint8_t>(attr);
    for (int row = r.top; row <= r.bottom; ++row)
        for (int col = r.left; col <= r.right; ++col) writeScreenCell(row, col, blank);
    touch();
    placeCursor(r.top, r.left);
    // From a cleared whole screen record() can collect text again; clearing a narrower window does
    // not turn it on.
    if (wholeScreen(r)) s.transcriptValid = true;
}

void clearScreen() {
    clearScreenWith(state().consoleAttr);
}

void clearToEndOfLine() {
    State& s = state();
    // The cursor still stands on the glyph just written in the last column, and clearing from
    // there would erase it.
    if (s.consolePendingWrap) return;
    Cell blank;
    blank.attr = static_cast<uint8_t>(s.consoleAttr);
    for (int col = s.cursorCol; col <= s.consoleWindow.right; ++col)
        writeScreenCell(s.cursorRow, col, blank);
    touchKeepTranscript();
}

}  // namespace kit
