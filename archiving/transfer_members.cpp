#include <cctype>
#include <string>
#include <vector>

#include "archiving/archive_commands.h"
#include "archiving/archive_window.h"
#include "archiving/argument_vector.h"
#include "archiving/member_commands.h"
#include "core/file_window.h"
#include "core/help_topics.h"
#include "core/program.h"
#include "core/screen_services.h"
#include "platform/dos/dos.h"
#include "platform/kit/kit.h"
#include "platform/kit/palette.h"

namespace archive {

namespace {

// "C:\DIR\NAME.EXT" -> "NAME": drive, directory and extension dropped.
std::string namePart(const std::string& text) {
    size_t cut = text.find_last_of("\\/:");
    std::string name = cut == std::string::npos ? text : text.substr(cut + 1);
    size_t dot = name.rfind('.');
    if (dot != std::string::npos) name.resize(dot);
    return name;
}

void returnToWindow(const core::FileWindow& fw) {
    dos::selectDrive(fw.driveNumber);
    dos::changeDirectory(fw.drive + "\\" + fw.path);
}

// The work directory goes with everything the archivers put into it; nothing outside it, and
// no link is followed out of it.
void removeWorkDirectory(core::Program& p, const std::string& shown, const std::string& full,
                         const core::FileWindow& fw) {
    std::vector<std::string> stayed;
    dos::emptyDirectory(full, stayed);
    for (const std::string& name : stayed) core::messageAndWait(p, "Couldn't delete " + name);
    dos::changeDirectory("..");
    if (!dos::removeDirectory(full)) core::messageAndWait(p, "Couldn't remove " + shown);
    returnToWindow(fw);
}

struct Destination {
    ArchiveType type = ArchiveType::none;
    std::string name;  // empty: the archive at `other`'s cursor
};

// Steps up to the destination's type; false when the command ends here.
bool chooseDestination(core::Program& p, int window, Destination& destination) {
    const core::FileWindow& ow = core::window(p, core::otherWindow(window));
    destination.type =
        cursorEntryName(ow).empty() ? ArchiveType::none : quickArchiveCheck(cursorFullName(ow));
    auto answer =
        core::promptWithDefault(p, 2, "Create a new file ? (Y/n): ", "", core::helpQuestion);
    if (core::cancelledHere(p)) return false;
    if (answer && std::toupper(static_cast<unsigned char>((*answer)[0])) == 'N')
        return destination.type != ArchiveType::none;

    std::string defaultName = namePart(cursorEntryName(core::window(p, window)));
    auto typed = core::promptWithDefault(p, 70, "Enter destination file name: ", defaultName,
                                         core::helpNewName);
    if (core::cancelledHere(p)) return false;
    core::risingSweep(p);
    std::string name = namePart(typed ? *typed : defaultName);
    if (name.empty()) name = defaultName;  // "C:\DIR\" names no file
    // The archiver adds its own extension.
    destination.name = core::buildFullName(ow.drive, ow.path, name);
    destination.type = chooseArchiveType(p, 20, 35);
    core::fallingSweep(p);
    if (destination.type == ArchiveType::none) {
        core::messageAndWait(p, "User abort...press any key");
        return false;
    }
    return true;
}

// Extracts into the work directory (the current one) and adds from there. The screen stays
// saved from the extraction to the end of the add.
void extractAndAdd(core::Program& p, int window, const Destination& destination,
                   const std::string& defaultMask, const std::string& workDirectory) {
    const core::FileWindow& fw = core::window(p, window);
    std::string program, commandSwitch;
    if (chooseArchiver(p, fw.listedArchiveType, ArchiverOperation::extract, program,
                       commandSwitch) != archiverChosen) {
        core::messageAndWait(p, "User abort...press any key");
        return;
    }
    ArgumentVector args;
    if (buildMemberArguments(p, args, p.listing, program, commandSwitch, cursorFullName(fw),
                             defaultMask) < 0) {
        return;
    }
    ArgumentsRelease release(p, args);
    if (!core::saveWholeScreen(p)) return;
    kit::clearScreenWith(kit::attrGreyOnBlack);
    // Within the work directory the members keep their folders and stored spelling, so that
    // two of one name in two folders do not meet.
    const std::string keepPathsIn = dos::hostPath(workDirectory);
    if (startArchiver(args, keepPathsIn) < 0) {
        core::restoreWholeScreen(p);
        reportStartError(p);
        return;
    }
    for (size_t slot = 0; slot < firstNameSlot; ++slot) setArgument(p, args, slot, "");
    std::string archiveName = destination.name.empty()
                                  ? cursorFullName(core::window(p, core::otherWindow(window)))
                                  : destination.name;
    if (chooseArchiver(p, destination.type, ArchiverOperation::add, program, commandSwitch) !=
        archiverChosen) {
        core::restoreWholeScreen(p);
        core::messageAndWait(p, "User abort...press any key");
        return;
    }
    setCommandArguments(p, args, program, commandSwitch, archiveName);
    int started = startArchiver(args, keepPathsIn);
    core::restoreWholeScreen(p);
    if (started < 0) reportStartError(p);
}

}  // namespace

std::string workDirectoryName(const core::Program& p) {
    return p.settings.tempPath + "$TMPDIR$";
}

void transferMembers(core::Program& p, int window, int member) {
    std::string defaultMask;
    if (member >= 0) {
        defaultMask = listedMemberName(p.listing, member);
        core::clearViewArea(p);
    } else {
        member = core::examineArchive(p, window);
        defaultMask = listedMemberName(p.listing, member);
    }
    if (member < 0) {
        core::messageAndWait(p, "An arc'd file must be selected first...press any key");
        return;
    }
    const core::FileWindow& fw = core::window(p, window);
    if (fw.listedArchiveType == archive::ArchiveType::none) {
        core::messageAndWait(p, "Invalid or no arcfile selected...press any key");
        return;
    }
    Destination destination;
    if (!chooseDestination(p, window, destination)) return;
    if (destination.type == ArchiveType::Executable) {
        core::messageAndWait(p, "Archive type not supported...press any key");
        return;
    }
    core::showStatus(p, "Working...");

    const std::string shown = workDirectoryName(p);
    const std::string& temp = p.settings.tempPath;
    if (temp.size() >= 2 && temp[1] == ':')
        dos::selectDrive(std::toupper(static_cast<unsigned char>(temp[0])) - 'A');
    // Held as a full path: after the change to ".." a relative name would name another
    // directory (an empty tempPath puts the work directory into `window`'s own).
    dos::ResolvedPath resolved;
    std::string full = dos::resolvePath(shown, resolved) ? resolved.dosPath : shown;
    if (!dos::makeDirectory(full)) {
        core::messageAndWait(p, "Error making temporary directory...press any key");
        returnToWindow(fw);
        return;
    }
    if (!dos::changeDirectory(full)) {
        core::messageAndWait(p, "Error making temporary directory...press any key");
        dos::removeDirectory(full);
        returnToWindow(fw);
        return;
    }
    extractAndAdd(p, window, destination, defaultMask, full);
    removeWorkDirectory(p, shown, full, fw);
    core::rereadBothWindows(p, window);
    core::clearViewArea(p);
}

}  // namespace archive
