/*
 * Turns terminal input into key codes for the program: from the backend's decoded events, through
 * typed keys, up to single-key reads, waits and line input. typedEvent takes a peeked event before
 * asking the backend, typedKey settles what mouse events count as, and readWith adds pushed keys,
 * the help key and hot keys on top. The raw console read and both line inputs call typedKey
 * directly, so they see neither pushed keys nor hot keys. Queues, bindings and flags live in the
 * shared state() object, where a handler run during a read can change them.
 */
#include "platform/kit/keys.h"

#include <algorithm>
#include <array>
#include <cctype>

#include "platform/kit/console.h"
#include "platform/kit/palette.h"
#include "platform/kit/state.h"
#include "platform/kit/video.h"

namespace kit {

using namespace detail;

namespace {

// Scan codes of the US keyboard for the printable ASCII characters, from ' ' (0x20) on.
constexpr std::array<uint8_t, 95> asciiScan = {
    0x39, 0x02, 0x28, 0x04, 0x05, 0x06, 0x08, 0x28, 0x0A, 0x0B, 0x09, 0x0D, 0x33, 0x0C, 0x34,
    0x35,                                                                          // ' ' .. '/'
    0x0B, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x08, 0x09, 0x0A,                    // '0' .. '9'
    0x27, 0x27, 0x33, 0x0D, 0x34, 0x35, 0x03,                                      // ':' .. '@'
    0x1E, 0x30, 0x2E, 0x20, 0x12, 0x21, 0x22, 0x23, 0x17, 0x24, 0x25, 0x26, 0x32,  // 'A' .. 'M'
    0x31, 0x18, 0x19, 0x10, 0x13, 0x1F, 0x14, 0x16, 0x2F, 0x11, 0x2D, 0x15, 0x2C,  // 'N' .. 'Z'
    0x1A, 0x2B, 0x1B, 0x07, 0x0C, 0x29,                                            // '[' .. '`'
    0x1E, 0x30, 0x2E, 0x20, 0x12, 0x21, 0x22, 0x23, 0x17, 0x24, 0x25, 0x26, 0x32,  // 'a' .. 'm'
    0x31, 0x18, 0x19, 0x10, 0x13, 0x1F, 0x14, 0x16, 0x2F, 0x11, 0x2D, 0x15, 0x2C,  // 'n' .. 'z'
    0x1A, 0x2B, 0x1B, 0x29,                                                        // '{' .. '~'
};

// With report, a mouse event is returned as keyMouse; with buttons, a press of button 1 reads as
// Enter and of button 2 as Esc; with ignore, mouse events are skipped and the backend is told not
// to track the mouse.
enum class MouseAs { report, buttons, ignore };

void resumeIfOut() {
    State& s = state();
    // The flag is cleared before the switch, so program mode is entered once per request.
    if (s.resumeOnKey) {
        s.resumeOnKey = false;
        enterProgramMode();
    }
}

InputEvent typedEvent(MouseAs mouse) {
    State& s = state();
    if (!s.lookahead.empty()) {
        InputEvent e = s.lookahead.front();
        s.lookahead.pop_front();
        return e;
    }
    InputEvent e;
    if (!s.backend) {
        // Without a backend, or when its blocking read fails, the caller gets Esc instead of an
        // event with key 0.
        e.key = keyEsc;
        return e;
    }
    s.backend->trackMouse(mouse != MouseAs::ignore);
    if (s.programMode) s.backend->present();
    if (!s.backend->nextEvent(e, true)) e.key = keyEsc;
    return e;
}

int typedKey(MouseAs mouse) {
    for (;;) {
        const InputEvent e = typedEvent(mouse);
        if (e.key != keyMouse) return e.key;
        // Recorded before the mode is looked at, so lastMouseEvent also reflects events that are
        // then skipped.
        state().lastMouse = e.mouse;
        if (mouse == MouseAs::report) return keyMouse;
        // Releases, wheel turns and other buttons fall through, and the loop waits for the next
        // event.
        if (mouse == MouseAs::buttons && e.mouse.pressed) {
            if (e.mouse.button == 1) return keyEnter;
            if (e.mouse.button == 2) return keyEsc;
        }
    }
}

// Runs the help handler or a hot key's action. Returns true when the key is used up, with
// `result` set when a hot key passes a code on.
bool dispatch(int key, int& result) {
    State& s = state();
    result = 0;
    // While the handler runs, inHelp keeps the help key from starting help again; the key then
    // goes on to the hot-key lookup like others. The handler is copied first because it may
    // install a different one while running.
    if (key == s.helpKey && s.helpHandler && !s.inHelp) {
        auto handler = s.helpHandler;
        s.inHelp = true;
        handler();
        s.inHelp = false;
        return true;
    }
    auto it = s.hotKeys.find(key);
    if (it == s.hotKeys.end()) return false;
    const HotKey hot = it->second;  // the action may rebind keys
    if (hot.action) hot.action();
    result = hot.passOn;
    return true;
}

int readWith(MouseAs mouse) {
    State& s = state();
    for (;;) {
        int key;
        if (!s.pushed.empty()) {
            key = s.pushed.front();
            s.pushed.pop_front();
        } else {
            key = typedKey(mouse);
        }
        int passOn = 0;
        if (!dispatch(key, passOn)) return key;
        // The passed-on code is returned without another dispatch, so a hot key may pass on its
        // own code without triggering itself again. With 0 the key is used up and the loop reads
        // the next one.
        if (passOn != 0) return passOn;
    }
}

// The line being typed, shown in a field from where the cursor stood; when it is longer than
// the field, its end is shown.
struct LineField {
    bool inWindow = false;
    int row = 0, col = 0, width = 1;  // window inside or screen coordinates
    int attr = attrGreyOnBlack;

    void show(const std::string& text) const {
        // One cell is kept for the cursor after the text. With width 10 and 12 characters, room is
        // 9 and first is 3, so the last 9 characters show and the cursor stands at col + 9.
        const int room = std::max(1, width - 1);
        const size_t first = text.size() > static_cast<size_t>(room) ? text.size() - room : 0;
        const std::string visible = text.substr(first);
        const int used = static_cast<int>(visible.size());
        // Runs over the whole width, not just the text, so that blanks wipe characters left by a
        // longer line.
        for (int i = 0; i < width; ++i) {
            Cell c;
            c.ch = i < used ? static_cast<uint8_t>(visible[static_cast<size_t>(i)]) : ' ';
            c.attr = static_cast<uint8_t>(attr);
            if (inWindow) {
                Window* w = activeWin();
                if (w == nullptr) return;
                w->at(row + w->inset(), col + i + w->inset()) = c;
            } else {
                writeScreenCell(row, col + i, c);
            }
        }
        touch();
        if (inWindow)
            windowGotoxy(row, col + used);
        else
            placeCursor(row, col + used);
    }
};

LineField lineField() {
    LineField f;
    State& s = state();
    if (Window* w = activeWin()) {
        f.inWindow = true;
        f.row = w->row;
        // Clamping the column leaves at least one cell: with 40 inside columns and the cursor at
        // 40, the field starts at 39 with width 1.
        f.col = std::min(w->col, w->insideCols() - 1);
        f.width = w->insideCols() - f.col;
        f.attr = w->attr;
    } else {
        f.row = s.cursorRow;
        f.col = s.cursorCol;
        f.width = s.consoleWindow.right - f.col + 1;
        f.attr = s.consoleAttr;
    }
    return f;
}

}  // namespace

int charKey(uint8_t ch) {
    // The scan code goes in the high byte and the character in the low one: 'A' is entry 33 of the
    // table, 0x1E, which gives 0x1E41.
    if (ch >= 0x20 && ch <= 0x7E) return asciiScan[ch - 0x20] << 8 | ch;
    switch (ch) {
        case 0x08:
            return keyBackspace;
        case 0x09:
            return keyTab;
        case 0x0A:
            return keyCtrlEnter;
        case 0x0D:
            return keyEnter;
        case 0x1B:
            return keyEsc;
        case 0x7F:
            return 0x0E7F;
        default:
            break;
    }
    // Ctrl with a letter borrows that letter's scan code: 0x01 looks up 'a' and gives 0x1E01.
    // Backspace, Tab, line feed and carriage return lie in this range too, so the switch must
    // catch them first.
    if (ch >= 0x01 && ch <= 0x1A) return asciiScan['a' + ch - 1 - 0x20] << 8 | ch;
    return ch;
}

int altKey(char ch) {
    const unsigned char c = static_cast<unsigned char>(ch);
    // The low byte stays 0, which tells Alt-A (0x1E00) from a typed 'a' (0x1E61). A result of 0
    // means there is no Alt code, and InputDecoder then falls back to other keys.
    if (std::isalpha(c)) return asciiScan[std::tolower(c) - 0x20] << 8;
    if (c >= '1' && c <= '9') return (0x78 + (c - '1')) << 8;
    if (c == '0') return 0x8100;
    if (c == '-') return 0x8200;
    if (c == '=') return 0x8300;
    return 0;
}

int readKey() {
    resumeIfOut();
    return readWith(state().mouseReporting ? MouseAs::report : MouseAs::ignore);
}

namespace {

// After the type-ahead is gone: the key that ends a child's output is read on the user's normal
// screen.
int readKeyAfterWait() {
    State& s = state();
    if (s.resumeOnKey) {
        // The key is read before program mode returns, and straight from typedKey, so pushed keys
        // and hot keys play no part here.
        const int key = typedKey(MouseAs::buttons);
        resumeIfOut();
        return key;
    }
    return readWith(s.mouseReporting ? MouseAs::report : MouseAs::buttons);
}

}  // namespace

int waitKey() {
    discardTypeAhead();
    return readKeyAfterWait();
}

int waitKeyAfter(std::string_view prompt) {
    // Discarding comes before the prompt is printed, so a key typed once the prompt is visible
    // still counts.
    discardTypeAhead();
    cputs(prompt);
    return readKeyAfterWait();
}

int readConsoleKey() {
    resumeIfOut();
    return typedKey(MouseAs::ignore);
}

bool keyReady() {
    State& s = state();
    if (!s.pushed.empty() || !s.lookahead.empty()) return true;
    if (!s.backend) return false;
    InputEvent e;
    if (!s.backend->nextEvent(e, false)) return false;
    // The poll has already removed the event from the backend, so it is kept here for typedEvent
    // to deliver next.
    s.lookahead.push_back(e);
    return true;
}

void discardTypeAhead() {
    State& s = state();
    // Pushed keys are left alone; clearPushedKeys empties that queue.
    s.lookahead.clear();
    if (s.backend) s.backend->discardInput();
}

void pushKey(int code) {
    // Pushed codes are read in the order they were pushed, ahead of typed input, and still go
    // through dispatch, so they can trigger help or a hot key.
    state().pushed.push_back(code);
}
void clearPushedKeys() {
    state().pushed.clear();
}
int pushedKeyCount() {
    return static_cast<int>(state().pushed.size());
}

void setHotKey(int key, std::function<void()> action, int passOn) {
    state().hotKeys[key] = HotKey{std::move(action), passOn};
}
HotKeys hotKeys() {
    return state().hotKeys;
}
void setHotKeys(HotKeys keys) {
    state().hotKeys = std::move(keys);
}

void setHelpHandler(int key, std::function<void()> handler) {
    State& s = state();
    // An empty handler also sets the key to 0. The test has to precede the move below, which takes
    // the handler's contents.
    s.helpKey = handler ? key : 0;
    s.helpHandler = std::move(handler);
}
int helpKey() {
    return state().helpKey;
}
bool inHelp() {
    return state().inHelp;
}

void setEscEnabled(bool on) {
    state().escEnabled = on;
}
bool escEnabled() {
    return state().escEnabled;
}

bool mouseAvailable() {
    State& s = state();
    return s.backend && s.backend->mouse();
}
void setMouseReporting(bool on) {
    state().mouseReporting = on;
}
bool mouseReporting() {
    return state().mouseReporting;
}
MouseEvent lastMouseEvent() {
    return state().lastMouse;
}

namespace {

// The loop of both line inputs. A prompt's Esc ends the line as cancelled, and its help key
// shows help; DOS's own Esc erases the line and input goes on.
LineAnswer readLine(int n, bool prompt) {
    resumeIfOut();
    // The limit n includes one place beyond the text: 9 allows 8 characters, and 1 or less allows
    // none.
    const size_t most = n > 1 ? static_cast<size_t>(n - 1) : 0;
    // Fixed once before typing starts, because each redraw moves the cursor from which the field
    // is derived.
    const LineField field = lineField();
    LineAnswer answer;
    std::string& text = answer.text;
    for (;;) {
        const int key = typedKey(MouseAs::ignore);
        const uint8_t ch = keyChar(key);
        if (key == keyEnter || (ch == '\r' && !keyExtended(key))) break;
        State& s = state();
        if (prompt && key == keyEsc) {
            answer.cancelled = true;
            text.clear();
            return answer;
        }
        // These tests repeat dispatch's own help condition, so the call can only run help and
        // never a hot key. The field is drawn again afterwards, since the handler may have changed
        // the screen or cursor.
        if (prompt && key == s.helpKey && s.helpHandler && !s.inHelp) {
            int passOn = 0;
            dispatch(key, passOn);
            field.show(text);
        } else if (key == keyEsc) {
            text.clear();
            field.show(text);
        } else if (key == keyBackspace) {
            if (!text.empty()) {
                text.pop_back();
                field.show(text);
            }
        } else if (keyExtended(key) || ch < 0x20 || text.size() >= most) {
            bell();
        } else {
            text += static_cast<char>(ch);
            field.show(text);
        }
    }
    // Converted only at the end: during editing each byte is one character and one cell, which
    // pop_back, the length limit and the field all rely on.
    text = typedToHost(text);
    return answer;
}

}  // namespace

std::string bufferedInput(int n) {
    return readLine(n, false).text;
}

LineAnswer promptLine(int n) {
    return readLine(n, true);
}

}  // namespace kit
