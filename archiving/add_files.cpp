/*
 * Checks that the cursor entry of a window is an archive that can be added to, then leaves
 * choosing the archiver and running it to addFromOtherWindow.
 */
#include <string>

#include "archiving/archive_window.h"
#include "archiving/argument_vector.h"
#include "archiving/member_commands.h"
#include "core/file_window.h"
#include "core/program.h"
#include "core/screen_services.h"

namespace archive {

void addFiles(core::Program& p, int window) {
    const core::FileWindow& fw = core::window(p, window);
    std::string archiveName = cursorFullName(fw);
    // An empty window has to be caught by its entry name, because cursorFullName would still build
    // a path from the drive and directory.
    ArchiveType type =
        cursorEntryName(fw).empty() ? ArchiveType::none : quickArchiveCheck(archiveName);
    if (type == ArchiveType::none) {
        core::messageAndWait(p, "Invalid or no arcfile selected...press any key");
        return;
    }
    if (type == ArchiveType::Executable) {
        core::messageAndWait(p, "Archive type not supported...press any key");
        return;
    }
    addFromOtherWindow(p, window, type, archiveName);
}

}  // namespace archive
