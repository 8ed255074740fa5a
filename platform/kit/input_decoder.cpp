/*
 * Turns raw terminal bytes into DOS key codes and mouse events. feed appends bytes to pending_ and
 * runs decode, which takes one character or sequence at a time off the front, queues its events in
 * events_ and stops when what is left could still grow. The caller then checks waiting and, when
 * no more bytes come in time, calls timeout, which runs decode again with final set so that
 * nothing stays held. take hands over the queued events. The helpers above the class methods map
 * sequence numbers, letters and modifiers to codes, with 0 meaning no key.
 */
#include "platform/kit/input_decoder.h"

#include <cctype>

#include "platform/kit/text.h"

namespace kit {

namespace {

constexpr char esc = 0x1B;

InputEvent keyEvent(int key) {
    InputEvent e;
    e.key = key;
    return e;
}

// The key of a single byte that is not part of a sequence.
int plainKey(uint8_t b) {
    // Both erase bytes must be caught before charKey, which gives 0x7F the code 0x0E7F instead of
    // keyBackspace.
    if (b == 0x7F || b == 0x08) return keyBackspace;
    // charKey would return 0 for this byte, which is the same as keyNone.
    if (b == 0x00) return 0x0300;  // Ctrl-@
    return charKey(b);
}

enum Modifier { none, shift, alt, ctrl };

// Reduces a modifier parameter to one modifier, since the key tables have no combinations. Ctrl
// wins over Alt and Alt over Shift: 6 gives bits 5 (Shift and Ctrl) and so ctrl, 4 gives bits 3
// and so alt. A missing parameter arrives as -1 or 0 and means none.
Modifier modifierOf(int param) {
    // xterm: 1 + (shift 1 | alt 2 | ctrl 4).
    if (param <= 1) return none;
    const int bits = param - 1;
    if (bits & 4) return ctrl;
    if (bits & 2) return alt;
    if (bits & 1) return shift;
    return none;
}

// Function key n (1-12) with a modifier.
int functionKey(int n, Modifier m) {
    // Callers pass numbers worked out from the input; 0 makes decode drop the sequence without an
    // event.
    if (n < 1 || n > 12) return 0;
    // F1 to F10 have consecutive scan codes within each modifier, so F10 alone is 0x3B + 9 = 0x44,
    // code 0x4400. F11 and F12 do not follow on from F10 and need their own bases below.
    if (n <= 10) {
        switch (m) {
            case shift:
                return (0x54 + n - 1) << 8;
            case ctrl:
                return (0x5E + n - 1) << 8;
            case alt:
                return (0x68 + n - 1) << 8;
            default:
                return (0x3B + n - 1) << 8;
        }
    }
    switch (m) {
        case shift:
            return (0x87 + n - 11) << 8;
        case ctrl:
            return (0x89 + n - 11) << 8;
        case alt:
            return (0x8B + n - 11) << 8;
        default:
            return (0x85 + n - 11) << 8;
    }
}

// The order is the index into all three tables of navigationKey; a change here must be made in
// each table too.
enum Nav { navHome, navUp, navPgUp, navLeft, navRight, navEnd, navDown, navPgDn, navIns, navDel };

int navigationKey(Nav k, Modifier m) {
    static constexpr int plain[] = {keyHome, keyUp,   keyPgUp, keyLeft, keyRight,
                                    keyEnd,  keyDown, keyPgDn, keyIns,  keyDel};
    static constexpr int withCtrl[] = {keyCtrlHome, 0x8D00, keyCtrlPgUp, keyCtrlLeft, keyCtrlRight,
                                       keyCtrlEnd,  0x9100, keyCtrlPgDn, 0x9200,      0x9300};
    static constexpr int withAlt[] = {0x9700, 0x9800, 0x9900, 0x9B00, 0x9D00,
                                      0x9F00, 0xA000, 0xA100, 0xA200, 0xA300};
    if (m == ctrl) return withCtrl[k];
    if (m == alt) return withAlt[k];
    // Shift has no table of its own, so Shift with a navigation key gives the plain key.
    return plain[k];
}

// CSI <params> '~'
int tildeKey(int n, Modifier m) {
    switch (n) {
        case 1:
        case 7:
            return navigationKey(navHome, m);
        case 2:
            return navigationKey(navIns, m);
        case 3:
            return navigationKey(navDel, m);
        case 4:
        case 8:
            return navigationKey(navEnd, m);
        case 5:
            return navigationKey(navPgUp, m);
        case 6:
            return navigationKey(navPgDn, m);
        case 11:
        case 12:
        case 13:
        case 14:
        case 15:
            // The numbers have gaps at 16 and 22, so the offset to the function key grows by one
            // after each: 15 - 10 is F5, 17 - 11 is F6, 23 - 12 is F11.
            return functionKey(n - 10, m);
        case 17:
        case 18:
        case 19:
        case 20:
        case 21:
            return functionKey(n - 11, m);
        case 23:
        case 24:
            return functionKey(n - 12, m);
        // rxvt and the Linux console send shifted F3-F10 as F13-F20.
        case 25:
        case 26:
            // The number itself stands for Shift here, so m is not used. Gaps at 27 and 30 shift
            // the offset again: 25 - 22 is F3, 28 - 23 is F5, 34 - 24 is F10.
            return functionKey(n - 22, shift);
        case 28:
        case 29:
            return functionKey(n - 23, shift);
        case 31:
        case 32:
        case 33:
        case 34:
            return functionKey(n - 24, shift);
        default:
            return 0;
    }
}

// CSI or SS3 with a final letter.
int letterKey(char final, Modifier m) {
    switch (final) {
        case 'A':
            return navigationKey(navUp, m);
        case 'B':
            return navigationKey(navDown, m);
        case 'C':
            return navigationKey(navRight, m);
        case 'D':
            return navigationKey(navLeft, m);
        case 'H':
            return navigationKey(navHome, m);
        case 'F':
            return navigationKey(navEnd, m);
        case 'E':
            return 0x4C00;  // keypad 5
        case 'P':
            return functionKey(1, m);
        case 'Q':
            return functionKey(2, m);
        case 'R':
            return functionKey(3, m);
        case 'S':
            return functionKey(4, m);
        case 'M':
            return keyEnter;  // keypad Enter
        case 'Z':
            return keyShiftTab;
        default:
            return 0;
    }
}

// Splits "1;5" into first 1 and second 5. A parameter without digits stays -1, so an empty string
// leaves both at -1 and still succeeds. Any character other than a digit or ';' before the third
// parameter makes it fail, and decode then consumes the sequence without a key.
bool parseParams(std::string_view s, int& first, int& second) {
    first = second = -1;
    int* target = &first;
    for (char c : s) {
        if (std::isdigit(static_cast<unsigned char>(c))) {
            if (*target < 0) *target = 0;
            // The test comes before the multiplication, so a value never exceeds 999999 and cannot
            // overflow however many digits arrive.
            if (*target < 100000) *target = *target * 10 + (c - '0');
        } else if (c == ';') {
            if (target == &second) return true;  // further parameters are not used
            target = &second;
        } else {
            return false;
        }
    }
    return true;
}

}  // namespace

InputDecoder::InputDecoder(bool metaBit) : metaBit_(metaBit) {}

void InputDecoder::addSequence(std::string_view bytes, int key) {
    // An empty sequence could never be chosen, because decode takes an empty match to mean that
    // nothing matched.
    if (bytes.empty()) return;
    // decode looks in this map only when the held bytes start with ESC and at least one more byte
    // has arrived, so only sequences that begin with ESC can match.
    sequences_[std::string(bytes)] = key;
}

void InputDecoder::feed(std::string_view bytes) {
    pending_.append(bytes);
    decode(false);
}

void InputDecoder::timeout() {
    // With final set, each round of decode removes at least one byte and no branch waits, so
    // pending_ is empty afterwards.
    decode(true);
}

bool InputDecoder::waiting() const {
    // decode leaves bytes behind only when they are an incomplete sequence or character, so this
    // is the caller's cue to start the wait that ends in timeout.
    return !pending_.empty();
}

void InputDecoder::reset() {
    // Sequences added with addSequence and the meta bit setting are kept.
    pending_.clear();
    events_.clear();
}

std::vector<InputEvent> InputDecoder::take() {
    std::vector<InputEvent> out;
    // The swap leaves events_ empty, so each event is delivered once.
    out.swap(events_);
    return out;
}

// Reads a mouse report at the front of pending_ without removing it; decode erases `used` bytes. A
// result of false with `used` 0 means wait for more, false with `used` above 0 means drop those
// bytes, and true means `event` is filled in. When `final` is set, `used` is above 0 on every
// path, which keeps decode from stopping early.
bool InputDecoder::decodeMouse(bool final, size_t& used, InputEvent& event) const {
    // SGR: CSI < b ; x ; y (M | m). X10: CSI M b x y.
    used = 0;
    const std::string& p = pending_;
    if (p.size() >= 3 && p[2] == '<') {
        size_t i = 3;
        int values[3] = {0, 0, 0};
        int n = 0;
        for (; i < p.size(); ++i) {
            const char c = p[i];
            if (std::isdigit(static_cast<unsigned char>(c))) {
                if (values[n] < 100000) values[n] = values[n] * 10 + (c - '0');
            } else if (c == ';') {
                // A third ';' ends the scan before n could index past the end of values.
                if (++n > 2) break;
            } else {
                break;
            }
        }
        if (i >= p.size()) {
            if (final) used = p.size();  // a cut-off report is dropped
            return false;
        }
        if (p[i] == esc) {
            used = i;  // abandoned: the ESC starts the next sequence
            return false;
        }
        used = i + 1;
        // Exactly three numbers and a final M or m make a report; anything else is consumed
        // without an event.
        if (n != 2 || (p[i] != 'M' && p[i] != 'm')) return false;
        const int b = values[0];
        event.key = keyMouse;
        // Reports count from 1 and events from 0: "ESC [ < 0 ; 10 ; 5 M" is a left press at column
        // 9, row 4.
        event.mouse.col = values[1] - 1;
        event.mouse.row = values[2] - 1;
        event.mouse.pressed = p[i] == 'M';
        // The wheel bit is tested first because the low bits then give the direction, not a
        // button: 64 is up (-1) and 65 is down (+1).
        if (b & 64) {
            event.mouse.wheel = (b & 1) ? 1 : -1;
            event.mouse.button = 0;
        } else if (b & 32) {
            event.mouse.button = 0;  // motion
            event.mouse.pressed = false;
        } else {
            // The terminal numbers left, middle, right as 0, 1, 2, while events use 1 left, 2
            // right, 3 middle, so the last two change places.
            static constexpr int buttons[] = {1, 3, 2, 0};
            event.mouse.button = buttons[b & 3];
        }
        return true;
    }
    // An X10 report has a fixed length: three bytes of introducer, then one byte each for button,
    // column and row.
    if (p.size() < 6) {
        if (final) used = p.size();
        return false;
    }
    used = 6;
    const int b = static_cast<uint8_t>(p[3]) - 32;
    event.key = keyMouse;
    // Each byte carries 32 on top of its value and the position counts from 1, hence 33: byte 0x21
    // is column 0.
    event.mouse.col = static_cast<uint8_t>(p[4]) - 33;
    event.mouse.row = static_cast<uint8_t>(p[5]) - 33;
    if (b & 64) {
        event.mouse.wheel = (b & 1) ? 1 : -1;
    } else if ((b & 3) == 3) {
        event.mouse.pressed = false;  // release: X10 does not say which button
    } else if (!(b & 32)) {
        static constexpr int buttons[] = {1, 3, 2};
        event.mouse.button = buttons[b & 3];
        event.mouse.pressed = true;
    }
    return true;
}

// Every round handles what stands at the front of pending_, and the tests run from the most to the
// least specific. Without `final` it returns, keeping the bytes, as soon as they could be the
// start of something longer; with `final` it settles for what is there.
void InputDecoder::decode(bool final) {
    std::string& p = pending_;
    while (!p.empty()) {
        const uint8_t b = static_cast<uint8_t>(p[0]);
        if (b != static_cast<uint8_t>(esc)) {
            if (b < 0x80) {
                events_.push_back(keyEvent(plainKey(b)));
                p.erase(0, 1);
            } else if (metaBit_) {
                // The low seven bits are the character: 0xF8 becomes 0x78, 'x', and so Alt-X,
                // 0x2D00. A character without an Alt code gives its plain key.
                const int alt = altKey(static_cast<char>(b & 0x7F));
                events_.push_back(keyEvent(alt != 0 ? alt : plainKey(b & 0x7F)));
                p.erase(0, 1);
            } else {
                // UTF-8: the character's CP437 byte, when CP437 has it; stray bytes and
                // characters CP437 lacks are dropped.
                const size_t need = b >= 0xF0 ? 4 : b >= 0xE0 ? 3 : b >= 0xC2 ? 2 : 1;
                if (need > 1 && p.size() < need && !final) return;
                if (need == 1 || p.size() < need) {
                    p.erase(0, 1);
                    continue;
                }
                const std::vector<Cell> cells = decodeGlyphs(p.substr(0, need));
                if (cells.size() != 1) {
                    // Only the lead byte goes, so that the bytes after it are looked at afresh and
                    // a key among them is not lost.
                    p.erase(0, 1);
                    continue;
                }
                if (cells[0].ch != '?' && cells[0].uni == 0)
                    events_.push_back(keyEvent(cells[0].ch));
                p.erase(0, need);
            }
            continue;
        }
        if (p.size() == 1) {
            // A lone ESC may be the Esc key or the start of a sequence; only the timeout can tell.
            if (!final) return;
            events_.push_back(keyEvent(keyEsc));
            p.erase(0, 1);
            continue;
        }
        // Sequences from terminfo first.
        bool prefixOfLonger = false;
        std::string_view matched;
        int matchedKey = 0;
        for (const auto& [seq, key] : sequences_) {
            if (p.compare(0, seq.size(), seq) == 0) {
                // The longest match wins, whatever the order of the map.
                if (seq.size() > matched.size()) {
                    matched = seq;
                    matchedKey = key;
                }
            } else if (seq.size() > p.size() && seq.compare(0, p.size(), p) == 0) {
                prefixOfLonger = true;
            }
        }
        // Waits even when a shorter sequence already matches; if the rest never comes, the timeout
        // round takes the shorter one.
        if (prefixOfLonger && !final) return;
        if (!matched.empty()) {
            events_.push_back(keyEvent(matchedKey));
            p.erase(0, matched.size());
            continue;
        }
        const char second = p[1];
        if (second == '[') {
            if (p.size() == 2) {
                if (!final) return;
                // Only the ESC is removed, so the next round reads '[' as a typed character: the
                // result is Esc followed by 0x1A5B.
                events_.push_back(keyEvent(keyEsc));
                p.erase(0, 1);
                continue;
            }
            if (p[2] == '<' || p[2] == 'M') {
                size_t used = 0;
                InputEvent e;
                const bool ok = decodeMouse(final, used, e);
                if (used == 0) return;  // wait for the rest of the report
                if (ok) events_.push_back(e);
                p.erase(0, used);
                continue;
            }
            if (p[2] == '[') {  // Linux console F1-F5
                if (p.size() < 4) {
                    if (!final) return;
                    p.erase(0, p.size());
                    continue;
                }
                if (p[3] == esc) {
                    // Stops short of the ESC, which begins the next sequence.
                    p.erase(0, 3);
                    continue;
                }
                if (p[3] >= 'A' && p[3] <= 'E')
                    events_.push_back(keyEvent(functionKey(p[3] - 'A' + 1, none)));
                p.erase(0, 4);
                continue;
            }
            size_t i = 2;
            // Skips parameter and intermediate bytes; the first byte outside 0x20 to 0x3F is the
            // final one.
            while (i < p.size() && static_cast<uint8_t>(p[i]) >= 0x20 &&
                   static_cast<uint8_t>(p[i]) <= 0x3F)
                ++i;
            if (i >= p.size()) {
                if (!final) return;
                p.clear();  // an unfinished unknown sequence
                continue;
            }
            if (p[i] == esc) {
                p.erase(0, i);  // an ESC abandons the unfinished sequence and starts a new one
                continue;
            }
            const char fin = p[i];
            int first = -1, second2 = -1;
            int key = 0;
            if (parseParams(std::string_view(p).substr(2, i - 2), first, second2)) {
                // "ESC [ 1 ; 5 C" has second parameter 5, so Ctrl, and letter C, so keyCtrlRight.
                const Modifier m = modifierOf(second2);
                if (fin == '~')
                    key = tildeKey(first, m);
                else
                    key = letterKey(fin, m);
            }
            if (key != 0) events_.push_back(keyEvent(key));
            // Removes the whole sequence even when it gave no key, so an unknown one does not leak
            // its bytes as typed characters.
            p.erase(0, i + 1);
            continue;
        }
        if (second == 'O') {
            if (p.size() == 2) {
                if (!final) return;
                // "ESC O" with nothing after it is also what Alt-O sends, so the timeout gives
                // 0x1800.
                events_.push_back(keyEvent(altKey('O')));
                p.erase(0, 2);
                continue;
            }
            size_t i = 2;
            while (i < p.size() && std::isdigit(static_cast<unsigned char>(p[i]))) ++i;
            if (i >= p.size()) {
                if (!final) return;
                p.clear();
                continue;
            }
            if (p[i] == esc) {
                p.erase(0, i);
                continue;
            }
            int param = 0;
            for (size_t k = 2; k < i; ++k) param = param * 10 + (p[k] - '0');
            // The digits before the letter are the modifier: "ESC O 5 P" gives Ctrl-F1, 0x5E00.
            // Without digits param is 0, no modifier.
            const int key = letterKey(p[i], modifierOf(param));
            if (key != 0) events_.push_back(keyEvent(key));
            p.erase(0, i + 1);
            continue;
        }
        if (second == esc) {
            // The first ESC is the Esc key; the second stays and may start a sequence, so ESC ESC
            // [ A gives Esc, then Up.
            events_.push_back(keyEvent(keyEsc));
            p.erase(0, 1);
            continue;
        }
        const uint8_t c = static_cast<uint8_t>(second);
        if (c < 0x80) {
            // Alt as an ESC prefix.
            const int alt = altKey(static_cast<char>(c));
            if (alt != 0) {
                events_.push_back(keyEvent(alt));
            } else {
                // No Alt code exists, so the two bytes count as two keys: ESC and '/' give Esc,
                // then 0x352F.
                events_.push_back(keyEvent(keyEsc));
                events_.push_back(keyEvent(plainKey(c)));
            }
            p.erase(0, 2);
            continue;
        }
        // A byte from 0x80 up stays held after the Esc and is decoded in the next round, as a meta
        // key or as UTF-8.
        events_.push_back(keyEvent(keyEsc));
        p.erase(0, 1);
    }
}

}  // namespace kit
