/*
 * Stands in for the terminal with a backend that serves events from two queues and records bells,
 * pauses and direct output for tests to read. Keys in `ahead` answer any read, while those in
 * `script` are given out only to a read that waits. start() installs the backend and has to run
 * before the other calls that reach it.
 */
#include "platform/kit/headless.h"

#include <deque>

#include "platform/kit/screen.h"
#include "platform/kit/state.h"

namespace kit::headless {

using namespace kit::detail;

namespace {

class HeadlessBackend : public Backend {
  public:
    std::deque<InputEvent> script;
    std::deque<InputEvent> ahead;
    std::function<void()> waitHook;
    std::function<void()> presentHook;
    bool exhausted = false;
    int bells = 0;
    int paused = 0;
    std::string terminal;

    // A read that does not wait returns false even with scripted keys left, so polling sees
    // type-ahead only.
    bool nextEvent(InputEvent& event, bool wait) override {
        if (!ahead.empty()) {
            event = ahead.front();
            ahead.pop_front();
            return true;
        }
        if (!wait) return false;
        if (waitHook) {
            // Called through a copy, because the hook may itself call onKeyWait and replace the
            // function that is running.
            auto hook = waitHook;
            hook();
        }
        // Keys the hook typed ahead go before the script. The nested call finds them at once and
        // does not run the hook again.
        if (!ahead.empty()) return nextEvent(event, false);
        if (script.empty()) {
            // Set by the first read past the end, not by taking the last key. Each further read
            // gets Esc as well, so a loop that ends on Esc finishes instead of hanging.
            exhausted = true;
            event = InputEvent{};
            event.key = keyEsc;
            return true;
        }
        event = script.front();
        script.pop_front();
        return true;
    }
    // The script survives a discard.
    void discardInput() override { ahead.clear(); }
    void present() override {
        if (presentHook) {
            auto hook = presentHook;
            hook();
        }
    }
    void bell() override { ++bells; }
    void sleep(int milliseconds) override { paused += milliseconds; }
    void leave() override {}
    void enter() override {}
    void writeStraight(std::string_view text) override { terminal.append(text); }
    void stop() override {}
    bool unicode() const override { return true; }
    bool mouse() const override { return true; }
};

HeadlessBackend& backend() {
    // Only valid after start(); tests call start() first.
    return static_cast<HeadlessBackend&>(*state().backend);
}

InputEvent key(int code) {
    InputEvent e;
    e.key = code;
    return e;
}

}  // namespace

void start(int adapter) {
    // The reset comes first so that the settings below stand.
    resetState(std::make_unique<HeadlessBackend>());
    State& s = state();
    s.adapter = adapter;
    s.videoMode = adapter == 1 ? 7 : 3;
    s.programMode = true;
}

void typeKeys(std::initializer_list<int> keys) {
    for (int k : keys) backend().script.push_back(key(k));
}

void typeKeys(const std::vector<int>& keys) {
    for (int k : keys) backend().script.push_back(key(k));
}

void typeText(const std::string& text) {
    // One key for each byte, so a two-byte UTF-8 character becomes two keys. The cast keeps bytes
    // from 0x80 up from turning negative where char is signed.
    for (char c : text) backend().script.push_back(key(charKey(static_cast<uint8_t>(c))));
}

void typeAhead(std::initializer_list<int> keys) {
    for (int k : keys) backend().ahead.push_back(key(k));
}

void typeMouse(const MouseEvent& event) {
    InputEvent e;
    e.key = keyMouse;
    e.mouse = event;
    backend().script.push_back(e);
}

bool keysExhausted() {
    return backend().exhausted;
}
int keysLeft() {
    // Type-ahead is not counted.
    return static_cast<int>(backend().script.size());
}
void onKeyWait(std::function<void()> hook) {
    backend().waitHook = std::move(hook);
}
void onPresent(std::function<void()> hook) {
    backend().presentHook = std::move(hook);
}

int bellCount() {
    return backend().bells;
}
int pausedMilliseconds() {
    return backend().paused;
}
std::string terminalOutput() {
    return backend().terminal;
}

std::string rowText(int row) {
    return screenText(row, 0, row, screenCols() - 1);
}

std::string screenText(int top, int left, int bottom, int right) {
    std::string out;
    for (int r = top; r <= bottom; ++r) {
        if (r > top) out += '\n';
        for (int c = left; c <= right; ++c) out += cellToUtf8(cellAt(r, c));
    }
    return out;
}

std::string rowAttributes(int row, int col, int count) {
    static const char hex[] = "0123456789ABCDEF";
    std::string out;
    // Stops at the right edge: 80 cells asked for from column 70 of an 80-column screen give 10.
    for (int c = col; c < col + count && c < screenCols(); ++c) {
        const uint8_t a = cellAt(row, c).attr;
        // High half first: attribute 0x1E comes out as "1E".
        out += hex[a >> 4];
        out += hex[a & 15];
    }
    return out;
}

}  // namespace kit::headless
