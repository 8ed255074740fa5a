// The PC speaker on a terminal: the bell rings, tones are silent, pauses sleep.
#pragma once

namespace kit {

void beep();                             // rings the terminal bell
void tone(int hertz, int milliseconds);  // silent: a terminal has no speaker to tune
void speakerOff();
void pause(int milliseconds);  // renders the screen, then sleeps

}  // namespace kit
