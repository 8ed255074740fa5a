#include <string>

#include "archiving/archive_commands.h"
#include "archiving/archive_window.h"
#include "archiving/argument_vector.h"
#include "archiving/member_commands.h"
#include "core/file_window.h"
#include "core/program.h"
#include "core/screen_services.h"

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
    std::string program, commandSwitch;
    if (!chooseListedArchiver(p, ow, ArchiverOperation::extract, program, commandSwitch)) return -1;
    ArgumentVector args;
    // Kept whole, however long: a cut name would name another file.
    if (!runOnMembers(p, w, args, program, commandSwitch, cursorFullName(ow), m)) return -1;
    return m;
}

}  // namespace archive
