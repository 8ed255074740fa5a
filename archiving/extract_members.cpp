/*
 * Extracts members of the archive at the opposite window's cursor. A negative member means none
 * has been chosen yet, so the listing is shown first; the choice then serves as the default mask
 * when no members are tagged.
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

int extractMembers(core::Program& p, int window, int member) {
    int other = core::otherWindow(window);
    if (member < 0) {
        // The listing runs with the archive's window active, and the second switch undoes this one
        // before the result is tested, so Esc restores it too.
        core::switchWindow(p, window);
        member = core::examineArchive(p, other);
        core::switchWindow(p, other);
    }
    if (member < 0) {
        core::messageAndWait(p, "An arc'd file must be selected first...press any key");
        return -1;
    }
    const core::FileWindow& ow = core::window(p, other);
    std::string program, commandSwitch;
    // No message is needed here, as chooseListedArchiver has shown its own.
    if (!chooseListedArchiver(p, ow, ArchiverOperation::extract, program, commandSwitch)) return -1;
    ArgumentVector args;
    // Kept whole, however long: a cut name would name another file.
    if (!runOnMembers(p, window, args, program, commandSwitch, cursorFullName(ow), member))
        return -1;
    return member;
}

}  // namespace archive
