// libFuzzer target: the key decoder on terminal input, fed whole and byte by byte. The first
// input byte picks whether Alt comes as the meta bit; the rest are the bytes typed.
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/kit/input_decoder.h"

namespace {

kit::InputDecoder makeDecoder(bool metaBit) {
    kit::InputDecoder decoder(metaBit);
    // Sequences as terminfo gives them, some a prefix of a built-in one or of each other.
    decoder.addSequence("\x1b[11~", kit::keyF1);
    decoder.addSequence("\x1bOP", kit::keyF1);
    decoder.addSequence("\x1b[2", kit::keyIns);
    decoder.addSequence("\x1b[Z", kit::keyShiftTab);
    return decoder;
}

bool sameEvents(const std::vector<kit::InputEvent>& a, const std::vector<kit::InputEvent>& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        const kit::MouseEvent& x = a[i].mouse;
        const kit::MouseEvent& y = b[i].mouse;
        if (a[i].key != b[i].key || x.row != y.row || x.col != y.col || x.button != y.button ||
            x.pressed != y.pressed || x.wheel != y.wheel)
            return false;
    }
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const bool metaBit = data[0] & 1;
    const std::string_view typed(reinterpret_cast<const char*>(data + 1), size - 1);

    kit::InputDecoder whole = makeDecoder(metaBit);
    whole.feed(typed);
    whole.timeout();
    // Once the wait ran out, nothing is held back.
    if (whole.waiting()) __builtin_trap();

    // Bytes that arrive one read at a time (no wait running out between them) give the same
    // keys as the same bytes in one read.
    kit::InputDecoder single = makeDecoder(metaBit);
    for (char c : typed) single.feed(std::string_view(&c, 1));
    single.timeout();
    if (!sameEvents(whole.take(), single.take())) __builtin_trap();
    return 0;
}
