/*
 * Sounds the beep and the tone sweeps only while bellsOn is set, and flips that flag.
 */
#include "core/core.h"
#include "platform/kit/kit.h"

namespace core {

void beep(Program& p) {
    if (p.bellsOn) kit::beep();
}

void risingSweep(Program& p) {
    if (!p.bellsOn) return;
    // Twenty tones, 1000 to 1950 Hz in steps of 50.
    for (int hertz = 1000; hertz <= 1950; hertz += 50) kit::tone(hertz, 5);
    kit::speakerOff();
}

void fallingSweep(Program& p) {
    if (!p.bellsOn) return;
    for (int hertz = 2000; hertz >= 1050; hertz -= 50) kit::tone(hertz, 5);
    kit::speakerOff();
}

void toggleBells(Program& p) {
    p.bellsOn = !p.bellsOn;
    // Read after the flip, so the text names the new state.
    showStatus(p, p.bellsOn ? "Bells and whistles are now ON" : "Bells and whistles are now OFF");
    kit::pause(2000);
}

}  // namespace core
