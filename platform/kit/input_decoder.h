// Terminal input bytes to DOS key codes: a small state machine fed bytes and told when the
// wait for more bytes ran out, so that it can be tested from a table of raw sequences.
#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/kit/keys.h"

namespace kit {

struct InputEvent {
    int key = 0;  // keyMouse for a mouse event
    MouseEvent mouse;
    // A terminal's answer to a mode request (CSI ? mode ; state $ y), not a key: the DEC
    // private mode asked about (0 for none) and its state (0 unknown mode, 1 set, 2 reset,
    // 3 permanently set, 4 permanently reset).
    int reportedMode = 0;
    int modeState = 0;
};

class InputDecoder {
  public:
    // Knows the xterm, VT220, rxvt and Linux console sequences, SGR and X10 mouse reports, Alt
    // as an ESC prefix or as the meta bit (when `metaBit` is set), and UTF-8 characters.
    explicit InputDecoder(bool metaBit = false);
    // Adds or replaces a sequence (from terminfo: kf1, kcuu1, kich1, kcbt ...).
    void addSequence(std::string_view bytes, int key);
    void feed(std::string_view bytes);
    // The wait after an incomplete sequence ran out: a lone ESC becomes Esc, the rest of an
    // unknown sequence is dropped.
    void timeout();
    bool waiting() const;  // bytes held that may start a longer sequence
    void reset();          // drops held bytes and undelivered events
    std::vector<InputEvent> take();

  private:
    // A parser took bytes from the front of pending_ (and maybe gave an event), or waits for
    // more of them.
    enum class Step { taken, wait };
    void decode(bool final);
    Step decodeOne(bool final);
    Step decodeUtf8(bool final);
    Step decodeEscape(bool final);
    Step decodeCsi(bool final);
    Step decodeLinuxFunction(bool final);
    Step decodeMouseReport(bool final);
    Step decodeSs3(bool final);
    bool decodeMouse(bool final, size_t& used, InputEvent& event) const;
    // The key (none when 0) for the first `used` bytes, which are taken.
    Step emit(int key, size_t used);
    Step drop(size_t used);
    std::map<std::string, int, std::less<>> sequences_;
    std::string pending_;
    std::vector<InputEvent> events_;
    bool metaBit_;
};

}  // namespace kit
