#include <cctype>

#include "core/commands.h"
#include "fileops/fileops.h"

namespace core {

namespace {

// Ordinary keys by character (letters upper case), extended keys by scan code.
constexpr KeyBinding bindings[] = {
    {false, 9, switchCommand},   // Tab
    {false, 13, enterCommand},   // Enter
    {false, 'C', notBuilt},      // examine archive
    {false, 'D', driveCommand},  //
    {false, 'E',                 // view file
     [](Program& p) { viewFile(p, p.activeWindow); }},
    {false, 'M', maskCommand},    //
    {false, 'P', pathCommand},    //
    {false, 'R', rereadCommand},  //
    {false, 'V', notBuilt},       // view archive member
    {true, 0x11,                  // Alt-W temporary work directory
     [](Program& p) { config::setTempArea(p.settings, settingsServices(p)); }},
    {true, 0x12, sysop::editDescriptionCommand},  // Alt-E edit description
    {true, 0x13, sysop::removeEntryCommand},      // Alt-R remove entry
    {true, 0x18,                                  // Alt-O DOS shell
     [](Program& p) {
         dosShell(p, p.activeWindow);
         drawEntriesLine(p, 0);
         drawEntriesLine(p, 1);
     }},
    {true, 0x1E, sysop::addEntryCommand},   // Alt-A add entry
    {true, 0x1F, sysop::sysopModeCommand},  // Alt-S sysop mode
    {true, 0x20,                            // Alt-D delete files
     [](Program& p) {
         fileops::deleteFiles(p, p.activeWindow);
         drawEntriesLine(p, 0);
         drawEntriesLine(p, 1);
     }},
    {true, 0x21,  // Alt-F configuration screen
     [](Program& p) { config::configurationScreen(p.settings, settingsServices(p), false); }},
    {true, 0x2D, quitCommand},  // Alt-X
    {true, 0x2E,                // Alt-C copy files
     [](Program& p) {
         fileops::copyOrMoveFiles(p, p.activeWindow, false);
         drawEntriesLine(p, 0);
         drawEntriesLine(p, 1);
     }},
    {true, 0x2F, setViewer},     // Alt-V
    {true, 0x31, bellsCommand},  // Alt-N
    {true, 0x32,                 // Alt-M move files
     [](Program& p) {
         fileops::copyOrMoveFiles(p, p.activeWindow, true);
         drawEntriesLine(p, 0);
         drawEntriesLine(p, 1);
     }},
    {true, 0x3C, notBuilt},  // F2 extract members
    {true, 0x3D, notBuilt},  // F3 add files
    {true, 0x3E, notBuilt},  // F4 delete members
    {true, 0x3F, notBuilt},  // F5 transfer members
    {true, 0x40, notBuilt},  // F6 create archive
    {true, 0x41,             // F7 make directory
     [](Program& p) { fileops::makeDirectory(p, p.activeWindow); }},
    {true, 0x42,  // F8 remove directory
     [](Program& p) { fileops::removeDirectory(p, p.activeWindow); }},
    {true, 0x43, notBuilt},         // F9 rename file
    {true, 0x47, homeCommand},      // Home
    {true, 0x48, upCommand},        // Up
    {true, 0x49, pageUpCommand},    // PgUp
    {true, 0x4F, endCommand},       // End
    {true, 0x50, downCommand},      // Down
    {true, 0x51, pageDownCommand},  // PgDn
    {true, 0x52, tagCommand},       // Ins
    {true, 0x53, untagAllCommand},  // Del
    {true, 0x59, notBuilt},         // Shift-F6 self-extracting file
};

}  // namespace

const KeyBinding* findBinding(bool extended, int key) {
    if (!extended && key < 128) key = std::toupper(key);
    for (const KeyBinding& binding : bindings)
        if (binding.extended == extended && binding.key == key) return &binding;
    return nullptr;
}

void notBuilt(Program& p) {
    beep(p);
}

}  // namespace core
