// Starting the terminal as the program's "video adapter", the video method flags, monochrome
// attribute mapping, and leaving / re-entering program mode around child programs.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace kit {

// Adapter codes as a PC video library reports them.
enum Adapter : int {
    adapterNone = 0,  // no usable terminal: too small, unknown TERM, not a tty
    adapterMda = 1,   // a terminal without colours
    adapterCga = 8,
    adapterEga = 9,
    adapterVga = 11,  // a colour terminal
};

// Starts the kit on the process's terminal (stdin / stdout): program mode with the 80x25
// screen at the top left. Returns the adapter code; 0 leaves the terminal untouched, and the
// caller ends the program. Registers the child hooks with the DOS layer and restores the
// terminal at exit and on fatal signals.
int startVideo();
// Same on given descriptors and terminal type (benchmarks, pty tests).
int startVideoOn(int inFd, int outFd, const char* termName);
// Why the last start gave adapterNone, in one line ("" when it did not, or cannot tell).
const std::string& videoFailure();
int adapterCode();
int videoMode();  // BIOS mode: 3 colour text, 7 monochrome text

// Run once when the terminal is lost (end of input, hang-up) or the program is asked to end
// (SIGTERM), before the program ends with
// exit code 1: the last chance to save what would be lost. Nothing can be shown or read then.
void setTerminalLostHook(std::function<void()> hook);
// The terminal is gone: runs the hook (once) and ends the program.
[[noreturn]] void terminalLost();
// A hang-up or a termination (SIGTERM) seen by the signal handler and not yet acted on; the
// key reading then ends the program as for a lost terminal (the hook runs, so changed lists
// are written), a termination with the terminal restored and by its signal.
bool hangupPending();
// The same, for long work that reads no key (a copy): it stops at its next step.
bool endPending();

// The video method: 0 direct writes, 1 snow-free (accepted on a CGA adapter only; turns BIOS
// output off), 2 BIOS output (turns snow-free off), 3 monochrome mapping on, 4 off.
// Returns false when the method is refused or unknown. On a terminal the first three only
// set flags that are kept and saved.
bool setVideoMethod(int method);
bool useBiosVideo();
bool cgaSnow();
bool monochromeMapping();
// The attribute a PC attribute is shown as: itself, or with monochrome mapping on the nearest
// of normal 0x07, bright 0x0F, reverse 0x70, underline 0x01 / 0x09 and blank 0x00 (blink kept).
uint8_t mapAttribute(uint8_t attr);
uint8_t monochromeAttribute(uint8_t attr);  // the mapping itself

// Sends the changed cells to the terminal now (reads and pauses do it by themselves).
void refreshScreen();

// Program mode. leaveProgramMode restores the user's normal terminal screen; from then on
// console output (console.h) goes straight to it, and drawing only updates the buffer.
// enterProgramMode takes the terminal back and redraws the whole screen. Child programs get
// both through the DOS layer's child hooks: before a child the kit leaves program mode; after
// it, it stays out until the next key is read, so the child's output and a following
// "Press any key..." are seen together; that key read re-enters program mode.
// The program's last words (fatal messages, farewells) are written after leaveProgramMode.
void leaveProgramMode();
void enterProgramMode();
bool inProgramMode();
// The child hooks themselves (startVideo registers them with the DOS layer).
void beforeChild();
void afterChild();
// Ends the kit for good (also run at exit): the terminal is left sane.
void stopVideo();

}  // namespace kit
