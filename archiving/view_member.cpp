// Extract-to-view: one member into a fresh work directory, the viewer on it, and the work
// directory removed with whatever the archiver wrote.
#include <cctype>
#include <string>
#include <vector>

#include "archiving/archive_commands.h"
#include "archiving/archive_window.h"
#include "core/core.h"
#include "platform/dos/dos.h"
#include "platform/kit/kit.h"
#include "platform/kit/palette.h"

namespace core {

namespace {

void removeTrailingBlanks(std::string& text) {
    while (!text.empty() && text.back() == ' ') text.pop_back();
}

void returnToWindow(const FileWindow& fw) {
    dos::selectDrive(fw.driveNumber);
    dos::changeDirectory(fw.drive + "\\" + fw.path);
}

// Goes back to `window`'s directory after removing the work directory (given as a full DOS path)
// with everything below it. Links inside are removed, never followed.
void removeWorkDirectory(const FileWindow& fw, const std::string& fullWorkDirectory) {
    if (!fullWorkDirectory.empty()) {
        std::vector<std::string> notRemoved;
        dos::emptyDirectory(fullWorkDirectory, notRemoved);
        dos::changeDirectory("..");
        dos::removeDirectory(fullWorkDirectory);
    }
    returnToWindow(fw);
}

}  // namespace

std::string extractedName(const std::string& storedName) {
    size_t cut = storedName.find_last_of("/\\:");
    return cut == std::string::npos ? storedName : storedName.substr(cut + 1);
}

void viewMember(Program& p, int window, int member) {
    FileWindow& fw = core::window(p, window);
    if (fw.listedArchiveType == archive::ArchiveType::none || member < 0 ||
        member >= p.listing.lineCount() || fw.lastIndex < 0) {
        messageAndWait(p, "Invalid or no arcfile selected...press any key");
        return;
    }
    const archive::ArchiveType type = fw.listedArchiveType;
    if (type != archive::ArchiveType::ArcPak) {
        const auto command = archive::archiverCommand(type, archive::ArchiverOperation::extract);
        if (!command || command->program.empty()) {
            messageAndWait(p, "Archive type not supported...press any key");
            return;
        }
    }
    showStatus(p, "Working...");

    const std::string& tempPath = p.settings.tempPath;
    if (tempPath.size() >= 2 && tempPath[1] == ':')
        dos::selectDrive(std::toupper(static_cast<unsigned char>(tempPath[0])) - 'A');
    const std::string workDirectory = tempPath + "$TMPDIR$";
    // Only a directory made here is removed again: one that was there already may hold
    // someone's files.
    dos::clearCriticalError();
    bool made = dos::makeDirectory(workDirectory);
    bool entered = made && dos::changeDirectory(workDirectory);
    std::string fullWorkDirectory = entered ? dos::currentDirectoryText() : "";
    if (!entered || dos::criticalError() != dos::critNone) {
        messageAndWait(p, "Error making temporary directory...press any key");
        if (made) {
            if (entered) dos::changeDirectory("..");
            dos::removeDirectory(fullWorkDirectory.empty() ? workDirectory : fullWorkDirectory);
        }
        returnToWindow(fw);
        clearViewArea(p);
        return;
    }

    const std::string archiveName =
        buildFullName(fw.drive, fw.path, core::entryName(fw, fw.cursor));
    const std::string storedName = p.listing.memberNames[static_cast<size_t>(member)];
    std::string program, commandSwitch;
    if (archive::chooseArchiver(p, type, archive::ArchiverOperation::extract, program,
                                commandSwitch) != archive::archiverChosen) {
        removeWorkDirectory(fw, fullWorkDirectory);
        clearViewArea(p);
        return;
    }
    CommandLine extraction;
    extraction.command(program)
        .command(commandSwitch)
        .path(archiveName)
        .name(storedName)
        .command(">NUL");

    showStatus(p, "Extracting " + storedName);
    if (!saveWholeScreen(p)) {
        removeWorkDirectory(fw, fullWorkDirectory);
        return;
    }
    kit::showCursor();
    int started = runCommandLine(p, extraction);
    kit::hideCursor();
    if (started < 0) {
        restoreWholeScreen(p);
        messageAndWait(p, "Error in OS shell...press any key");
    } else {
        std::string viewer = p.settings.viewerCommand;
        removeTrailingBlanks(viewer);
        // The archivers write a member under the last part of its stored name.
        std::string shown = extractedName(storedName);
        // A name that begins with '-' would be an option to the viewer.
        if (!shown.empty() && shown[0] == '-') shown = "./" + shown;
        if (viewer.empty()) {
            restoreWholeScreen(p);
            messageAndWait(p, "No file viewer set (Alt-V)...press any key");
        } else {
            kit::clearScreenWith(kit::attrGreyOnBlack);
            int viewed = runCommandLine(p, CommandLine{}.command(viewer).name(shown));
            kit::waitKeyAfter("\nPress any key to continue...");
            restoreWholeScreen(p);
            if (viewed < 0) messageAndWait(p, "Error in OS shell...press any key");
        }
    }
    removeWorkDirectory(fw, fullWorkDirectory);
    clearViewArea(p);
}

void viewMemberCommand(Program& p) {
    FileWindow& fw = core::window(p, p.activeWindow);
    // A member chosen in a listing that has been emptied since (every file operation and
    // archive command ends so) is no choice any more.
    if (fw.archiveMember >= p.listing.lineCount()) fw.archiveMember = -1;
    if (fw.archiveMember < 0) fw.archiveMember = examineArchive(p, p.activeWindow);
    if (p.ended) return;
    if (fw.archiveMember >= 0) {
        viewMember(p, p.activeWindow, fw.archiveMember);
        fw.archiveMember = -1;
    }
}

}  // namespace core
