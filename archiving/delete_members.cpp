#include <cctype>
#include <string>

#include "archiving/archive_commands.h"
#include "archiving/archive_window.h"
#include "archiving/argument_vector.h"
#include "archiving/member_commands.h"
#include "core/file_window.h"
#include "core/help_topics.h"
#include "core/program.h"
#include "core/screen_services.h"

namespace archive {

int deleteMembers(core::Program& p, int w, int m) {
    if (m < 0) {
        m = core::examineArchive(p, w);
        if (m < 0) return m;  // the listing or the user's Esc has said why
    }
    const core::FileWindow& fw = core::window(p, w);
    std::string program, commandSwitch;
    if (!chooseListedArchiver(p, fw, ArchiverOperation::remove, program, commandSwitch)) return -1;
    auto answer =
        core::promptWithDefault(p, 2, "Do you really want to do this? ", "", core::helpQuestion);
    // Only Y deletes: Enter, N and every other answer keep the members.
    if (!core::yesAnswer(answer)) {
        if (!p.ended) core::showCancelled(p);
        return -1;
    }
    ArgumentVector args;
    // w's directory is the current one: the archive is named without drive and path.
    args.archiveIsPath = false;
    if (!runOnMembers(p, w, args, program, commandSwitch, cursorEntryName(fw), m)) return -1;
    return m;
}

}  // namespace archive
