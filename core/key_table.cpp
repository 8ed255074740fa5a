#include <cctype>
#include <string>

#include "archive/member_commands.h"
#include "core/archive_window.h"
#include "core/command_line.h"
#include "core/commands.h"
#include "core/screen_services.h"
#include "fileops/fileops.h"

namespace core {

namespace {

// After F2 to F5 no member stays chosen in either window, whatever the command did.
void forgetMembers(Program& p) {
    for (int w = 0; w < 2; ++w) {
        window(p, w).archiveMember = -1;
        drawEntriesLine(p, w);
    }
}

// Ordinary keys by character (letters upper case), extended keys by scan code.
constexpr KeyBinding bindings[] = {
    {false, 9, switchCommand},     // Tab
    {false, 13, enterCommand},     // Enter
    {false, 'C', examineCommand},  // examine archive
    {false, 'D', driveCommand},    //
    {false, 'E',                   // view file
     [](Program& p) { viewFile(p, p.activeWindow); }},
    {false, 'M', maskCommand},        //
    {false, 'P', pathCommand},        //
    {false, 'R', rereadCommand},      //
    {false, 'V', viewMemberCommand},  // view archive member
    {true, 0x11,                      // Alt-W temporary work directory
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
    {true, 0x3C,  // F2 extract members
     [](Program& p) {
         int w = p.activeWindow;
         archive::extractMembers(p, w, window(p, otherWindow(w)).archiveMember);
         forgetMembers(p);
     }},
    {true, 0x3D,  // F3 add files
     [](Program& p) {
         archive::addFiles(p, p.activeWindow);
         forgetMembers(p);
     }},
    {true, 0x3E,  // F4 delete members
     [](Program& p) {
         archive::deleteMembers(p, p.activeWindow, window(p, p.activeWindow).archiveMember);
         forgetMembers(p);
     }},
    {true, 0x3F,  // F5 transfer members
     [](Program& p) {
         archive::transferMembers(p, p.activeWindow, window(p, p.activeWindow).archiveMember);
         forgetMembers(p);
     }},
    {true, 0x40,  // F6 create archive
     [](Program& p) {
         archive::createArchive(p, p.activeWindow);
         drawEntriesLine(p, 0);
         drawEntriesLine(p, 1);
     }},
    {true, 0x41,  // F7 make directory
     [](Program& p) { fileops::makeDirectory(p, p.activeWindow); }},
    {true, 0x42,  // F8 remove directory
     [](Program& p) { fileops::removeDirectory(p, p.activeWindow); }},
    {true, 0x43,  // F9 rename file
     [](Program& p) { archive::renameFile(p, p.activeWindow); }},
    {true, 0x47, homeCommand},      // Home
    {true, 0x48, upCommand},        // Up
    {true, 0x49, pageUpCommand},    // PgUp
    {true, 0x4F, endCommand},       // End
    {true, 0x50, downCommand},      // Down
    {true, 0x51, pageDownCommand},  // PgDn
    {true, 0x52, tagCommand},       // Ins
    {true, 0x53, untagAllCommand},  // Del
    {true, 0x59,                    // Shift-F6 self-extracting file
     [](Program& p) {
         const FileWindow& fw = window(p, p.activeWindow);
         std::string name =
             fw.lastIndex >= 0 ? fw.entries[static_cast<size_t>(fw.cursor)]->name : "";
         archive::makeSelfExtracting(p, p.activeWindow, name);
     }},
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
