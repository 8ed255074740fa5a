/*
 * Asks for a name and an archive type and passes both to addFromOtherWindow. No file is made here:
 * the archive comes into being when the archiver adds the first files.
 */
#include <string>

#include "archiving/archive_window.h"
#include "archiving/member_commands.h"
#include "core/file_window.h"
#include "core/help_topics.h"
#include "core/program.h"
#include "core/screen_services.h"

namespace archive {

void createArchive(core::Program& p, int window) {
    core::showFreeMemory(p);
    auto typed = core::promptWithDefault(p, 70, "Enter new arc file name: ", "", core::helpNewName);
    // Tested before the sweep, so a cancelled prompt ends without the type list or a further
    // message.
    if (core::cancelledHere(p) || !typed) return;
    core::risingSweep(p);
    core::showStatus(p, "Select archive file type to create...");
    ArchiveType type = chooseArchiveType(p, 35, -1);
    // Must come before the test for none, or an abort would leave the rising sweep without its
    // counterpart.
    core::fallingSweep(p);
    if (type == ArchiveType::none) {
        core::messageAndWait(p, "User abort...press any key");
        return;
    }
    const core::FileWindow& fw = core::window(p, window);
    // The name exactly as typed: the archiver adds its extension to a name without one.
    addFromOtherWindow(p, window, type, core::buildFullName(fw.drive, fw.path, *typed));
}

}  // namespace archive
