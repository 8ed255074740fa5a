/*
 * Extracts members of the archive shown in the other window by running an archiver. Control passes
 * from the listing through the choice of archiver and the argument list to the run, and giving up
 * before the run returns -1. Both windows are reread afterwards, as the run may have changed their
 * folders.
 */
#include <string>

#include "archive/archive_commands.h"
#include "archive/argument_vector.h"
#include "archive/member_commands.h"

namespace archive {

int extractMembers(core::Program& p, int w, int m) {
    int o = core::otherWindow(w);
    if (m < 0) {
        core::switchWindow(p, w);
        m = core::examineArchive(p, o);
        core::switchWindow(p, o);
    }
    if (m < 0) {
        core::messageAndWait(p, "An arc'd file must be selected first...press any key");
        return -1;
    }
    const core::FileWindow& ow = core::window(p, o);
    if (ow.listedArchiveType < 0) {
        core::messageAndWait(p, "Invalid or no arcfile selected...press any key");
        return -1;
    }
    std::string program, commandSwitch;
    if (chooseArchiver(p, ow.listedArchiveType, ArchiverOperation::extract, program,
                       commandSwitch) != archiverChosen) {
        core::messageAndWait(p, "User abort...press any key");
        return -1;
    }
    // Kept whole, however long: a cut name would name another file.
    std::string archiveName = cursorFullName(ow);
    // An index past the listing gives an empty default name instead of an out-of-range read.
    std::string defaultName =
        static_cast<size_t>(m) < p.listing.memberNames.size() ? p.listing.memberNames[m] : "";
    ArgumentVector args;
    if (buildMemberArguments(p, args, p.listing, program, commandSwitch, archiveName, defaultName) <
        0) {
        return -1;
    }
    // A failed start is reported, yet the cleanup and the rereading below still run.
    if (runArchiver(p, args) < 0) reportStartError(p);
    freeArguments(p, args);
    core::rereadBothWindows(p, w);
    core::clearViewArea(p);
    return m;
}

}  // namespace archive
