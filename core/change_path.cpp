#include <cctype>

#include "core/core.h"
#include "core/help_topics.h"
#include "platform/dos/dos.h"
#include "platform/kit/kit.h"

namespace core {

namespace {

// The words for a failed change: the recorded critical error, else what DOS said.
std::string changeFailure() {
    switch (dos::criticalError()) {
        case dos::critNone:
            return dos::lastErrorText() + "...press any key";
        case dos::critWriteProtected:
            return "Disk is write-protected...press any key";
        case dos::critNotReady:
            return "Drive not ready...press any key";
        case dos::critUnknownUnit:
            return "Unknown unit...press any key";
        default:
            return "Disk error...press any key";
    }
}

void ensureBackslash(std::string& text) {
    if (text.empty() || text.back() != '\\') text += '\\';
}

// Back to the window's own directory on the current drive after a change that failed; when
// that has gone too, its nearest parent still there (the root at worst).
void returnToNearestPlace(const std::string& path) {
    std::string place = !path.empty() && path[0] == '\\' ? path.substr(1) : path;
    while (!dos::changeDirectory("\\" + place)) {
        if (place.empty()) return;
        size_t cut = place.find_last_of('\\');
        place.erase(cut == std::string::npos ? 0 : cut);
    }
}

// The part of the active window's mask field that a mask can use.
constexpr size_t maskCapacity = 11;

// The path asked for (or given) taken into `window`'s place on the disk. False when the window is
// to stay as it is.
bool takePath(Program& p, int window, std::optional<std::string> given) {
    FileWindow& fw = core::window(p, window);
    HelpCategoryScope help(p, helpChangePath);
    if (!given) {
        given = promptWithDefault(p, 80, "Enter new path ==> ", defaultTitle(fw.path));
        if (!given) {
            cancelledHere(p);
            return false;
        }
    }
    std::string text = *given;
    ensureBackslash(text);
    // A list that could not be written keeps the window where it is.
    if (!sysop::writeChangedList(p, window)) return false;

    bool hasDrive = text.size() >= 2 && text[1] == ':';
    std::string directory = hasDrive ? text.substr(2) : text;
    if (directory.size() > 1) directory.pop_back();

    // Only what goes wrong from here on counts.
    dos::clearCriticalError();
    int drive = fw.driveNumber;
    if (hasDrive) {
        int letter = std::toupper(static_cast<unsigned char>(text[0]));
        drive = letter - 'A';
        // A character that is no letter is as invalid as one beyond the last drive.
        if (letter < 'A' || letter > 'Z' || drive >= p.driveCount) {
            messageAndWait(p, "Invalid drive designation...press any key");
            return false;
        }
        dos::selectDrive(drive);
    }
    // The path is taken only for a valid drive, so a refused one leaves the window's state
    // as it was.
    const std::string oldPath = fw.path;
    fw.path = directory;
    bool selected = dos::currentDrive() == drive;
    if (!selected || dos::criticalError() != dos::critNone || !dos::changeDirectory(directory)) {
        p.criticalError = dos::criticalError();
        messageAndWait(p, selected ? changeFailure() : "Drive not ready...press any key");
        // The window stays where it was; only a place that has gone sends it up, as far as
        // it must.
        dos::selectDrive(fw.driveNumber);
        fw.path = oldPath;
        returnToNearestPlace(oldPath);
    } else {
        fw.driveNumber = drive;
    }
    return true;
}

}  // namespace

void changePath(Program& p, int window, std::optional<std::string> given) {
    if (takePath(p, window, std::move(given))) showWindow(p, window);
}

void changeDrive(Program& p, int window) {
    FileWindow& fw = core::window(p, window);
    HelpCategoryScope help(p, helpChangeDrive);
    auto answer =
        promptWithDefault(p, 2, "Enter new drive (ex. A, B, C) ==> ", defaultTitle(fw.drive));
    cancelledHere(p);
    if (answer && sysop::writeChangedList(p, window)) changePath(p, window, *answer + ":\\");
}

void changeMask(Program& p, int window) {
    FileWindow& fw = core::window(p, window);
    auto answer =
        promptWithDefault(p, 80, "Enter new file mask ==> ", defaultTitle(fw.mask), helpChangeMask);
    cancelledHere(p);
    // The list is read again under the new mask: its changes are written first.
    if (!answer || !sysop::writeChangedList(p, window)) return;
    // A mask is a name pattern. With a directory or drive in front, the search would list
    // another directory under this window's path, and commands would then act on the names
    // in this one; only the name part is kept ("" searches everything).
    std::string_view pattern = *answer;
    size_t cut = pattern.find_last_of("\\/:");
    if (cut != std::string_view::npos) pattern.remove_prefix(cut + 1);
    // Kept to the field's characters, not bytes: typed text is UTF-8 here.
    fw.mask = kit::displayWidth(pattern) > static_cast<int>(maskCapacity)
                  ? kit::fitToCells(pattern, static_cast<int>(maskCapacity))
                  : std::string(pattern);
    if (fw.mask.empty()) fw.mask = "*.*";
    writeDriveLine(p, window);
    readAndDrawWindow(p, window);
}

void enterDirectory(Program& p, int window) {
    FileWindow& fw = core::window(p, window);
    if (!sysop::writeChangedList(p, window)) return;
    const std::string name(entryName(fw, fw.cursor));
    const std::string oldPath = fw.path;
    const ListPlace place = listPlace(fw);
    // The name is one component of the current directory: a backslash in a host name would
    // make it a path, and "X:" in front would name a drive.
    bool entered = name.find('\\') == std::string::npos && dos::changeDirectory(".\\" + name);
    if (entered) {
        showWindow(p, window);
        return;
    }
    // The directory has gone: the window stays where it was, read again, the highlight where
    // it stood (or the nearest parent when the window's own place has gone as well).
    messageAndWait(p, "Path or file not found...press any key");
    returnToNearestPlace(oldPath);
    showWindow(p, window);
    if (fw.path == oldPath) redrawAtPlace(p, window, place);
}

}  // namespace core
