#include <string>

#include "archiving/archive_commands.h"
#include "archiving/archive_window.h"
#include "archiving/argument_vector.h"
#include "archiving/member_commands.h"
#include "core/file_window.h"
#include "core/program.h"
#include "core/screen_services.h"

namespace archive {

void addFromOtherWindow(core::Program& p, int w, ArchiveType type, const std::string& archiveName) {
    std::string program, commandSwitch;
    if (chooseArchiver(p, type, ArchiverOperation::add, program, commandSwitch) != archiverChosen) {
        core::messageAndWait(p, "User abort...press any key");
        return;
    }
    int o = core::otherWindow(w);
    ArgumentVector args;
    if (buildFileArguments(p, args, o, program, commandSwitch, archiveName) < 0) return;
    // The names are o's: the archiver runs in o's directory.
    core::switchWindow(p, w);
    if (runArchiver(p, args) < 0) reportStartError(p);
    freeArguments(p, args);
    core::switchWindow(p, o);
    core::rereadBothWindows(p, w);
    core::clearViewArea(p);
}

}  // namespace archive
