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

int deleteMembers(core::Program& p, int window, int member) {
    if (member < 0) {
        member = core::examineArchive(p, window);
        if (member < 0) return member;  // the listing or the user's Esc has said why
    }
    const core::FileWindow& fw = core::window(p, window);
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
    // The window's directory is the current one: the archive is named without drive and path.
    args.archiveIsPath = false;
    if (!runOnMembers(p, window, args, program, commandSwitch, cursorEntryName(fw), member))
        return -1;
    return member;
}

}  // namespace archive
