/*
 * Adds the files of the opposite window to an archive, which may be an existing one from addFiles
 * or a new name from createArchive. The archiver is chosen first, then the arguments are built and
 * run, and last both windows are read again.
 */
#include <string>

#include "archiving/archive_commands.h"
#include "archiving/archive_window.h"
#include "archiving/argument_vector.h"
#include "archiving/member_commands.h"
#include "core/file_window.h"
#include "core/program.h"
#include "core/screen_services.h"

namespace archive {

void addFromOtherWindow(core::Program& p, int window, ArchiveType type,
                        const std::string& archiveName) {
    std::string program, commandSwitch;
    if (chooseArchiver(p, type, ArchiverOperation::add, program, commandSwitch) != archiverChosen) {
        core::messageAndWait(p, "User abort...press any key");
        return;
    }
    int other = core::otherWindow(window);
    {
        ArgumentVector args;
        // Returning before ArgumentsRelease exists is fine: a failed build has kept nothing.
        if (buildFileArguments(p, args, other, program, commandSwitch, archiveName) < 0) return;
        ArgumentsRelease release(p, args);
        // The names are the other window's: the archiver runs in its directory.
        core::switchWindow(p, window);
        // A failed start is reported without returning, so the switch back and the rereading still
        // happen.
        if (runArchiver(p, args) < 0) reportStartError(p);
    }
    core::switchWindow(p, other);
    core::rereadBothWindows(p, window);
    core::clearViewArea(p);
}

}  // namespace archive
