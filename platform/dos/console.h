// Direct console of a DOS text-mode program on a terminal: cursor placement, clearing,
// formatted output and the keyboard (unechoed single keys, buffered line input). Console
// output and standard output share one stream, so their order on the terminal is kept.
#pragma once

#include <functional>
#include <string>

namespace dos::console {

// The width taken when standard output is no terminal.
inline constexpr int screenColumns = 80;

// The terminal's width as it is now (screenColumns when output is no terminal). Text is cut
// at it rather than wrapped onto the rows below; a resize is taken at the next key read, where
// the screen given to onResume is drawn again at the new width.
int columns();

// Rows the screen needs; 0, the default, for none. While the terminal has fewer, a key read
// shows one line saying so on a cleared screen and waits, reading no key, until it grows; then
// the screen given to onResume is drawn again. Only with a terminal on both input and output.
void setMinimumRows(int rows);

// Takes the keyboard: keys come unechoed and one at a time until close() or the end of the
// program, so keys typed ahead never echo over the screen. No effect when input is no terminal.
void open();
// Gives the terminal its settings back.
void close();

// Column and row count from 1, as the DOS console's gotoxy.
void gotoXY(int column, int row);
void clearScreen();
void clearToEndOfLine();

// Writes text at the cursor. Control bytes and bytes that are no valid UTF-8 show as '?', so a
// name from a disk never reaches the terminal raw. Text that would run past the terminal's
// last column is cut there, its last visible cell showing '~'.
void write(const std::string& text);
void cprintf(const char* format, ...) __attribute__((format(printf, 1, 2)));

// Text of a control-free UTF-8 form of `text`, the way write() shows it (tests, messages).
std::string showable(const std::string& text);

// Sends what is buffered to the terminal.
void flush();

// Job control: on a stop (Ctrl-Z) the terminal gets its settings back and the program stops;
// when it goes on, keys are unechoed again and, at the next key read, `redraw` draws the
// screen anew (the shell wrote over it); a line being typed is shown again behind it. A resize
// of the terminal draws the screen anew the same way.
void onResume(std::function<void()> redraw);

inline constexpr int keyEndOfInput = -1;
inline constexpr int keyExtended = 0;  // a function or cursor key: one key, no character

// One key without echo. A key that sends an escape sequence counts as one key and gives
// keyExtended; keyEndOfInput when the input has ended.
int readKey();

// Buffered line input with echo at the cursor: printable text up to `maxBytes` bytes, Backspace
// erases, Esc erases the whole line, Enter ends it. Ends early at the end of input. A line
// longer than the room to the terminal's right edge shows its end.
std::string readLine(size_t maxBytes);

}  // namespace dos::console
