/*
 * Rings the bell and sleeps through the backend when there is one; tones do nothing.
 */
#include "platform/kit/sound.h"

#include <time.h>

#include <cerrno>

#include "platform/kit/state.h"

namespace kit {

using namespace detail;

void beep() {
    bell();
}

void tone(int, int) {}

void speakerOff() {}

void pause(int milliseconds) {
    if (milliseconds <= 0) return;
    State& s = state();
    if (s.backend) {
        if (s.programMode) s.backend->present();
        s.backend->sleep(milliseconds);
        return;
    }
    timespec t{milliseconds / 1000, (milliseconds % 1000) * 1000000L};
    // nanosleep leaves the remaining time in t, so a signal doesn't shorten the pause.
    while (nanosleep(&t, &t) != 0 && errno == EINTR) {
    }
}

}  // namespace kit
