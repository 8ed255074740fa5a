/*
 * Asks for a name, an archive type and an archiver, then packs files from the window opposite w
 * into an archive named in w's directory. Giving up at a prompt returns before anything is run.
 * The arguments are built from the other window, the archiver runs with w switched in, and
 * afterwards the other window is switched in and both are reread.
 */
#include <string>

#include "archive/archive_commands.h"
#include "archive/argument_vector.h"
#include "archive/member_commands.h"

namespace archive {

void createArchive(core::Program& p, int w) {
    core::showFreeMemory(p);
    auto typed = core::promptWithDefault(p, 70, "Enter new arc file name: ", "");
    if (!typed) return;
    core::risingSweep(p);
    core::showStatus(p, "Select archive file type to create...");
    int type = chooseArchiveType(p, 35, -1);
    core::fallingSweep(p);
    if (type < 0) {
        core::messageAndWait(p, "User abort...press any key");
        return;
    }
    const core::FileWindow& fw = core::window(p, w);
    // The name exactly as typed: the archiver adds its extension to a name without one.
    std::string archiveName = core::buildFullName(fw.drive, fw.path, *typed);
    std::string program, commandSwitch;
    if (chooseArchiver(p, type, ArchiverOperation::add, program, commandSwitch) != archiverChosen) {
        core::messageAndWait(p, "User abort...press any key");
        return;
    }
    int o = core::otherWindow(w);
    ArgumentVector args;
    if (buildFileArguments(p, args, o, program, commandSwitch, archiveName) < 0) return;
    core::switchWindow(p, w);
    // A failed start does not return early: the arguments must still be freed and the windows
    // switched and reread.
    if (runArchiver(p, args) < 0) reportStartError(p);
    freeArguments(p, args);
    core::switchWindow(p, o);
    core::rereadBothWindows(p, w);
    core::clearViewArea(p);
}

}  // namespace archive
