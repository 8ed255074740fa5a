#include <string>

#include "archiving/archive_window.h"
#include "archiving/argument_vector.h"
#include "archiving/member_commands.h"
#include "core/file_window.h"
#include "core/program.h"
#include "core/screen_services.h"

namespace archive {

void addFiles(core::Program& p, int w) {
    const core::FileWindow& fw = core::window(p, w);
    std::string archiveName = cursorFullName(fw);
    int type = cursorEntryName(fw).empty() ? archiveNone : quickArchiveCheck(archiveName);
    if (type < 0) {
        core::messageAndWait(p, "Invalid or no arcfile selected...press any key");
        return;
    }
    if (type == Executable) {
        core::messageAndWait(p, "Archive type not supported...press any key");
        return;
    }
    addFromOtherWindow(p, w, type, archiveName);
}

}  // namespace archive
