// Console output in the style of the PC run-time library: a text attribute, a cursor, and a
// console text window (the whole screen unless narrowed). Writes go straight to the screen.
// Outside program mode (see video.h) console output goes straight to the user's terminal
// instead, so it stays there after the program ends or while a child program runs.
#pragma once

#include <string_view>

namespace kit {

void textAttribute(int attr);  // attribute of later console output and clears
int consoleAttribute();
void textColour(int colour);      // foreground nibble (and blink bit 0x80) only
void textBackground(int colour);  // background 0-7 only

// Console text window in screen coordinates (inclusive); positions below are relative to it.
void setConsoleWindow(int top, int left, int bottom, int right);
void resetConsoleWindow();  // the whole 80x25 screen

void gotoxy(int row, int col);  // 0-based, relative to the console window
int whereRow();
int whereCol();

// The program's own texts: LF moves down one row (column kept), CR to column 0, backspace
// left, BEL rings the bell; other bytes are CP437 glyphs. Wraps at the window's right edge
// and scrolls the console window at its bottom.
void cputs(std::string_view text);
void cprintf(const char* format, ...) __attribute__((format(printf, 1, 2)));
// Shows every byte as a glyph (UTF-8 names as one cell), moving the cursor.
void cputsGlyphs(std::string_view bytes);

void clearScreen();              // the console window, in the console attribute; cursor home
void clearScreenWith(int attr);  // same with the given attribute (console attribute kept)
void clearToEndOfLine();         // from the cursor, in the console attribute

}  // namespace kit
