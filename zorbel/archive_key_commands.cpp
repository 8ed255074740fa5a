// The archiver commands as the command loop runs them, on the active window.
#include <string>

#include "archiving/archive_window.h"
#include "archiving/argument_vector.h"
#include "archiving/member_commands.h"
#include "core/file_window.h"
#include "core/program.h"
#include "core/screen_services.h"
#include "zorbel/commands.h"

namespace archive {

namespace {

// After F2 to F5 no member stays chosen in either window, whatever the command did.
void forgetMembers(core::Program& p) {
    for (int window = 0; window < 2; ++window) {
        core::window(p, window).archiveMember = -1;
        core::drawEntriesLine(p, window);
    }
}

}  // namespace

void extractMembersCommand(core::Program& p) {
    int window = p.activeWindow;
    extractMembers(p, window, core::window(p, core::otherWindow(window)).archiveMember);
    forgetMembers(p);
}

void addFilesCommand(core::Program& p) {
    addFiles(p, p.activeWindow);
    forgetMembers(p);
}

void deleteMembersCommand(core::Program& p) {
    deleteMembers(p, p.activeWindow, core::window(p, p.activeWindow).archiveMember);
    forgetMembers(p);
}

void transferMembersCommand(core::Program& p) {
    transferMembers(p, p.activeWindow, core::window(p, p.activeWindow).archiveMember);
    forgetMembers(p);
}

void createArchiveCommand(core::Program& p) {
    createArchive(p, p.activeWindow);
    core::drawEntriesLine(p, 0);
    core::drawEntriesLine(p, 1);
}

void selfExtractingCommand(core::Program& p) {
    makeSelfExtracting(p, p.activeWindow, cursorEntryName(core::window(p, p.activeWindow)));
}

void renameFileCommand(core::Program& p) {
    renameFile(p, p.activeWindow);
}

void testArchiveCommand(core::Program& p) {
    testArchive(p, p.activeWindow);
}

}  // namespace archive
