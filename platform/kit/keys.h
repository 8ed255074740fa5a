// Keys as DOS key codes (scan code in the high byte, character in the low byte; extended keys
// have character 0), a queue of pushed keys, hot keys, the help key, the mouse and DOS
// buffered line input.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>

namespace kit {

enum Key : int {
    keyNone = 0,
    keyEsc = 0x011B,
    keyBackspace = 0x0E08,
    keyTab = 0x0F09,
    keyShiftTab = 0x0F00,
    keyEnter = 0x1C0D,
    keyCtrlEnter = 0x1C0A,  // Ctrl-J, the line-feed character
    keySpace = 0x3920,
    keyF1 = 0x3B00,
    keyF2 = 0x3C00,
    keyF3 = 0x3D00,
    keyF4 = 0x3E00,
    keyF5 = 0x3F00,
    keyF6 = 0x4000,
    keyF7 = 0x4100,
    keyF8 = 0x4200,
    keyF9 = 0x4300,
    keyF10 = 0x4400,
    keyF11 = 0x8500,
    keyF12 = 0x8600,
    keyShiftF1 = 0x5400,  // Shift-F1 .. Shift-F10 are 0x5400 .. 0x5D00
    keyShiftF6 = 0x5900,
    keyCtrlF1 = 0x5E00,  // Ctrl-F1 .. Ctrl-F10 are 0x5E00 .. 0x6700
    keyAltF1 = 0x6800,   // Alt-F1 .. Alt-F10 are 0x6800 .. 0x7100
    keyHome = 0x4700,
    keyUp = 0x4800,
    keyPgUp = 0x4900,
    keyLeft = 0x4B00,
    keyRight = 0x4D00,
    keyEnd = 0x4F00,
    keyDown = 0x5000,
    keyPgDn = 0x5100,
    keyIns = 0x5200,
    keyDel = 0x5300,
    keyCtrlLeft = 0x7300,
    keyCtrlRight = 0x7400,
    keyCtrlEnd = 0x7500,
    keyCtrlPgDn = 0x7600,
    keyCtrlHome = 0x7700,
    keyCtrlPgUp = 0x8400,
    // Alt with the letters the program binds (altKey gives any of them).
    keyAltW = 0x1100,
    keyAltE = 0x1200,
    keyAltR = 0x1300,
    keyAltU = 0x1600,
    keyAltO = 0x1800,
    keyAltA = 0x1E00,
    keyAltS = 0x1F00,
    keyAltD = 0x2000,
    keyAltF = 0x2100,
    keyAltX = 0x2D00,
    keyAltC = 0x2E00,
    keyAltV = 0x2F00,
    keyAltN = 0x3100,
    keyAltM = 0x3200,
    keyMouse = 0xFF00,  // a mouse event; see lastMouseEvent()
};

// The key code of a typed character: 'v' is 0x2F76, 'A' 0x1E41, Ctrl-A 0x1E01; a byte that no
// PC key makes (CP437 letters from a UTF-8 terminal) has scan code 0.
int charKey(uint8_t ch);
// Alt with a letter or digit: Alt-X is 0x2D00, Alt-1 0x7800. 0 for other characters.
int altKey(char ch);
constexpr uint8_t keyChar(int code) {
    return static_cast<uint8_t>(code & 0xFF);
}
constexpr int keyScan(int code) {
    return (code >> 8) & 0xFF;
}
constexpr bool keyExtended(int code) {
    return (code & 0xFF) == 0;
}

// Reads one key: a pushed key first, else the next typed one. A hot key runs its action (and
// reads on unless the action gave a pass-on code); the help key runs the help handler and
// reads on. Renders the screen before it blocks.
int readKey();
// Discards keys already typed (not pushed ones), then as readKey. A mouse button counts as
// Enter (left) or Esc (right).
int waitKey();
// Discards keys already typed, writes the prompt through the console, then reads as readKey:
// a key typed as soon as the prompt shows is never discarded with the type-ahead.
int waitKeyAfter(std::string_view prompt);
// One key straight from the console: no pushed keys, no hot keys, no help.
int readConsoleKey();
bool keyReady();  // a pushed or typed key is waiting
void discardTypeAhead();

// The push-back queue: pushed keys come out of readKey first, oldest first.
void pushKey(int code);
void clearPushedKeys();
int pushedKeyCount();

// Hot keys: readKey calls the action when the key arrives. When `passOn` is not 0, readKey
// then returns it; otherwise it reads the next key.
struct HotKey {
    std::function<void()> action;
    int passOn = 0;
};
using HotKeys = std::map<int, HotKey>;
void setHotKey(int key, std::function<void()> action, int passOn = 0);
HotKeys hotKeys();              // a copy, to be put back with setHotKeys
void setHotKeys(HotKeys keys);  // replaces all bindings

// The help key: readKey (and so waitKey, pick lists, forms) calls the handler when `key`
// arrives. While the handler runs, the help key reaches its own reads as an ordinary key.
// A null handler unbinds it.
void setHelpHandler(int key, std::function<void()> handler);
int helpKey();  // 0 when none
bool inHelp();

// Whether Esc ends input in pick lists, forms and the help window (on at start).
void setEscEnabled(bool on);
bool escEnabled();

// The mouse. Events are reported by readKey as keyMouse only while reporting is on (pick
// lists, menus); otherwise readKey drops them.
struct MouseEvent {
    int row = 0, col = 0;  // screen position
    int button = 0;        // 1 left, 2 right, 3 middle, 0 none (motion or release)
    bool pressed = false;
    int wheel = 0;  // -1 up, +1 down
};
bool mouseAvailable();
void setMouseReporting(bool on);
bool mouseReporting();
MouseEvent lastMouseEvent();

// DOS buffered line input with room `n` (the buffer's first byte): at most n - 1 characters,
// echoed at the active window's cursor (or the console cursor when no window is open).
// Backspace erases one, Esc erases the whole line and input goes on, Enter ends; extra
// characters and extended keys only ring the bell. Typed keys only: no pushed keys, hot keys
// or help. Returns the typed text in the host's encoding (typedToHost), empty when nothing
// was typed.
std::string bufferedInput(int n);

// A prompt's line: as bufferedInput, but Esc ends it with `cancelled` set (and no text), and
// the help key shows help for the current category while the typed text stays.
struct LineAnswer {
    std::string text;
    bool cancelled = false;
};
LineAnswer promptLine(int n);

}  // namespace kit
