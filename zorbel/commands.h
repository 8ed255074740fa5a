// The program: start-up, the command loop, the commands it binds to keys and the lookup of a
// key's binding. The only place that knows every command.
#pragma once

#include "core/program.h"

namespace core {

void startUp(Program& p);
// The last steps of start-up: both windows at their start paths, window 0 active.
void openFileWindows(Program& p);
[[noreturn]] void commandLoop(Program& p);
// One pass of the loop: prompt, read one key, run its command.
void commandPass(Program& p);
// Runs the command bound to a key code with activeWindow; unbound keys beep.
void runKey(Program& p, int keyCode);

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
void tagMatchingCommand(Program& p);    // +
void untagMatchingCommand(Program& p);  // -
void invertTagsCommand(Program& p);     // *
void sortByCommand(Program& p);         // S
void viewFileCommand(Program& p);       // E
void dosShellCommand(Program& p);       // Alt-O
void tempAreaCommand(Program& p);       // Alt-W
void configurationCommand(Program& p);  // Alt-F

}  // namespace core

namespace archive {

// The archiver commands of the key table, on the active window. After F2 to F5 no member
// stays chosen.
void extractMembersCommand(core::Program& p);   // F2, from the other window's archive
void addFilesCommand(core::Program& p);         // F3
void deleteMembersCommand(core::Program& p);    // F4
void transferMembersCommand(core::Program& p);  // F5
void createArchiveCommand(core::Program& p);    // F6
void selfExtractingCommand(core::Program& p);   // Shift-F6, on the cursor entry
void renameFileCommand(core::Program& p);       // F9
void testArchiveCommand(core::Program& p);      // T, on the cursor entry

}  // namespace archive

namespace fileops {

// The file commands of the key table, on the active window.
// Both entries lines are drawn afterwards where a copy, move or delete may have changed them.
void copyFilesCommand(core::Program& p);        // Alt-C
void moveFilesCommand(core::Program& p);        // Alt-M
void deleteFilesCommand(core::Program& p);      // Alt-D
void makeDirectoryCommand(core::Program& p);    // F7
void removeDirectoryCommand(core::Program& p);  // F8

}  // namespace fileops
