/*
 * Runs the archive type's own maker program full screen on one archive, after the user says yes.
 * The type, its maker and the answer are checked in turn, and each can end the command while the
 * screen is still untouched by the maker. Afterwards the saved screen comes back and both windows
 * are read again.
 */
#include <string>

#include "archive/archive_kinds.h"
#include "archiving/archive_commands.h"
#include "archiving/archive_window.h"
#include "archiving/argument_vector.h"
#include "archiving/member_commands.h"
#include "core/command_line.h"
#include "core/file_window.h"
#include "core/program.h"
#include "core/screen_services.h"
#include "platform/kit/kit.h"
#include "platform/kit/palette.h"

namespace archive {

void makeSelfExtracting(core::Program& p, int window, const std::string& name) {
    if (p.sysopMode) {
        core::messageAndWait(p, "Command not valid in sysop mode");
        return;
    }
    const core::FileWindow& fw = core::window(p, window);
    ArchiveType type = name.empty()
                           ? ArchiveType::none
                           : quickArchiveCheck(core::buildFullName(fw.drive, fw.path, name));
    const ArchiveKind* kind = archiveKind(type);
    // Executable is refused even if it has a kind entry.
    if (!kind || type == ArchiveType::Executable) {
        core::messageAndWait(p, "Invalid/not supported archive file...press any key");
        return;
    }
    std::string_view maker = kind->sfxProgram;
    if (maker.empty()) {
        core::messageAndWait(p, "Sorry, I can't make a SFX file of this type...press any key");
        return;
    }
    core::showStatus(p, "Do you really want to do this (y/N) ? ");
    int code = kit::readConsoleKey();
    int key = kit::keyChar(code);
    if (key != 'Y' && key != 'y') {
        // Only Esc is reported as cancelled; any other key but Y or y, Enter included, declines
        // silently.
        if (code == kit::keyEsc) core::showCancelled(p);
        return;
    }
    core::showStatus(p, "Making SFX file...");
    if (!core::saveWholeScreen(p)) return;
    // The name is data: it reaches the interpreter as a positional parameter, never as text.
    core::CommandLine line;
    line.command(maker).name(name);
    kit::clearScreenWith(kit::attrGreyOnBlack);
    kit::showCursor();
    int started = core::runCommandLine(p, line);
    kit::waitKeyAfter("\nPress any key to continue...");
    kit::hideCursor();
    core::restoreWholeScreen(p);
    // Said only after the screen is restored, which would otherwise wipe the message.
    if (started < 0) core::messageAndWait(p, "Error in OS shell...press any key");
    // Runs even after a failed start.
    core::rereadBothWindows(p, window);
}

}  // namespace archive
