/*
 * Two steps of a command on archive members. The first settles the archiver program and its
 * switch, or tells the user why not; the second takes such a pair, runs it on the members and
 * refreshes the screen.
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

bool chooseListedArchiver(core::Program& p, const core::FileWindow& fw, ArchiverOperation operation,
                          std::string& program, std::string& commandSwitch) {
    if (fw.listedArchiveType == archive::ArchiveType::none) {
        core::messageAndWait(p, "Invalid or no arcfile selected...press any key");
        return false;
    }
    if (chooseArchiver(p, fw.listedArchiveType, operation, program, commandSwitch) !=
        archiverChosen) {
        core::messageAndWait(p, "User abort...press any key");
        return false;
    }
    return true;
}

bool runOnMembers(core::Program& p, int window, ArgumentVector& args, const std::string& program,
                  const std::string& commandSwitch, const std::string& archiveName, int member) {
    if (buildMemberArguments(p, args, p.listing, program, commandSwitch, archiveName,
                             listedMemberName(p.listing, member)) < 0) {
        return false;
    }
    {
        // The inner block ends this guard's life before the windows are read again.
        ArgumentsRelease release(p, args);
        // A failed start is reported here and the result is still true; false means only that the
        // arguments were not built.
        if (runArchiver(p, args) < 0) reportStartError(p);
    }
    core::rereadBothWindows(p, window);
    core::clearViewArea(p);
    return true;
}

}  // namespace archive
