// The file operations as the command loop runs them: on the active window, and both entries
// lines drawn again afterwards (the tag sums and free space of either may have changed).
#include "core/core.h"
#include "fileops/fileops.h"
#include "zorbel/commands.h"

namespace fileops {

namespace {

void drawBothEntriesLines(core::Program& p) {
    core::drawEntriesLine(p, 0);
    core::drawEntriesLine(p, 1);
}

}  // namespace

void copyFilesCommand(core::Program& p) {
    copyOrMoveFiles(p, p.activeWindow, false);
    drawBothEntriesLines(p);
}

void moveFilesCommand(core::Program& p) {
    copyOrMoveFiles(p, p.activeWindow, true);
    drawBothEntriesLines(p);
}

void deleteFilesCommand(core::Program& p) {
    deleteFiles(p, p.activeWindow);
    drawBothEntriesLines(p);
}

void makeDirectoryCommand(core::Program& p) {
    makeDirectory(p, p.activeWindow);
}

void removeDirectoryCommand(core::Program& p) {
    removeDirectory(p, p.activeWindow);
}

}  // namespace fileops
