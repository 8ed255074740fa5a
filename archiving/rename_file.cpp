#include <string>

#include "archiving/archive_window.h"
#include "archiving/argument_vector.h"
#include "archiving/member_commands.h"
#include "core/file_window.h"
#include "core/help_topics.h"
#include "core/program.h"
#include "core/screen_services.h"
#include "platform/dos/dos.h"

namespace archive {

namespace {

// A name of the window is a name, never a path ("C:X" is a file here); what the user typed
// at the mask prompt is taken as DOS text.
std::string sourcePath(const core::FileWindow& fw, const std::string& name) {
    for (int i = 0; i <= fw.lastIndex; ++i)
        if (core::entryName(fw, i) == name) return core::buildFullName(fw.drive, fw.path, name);
    return name;
}

// The first chosen name renamed to the one typed; false when the user left at a prompt.
bool renameFirstChosen(core::Program& p, int window) {
    core::showStatus(p, "Enter source file specs -- no wild cards!!");
    ArgumentVector args;
    if (buildFileArguments(p, args, window, "Dummy", "n", "Dummy") < 0) return false;
    ArgumentsRelease release(p, args);
    core::showStatus(p, "Enter destination file specs -- no wild cards!!");
    auto typed = core::promptWithDefault(p, 60, "New file name? ", "", core::helpNewName);
    if (core::cancelledHere(p) || !typed) return false;
    const std::string& source = args.slots[firstNameSlot];
    core::showStatus(p, "Renaming " + source + " to " + *typed);
    // The DOS layer never replaces an existing file of the new name.
    if (!dos::renameFile(sourcePath(core::window(p, window), source), *typed))
        core::messageAndWait(p, "Error: " + dos::lastErrorText());
    return true;
}

}  // namespace

void renameFile(core::Program& p, int window) {
    if (p.sysopMode) {
        core::messageAndWait(p, "Command not valid in sysop mode");
        return;
    }
    if (!renameFirstChosen(p, window)) return;
    core::rereadBothWindows(p, window);
    core::clearViewArea(p);
}

}  // namespace archive
