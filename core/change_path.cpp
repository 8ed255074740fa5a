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

// The part of the active window's mask field that a mask can use.
constexpr size_t maskCapacity = 11;

// The path asked for (or given) taken into w's place on the disk. False when the window is to
// stay as it is.
bool takePath(Program& p, int w, std::optional<std::string> given) {
    FileWindow& fw = window(p, w);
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
    if (!sysop::writeChangedList(p, w)) return false;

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
        // The window stays where it was; only a place that has gone sends it to the root.
        dos::selectDrive(fw.driveNumber);
        fw.path = oldPath;
        std::string back = !oldPath.empty() && oldPath[0] == '\\' ? oldPath : "\\" + oldPath;
        if (!dos::changeDirectory(back)) {
            fw.path = "\\";
            dos::changeDirectory("\\");
        }
    } else {
        fw.driveNumber = drive;
    }
    return true;
}

}  // namespace

int changePath(Program& p, int w, int n, std::optional<std::string> given) {
    if (!takePath(p, w, std::move(given))) return n;
    return showWindow(p, w);
}

int changeDrive(Program& p, int w, int n) {
    FileWindow& fw = window(p, w);
    HelpCategoryScope help(p, helpChangeDrive);
    auto answer =
        promptWithDefault(p, 2, "Enter new drive (ex. A, B, C) ==> ", defaultTitle(fw.drive));
    cancelledHere(p);
    if (answer && sysop::writeChangedList(p, w)) n = changePath(p, w, n, *answer + ":\\");
    return n;
}

int changeMask(Program& p, int w, int n) {
    FileWindow& fw = window(p, w);
    auto answer =
        promptWithDefault(p, 80, "Enter new file mask ==> ", defaultTitle(fw.mask), helpChangeMask);
    cancelledHere(p);
    // The list is read again under the new mask: its changes are written first.
    if (!answer || !sysop::writeChangedList(p, w)) return n;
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
    writeDriveLine(p, w);
    return readAndDrawWindow(p, w);
}

int enterDirectory(Program& p, int w) {
    FileWindow& fw = window(p, w);
    if (!sysop::writeChangedList(p, w)) return fw.lastIndex;
    const std::string name(entryName(fw, fw.cursor));
    fw.path = name;
    clearPathField(p, w);
    // The name is one component of the current directory: a backslash in a host name would
    // make it a path, and "X:" in front would name a drive.
    bool entered = name.find('\\') == std::string::npos && dos::changeDirectory(".\\" + name);
    if (!entered) {
        messageAndWait(p, "Path or file not found...press any key");
        dos::changeDirectory("\\");
    }
    return showWindow(p, w);
}

}  // namespace core
