#include <cctype>

#include "archiving/archive_window.h"
#include "archiving/member_commands.h"
#include "core/command_line.h"
#include "core/screen_services.h"
#include "fileops/fileops.h"
#include "sysop/sysop.h"
#include "zorbel/commands.h"

namespace core {

namespace {

// Ordinary keys by character (letters upper case), extended keys by scan code. Each command is
// declared in the header of its subsystem.
constexpr KeyBinding bindings[] = {
    {false, 9, switchCommand},                      // Tab
    {false, 13, enterCommand},                      // Enter
    {false, 'C', examineCommand},                   // examine archive
    {false, 'D', driveCommand},                     //
    {false, 'E', viewFileCommand},                  // view file
    {false, 'M', maskCommand},                      //
    {false, 'P', pathCommand},                      //
    {false, 'R', rereadCommand},                    //
    {false, 'V', viewMemberCommand},                // view archive member
    {true, 0x11, tempAreaCommand},                  // Alt-W temporary work directory
    {true, 0x12, sysop::editDescriptionCommand},    // Alt-E edit description
    {true, 0x13, sysop::removeEntryCommand},        // Alt-R remove entry
    {true, 0x18, dosShellCommand},                  // Alt-O DOS shell
    {true, 0x1E, sysop::addEntryCommand},           // Alt-A add entry
    {true, 0x1F, sysop::sysopModeCommand},          // Alt-S sysop mode
    {true, 0x20, fileops::deleteFilesCommand},      // Alt-D delete files
    {true, 0x21, configurationCommand},             // Alt-F configuration screen
    {true, 0x2D, quitCommand},                      // Alt-X
    {true, 0x2E, fileops::copyFilesCommand},        // Alt-C copy files
    {true, 0x2F, setViewer},                        // Alt-V
    {true, 0x31, bellsCommand},                     // Alt-N
    {true, 0x32, fileops::moveFilesCommand},        // Alt-M move files
    {true, 0x3C, archive::extractMembersCommand},   // F2 extract members
    {true, 0x3D, archive::addFilesCommand},         // F3 add files
    {true, 0x3E, archive::deleteMembersCommand},    // F4 delete members
    {true, 0x3F, archive::transferMembersCommand},  // F5 transfer members
    {true, 0x40, archive::createArchiveCommand},    // F6 create archive
    {true, 0x41, fileops::makeDirectoryCommand},    // F7 make directory
    {true, 0x42, fileops::removeDirectoryCommand},  // F8 remove directory
    {true, 0x43, archive::renameFileCommand},       // F9 rename file
    {true, 0x47, homeCommand},                      // Home
    {true, 0x48, upCommand},                        // Up
    {true, 0x49, pageUpCommand},                    // PgUp
    {true, 0x4F, endCommand},                       // End
    {true, 0x50, downCommand},                      // Down
    {true, 0x51, pageDownCommand},                  // PgDn
    {true, 0x52, tagCommand},                       // Ins
    {true, 0x53, untagAllCommand},                  // Del
    {true, 0x59, archive::selfExtractingCommand},   // Shift-F6 self-extracting file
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
