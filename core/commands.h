// The commands the loop binds to keys, and the lookup of a key's binding.
#pragma once

#include "core/program.h"

namespace core {

// A command run with the active window (p.activeWindow).
using Command = void (*)(Program& p);

struct KeyBinding {
    bool extended;  // `key` is a scan code (else a character code, letters upper case)
    int key;
    Command command;
};

// The binding of a key the loop knows; keys whose commands are not built yet run notBuilt.
const KeyBinding* findBinding(bool extended, int key);

void notBuilt(Program& p);  // sounds the beep, like an unbound key

void switchCommand(Program& p);         // Tab
void enterCommand(Program& p);          // Enter
void driveCommand(Program& p);          // D
void pathCommand(Program& p);           // P
void maskCommand(Program& p);           // M
void rereadCommand(Program& p);         // R
void bellsCommand(Program& p);          // Alt-N
void quitCommand(Program& p);           // Alt-X
void homeCommand(Program& p);           // Home
void upCommand(Program& p);             // Up
void pageUpCommand(Program& p);         // PgUp
void endCommand(Program& p);            // End
void downCommand(Program& p);           // Down
void pageDownCommand(Program& p);       // PgDn
void tagCommand(Program& p);            // Ins
void untagAllCommand(Program& p);       // Del
void viewFileCommand(Program& p);       // E
void dosShellCommand(Program& p);       // Alt-O
void tempAreaCommand(Program& p);       // Alt-W
void configurationCommand(Program& p);  // Alt-F

}  // namespace core
