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

// SGR mouse report: CSI < b ; x ; y (M | m).
bool decodeSgrMouse(const std::string& p, bool final, size_t& used, InputEvent& event) {
    size_t i = 3;
    int values[3] = {0, 0, 0};
    int n = 0;
    for (; i < p.size(); ++i) {
        const char c = p[i];
        if (std::isdigit(static_cast<unsigned char>(c))) {
            if (values[n] < 100000) values[n] = values[n] * 10 + (c - '0');
        } else if (c == ';') {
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
    if (n != 2 || (p[i] != 'M' && p[i] != 'm')) return false;
    const int b = values[0];
    event.key = keyMouse;
    event.mouse.col = values[1] - 1;
    event.mouse.row = values[2] - 1;
    event.mouse.pressed = p[i] == 'M';
    if (b & 64) {
        event.mouse.wheel = (b & 1) ? 1 : -1;
        event.mouse.button = 0;
    } else if (b & 32) {
        event.mouse.button = 0;  // motion
        event.mouse.pressed = false;
    } else {
        static constexpr int buttons[] = {1, 3, 2, 0};
        event.mouse.button = buttons[b & 3];
    }
    return true;
}

// X10 mouse report: CSI M b x y, each a byte offset by 32.
bool decodeX10Mouse(const std::string& p, bool final, size_t& used, InputEvent& event) {
    if (p.size() < 6) {
        if (final) used = p.size();
        return false;
    }
    used = 6;
    const int b = static_cast<uint8_t>(p[3]) - 32;
    event.key = keyMouse;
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

bool InputDecoder::decodeMouse(bool final, size_t& used, InputEvent& event) const {
    used = 0;
    if (pending_.size() >= 3 && pending_[2] == '<')
        return decodeSgrMouse(pending_, final, used, event);
    return decodeX10Mouse(pending_, final, used, event);
}

// One sequence at a time from the front of the held bytes, each kind by its own parser: a
// parser either takes its bytes (with or without an event) or waits for more.
void InputDecoder::decode(bool final) {
    while (!pending_.empty())
        if (decodeOne(final) == Step::wait) return;
}

InputDecoder::Step InputDecoder::decodeOne(bool final) {
    const uint8_t b = static_cast<uint8_t>(pending_[0]);
    if (b == static_cast<uint8_t>(esc)) return decodeEscape(final);
    if (b < 0x80) return emit(plainKey(b), 1);
    if (metaBit_) {
        const int alt = altKey(static_cast<char>(b & 0x7F));
        return emit(alt != 0 ? alt : plainKey(b & 0x7F), 1);
    }
    return decodeUtf8(final);
}

InputDecoder::Step InputDecoder::emit(int key, size_t used) {
    if (key != 0) events_.push_back(keyEvent(key));
    pending_.erase(0, used);
    return Step::taken;
}

InputDecoder::Step InputDecoder::drop(size_t used) {
    pending_.erase(0, used);
    return Step::taken;
}

// UTF-8: the character's CP437 byte, when CP437 has it; stray bytes and characters CP437 lacks
// are dropped.
InputDecoder::Step InputDecoder::decodeUtf8(bool final) {
    const std::string& p = pending_;
    const uint8_t b = static_cast<uint8_t>(p[0]);
    const size_t need = b >= 0xF0 ? 4 : b >= 0xE0 ? 3 : b >= 0xC2 ? 2 : 1;
    if (need > 1 && p.size() < need && !final) return Step::wait;
    if (need == 1 || p.size() < need) return drop(1);
    const std::vector<Cell> cells = decodeGlyphs(p.substr(0, need));
    if (cells.size() != 1) return drop(1);
    return emit(cells[0].ch != '?' && cells[0].uni == 0 ? cells[0].ch : 0, need);
}

InputDecoder::Step InputDecoder::decodeEscape(bool final) {
    const std::string& p = pending_;
    if (p.size() == 1) return final ? emit(keyEsc, 1) : Step::wait;
    // Sequences from terminfo first.
    bool prefixOfLonger = false;
    size_t matched = 0;
    int matchedKey = 0;
    for (const auto& [seq, key] : sequences_) {
        if (p.compare(0, seq.size(), seq) == 0) {
            if (seq.size() > matched) {
                matched = seq.size();
                matchedKey = key;
            }
        } else if (seq.size() > p.size() && seq.compare(0, p.size(), p) == 0) {
            prefixOfLonger = true;
        }
    }
    if (prefixOfLonger && !final) return Step::wait;
    if (matched > 0) {
        // A terminfo key of code 0 is still a key the terminal sent.
        events_.push_back(keyEvent(matchedKey));
        return drop(matched);
    }
    const char second = p[1];
    if (second == '[') return decodeCsi(final);
    if (second == 'O') return decodeSs3(final);
    if (second == esc) return emit(keyEsc, 1);
    const uint8_t c = static_cast<uint8_t>(second);
    if (c >= 0x80) return emit(keyEsc, 1);
    // Alt as an ESC prefix.
    const int alt = altKey(static_cast<char>(c));
    if (alt != 0) return emit(alt, 2);
    events_.push_back(keyEvent(keyEsc));
    return emit(plainKey(c), 2);
}

// CSI <parameters> <final>: keys, the mouse reports and the Linux console's F1-F5.
InputDecoder::Step InputDecoder::decodeCsi(bool final) {
    const std::string& p = pending_;
    if (p.size() == 2) return final ? emit(keyEsc, 1) : Step::wait;
    if (p[2] == '<' || p[2] == 'M') return decodeMouseReport(final);
    if (p[2] == '[') return decodeLinuxFunction(final);
    size_t i = 2;
    while (i < p.size() && static_cast<uint8_t>(p[i]) >= 0x20 && static_cast<uint8_t>(p[i]) <= 0x3F)
        ++i;
    if (i >= p.size()) return final ? drop(p.size()) : Step::wait;  // unfinished and unknown
    // An ESC abandons the unfinished sequence and starts a new one.
    if (p[i] == esc) return drop(i);
    int first = -1, second = -1;
    int key = 0;
    if (p[2] == '?' && p[i] == 'y' && i >= 4 && p[i - 1] == '$') {
        // A mode report, the answer to a request the renderer sent.
        if (parseParams(std::string_view(p).substr(3, i - 4), first, second) && first > 0 &&
            second >= 0) {
            InputEvent report;
            report.reportedMode = first;
            report.modeState = second;
            events_.push_back(report);
        }
        return drop(i + 1);
    }
    if (parseParams(std::string_view(p).substr(2, i - 2), first, second)) {
        const Modifier m = modifierOf(second);
        key = p[i] == '~' ? tildeKey(first, m) : letterKey(p[i], m);
    }
    return emit(key, i + 1);
}

// CSI [ A to E.
InputDecoder::Step InputDecoder::decodeLinuxFunction(bool final) {
    const std::string& p = pending_;
    if (p.size() < 4) return final ? drop(p.size()) : Step::wait;
    if (p[3] == esc) return drop(3);
    return emit(p[3] >= 'A' && p[3] <= 'E' ? functionKey(p[3] - 'A' + 1, none) : 0, 4);
}

InputDecoder::Step InputDecoder::decodeMouseReport(bool final) {
    size_t used = 0;
    InputEvent e;
    const bool ok = decodeMouse(final, used, e);
    if (used == 0) return Step::wait;  // the rest of the report is still to come
    if (ok) events_.push_back(e);
    return drop(used);
}

// SS3 (ESC O) <digits> <letter>; ESC O alone is Alt-O.
InputDecoder::Step InputDecoder::decodeSs3(bool final) {
    const std::string& p = pending_;
    if (p.size() == 2) return final ? emit(altKey('O'), 2) : Step::wait;
    size_t i = 2;
    while (i < p.size() && std::isdigit(static_cast<unsigned char>(p[i]))) ++i;
    if (i >= p.size()) return final ? drop(p.size()) : Step::wait;
    if (p[i] == esc) return drop(i);
    int param = 0;
    // A run of digits longer than any modifier stops counting, as a CSI parameter does.
    for (size_t k = 2; k < i; ++k)
        if (param < 100000) param = param * 10 + (p[k] - '0');
    return emit(letterKey(p[i], modifierOf(param)), i + 1);
}

}  // namespace kit
