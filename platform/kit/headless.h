// The kit without a terminal, for unit tests: the same windows, console and key reading on the
// cell buffer, with keys taken from a script. Tests read cells and attributes through
// screen.h (cellAt, screenBytes) and the helpers below.
#pragma once

#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

#include "platform/kit/keys.h"

namespace kit::headless {

// Resets the whole kit (windows, console, keys, hooks, flags) and starts it headless in
// program mode with the given adapter code (11 colour, 1 monochrome, 8 CGA ...).
void start(int adapter = 11);

// Keys typed one at a time, each only when the program waits for a key (so waitKey does not
// discard them). When the script runs out, reads get Esc and keysExhausted() turns true.
void typeKeys(std::initializer_list<int> keys);
void typeKeys(const std::vector<int>& keys);
void typeText(const std::string& text);  // charKey of each byte
// Keys already typed before the next read: type-ahead that waitKey discards.
void typeAhead(std::initializer_list<int> keys);
void typeMouse(const MouseEvent& event);  // delivered in turn like a typed key
bool keysExhausted();
int keysLeft();
// Called each time the kit is about to take a scripted key (tests look at the screen there).
void onKeyWait(std::function<void()> hook);
// Called each time the screen would be sent to a terminal (work that reads no key, as a copy,
// can be met there at a known point).
void onPresent(std::function<void()> hook);

int bellCount();
int pausedMilliseconds();  // the sum of all pauses (nothing sleeps)
// What went straight to the terminal outside program mode (console output, last words).
std::string terminalOutput();

// Readable UTF-8 text of a screen row or a screen rectangle (rows joined with '\n').
std::string rowText(int row);
std::string screenText(int top, int left, int bottom, int right);
// The attributes of a row as two hex digits per cell ("0E0E70..."), for exact comparisons.
std::string rowAttributes(int row, int col = 0, int count = 80);

}  // namespace kit::headless
