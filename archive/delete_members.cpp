/*
 * Deletes from the archive listed in window w by running its archiver. A negative m first has the
 * archive examined, which supplies the index. Choosing the archiver, confirming and building the
 * arguments follow, and each can end the command with -1. Once the arguments are built, m is
 * returned, even when the archiver could not be started.
 */
#include <cctype>
#include <string>

#include "archive/archive_commands.h"
#include "archive/argument_vector.h"
#include "archive/member_commands.h"

namespace archive {

int deleteMembers(core::Program& p, int w, int m) {
    if (m < 0) {
        m = core::examineArchive(p, w);
        if (m < 0) return m;  // the listing or the user's Esc has said why
    }
    const core::FileWindow& fw = core::window(p, w);
    if (fw.listedArchiveType < 0) {
        core::messageAndWait(p, "Invalid or no arcfile selected...press any key");
        return -1;
    }
    std::string program, commandSwitch;
    if (chooseArchiver(p, fw.listedArchiveType, ArchiverOperation::remove, program,
                       commandSwitch) != archiverChosen) {
        core::messageAndWait(p, "User abort...press any key");
        return -1;
    }
    auto answer = core::promptWithDefault(p, 2, "Do you really want to do this? ", "");
    if (!answer || std::toupper(static_cast<unsigned char>((*answer)[0])) == 'N') return -1;
    // m is not negative here, so the cast keeps its value. An index past the list gives no default
    // name instead of reading beyond the end: with three names, m = 3 already does.
    std::string defaultName =
        static_cast<size_t>(m) < p.listing.memberNames.size() ? p.listing.memberNames[m] : "";
    ArgumentVector args;
    // w's directory is the current one: the archive is named without drive and path.
    args.archiveIsPath = false;
    if (buildMemberArguments(p, args, p.listing, program, commandSwitch, cursorEntryName(fw),
                             defaultName) < 0) {
        return -1;
    }
    if (runArchiver(p, args) < 0) reportStartError(p);
    freeArguments(p, args);
    core::rereadBothWindows(p, w);
    core::clearViewArea(p);
    return m;
}

}  // namespace archive
