#include <cctype>

#include "core/core.h"
#include "platform/dos/dos.h"
#include "platform/kit/kit.h"
#include "platform/kit/palette.h"

namespace core {

namespace {

// A directory whose name holds a line feed or Ctrl-Z cannot be a line of the defaults file: it
// would end the line there, and every setting behind it would shift. Such a window keeps the
// start path it had.
void takeStartPath(std::string& startPath, const FileWindow& fw) {
    std::string full = buildFullName(fw.drive, fw.path, "");
    if (full.find_first_of("\n\x1a") == std::string::npos) startPath = full;
}

void autosaveStartPaths(Program& p) {
    if (!config::answeredYes(p.settings.autosave)) return;
    takeStartPath(p.settings.leftStartPath, p.windows[0]);
    takeStartPath(p.settings.rightStartPath, p.windows[1]);
    config::saveDefaults(p.settings, settingsServices(p));
}

// Both windows leave their directories: the other one first, then the active one. False
// when a list could not be written and the sysop keeps it: the program goes on.
bool writeChangedLists(Program& p) {
    int window = p.activeWindow;
    int other = switchWindow(p, window);
    bool written = sysop::writeChangedList(p, other);
    switchWindow(p, other);
    return written && sysop::writeChangedList(p, window);
}

void returnToStartPath(Program& p) {
    if (!config::answeredYes(p.settings.returnToStartPath)) return;
    const std::string& start = p.startupDirectory;
    if (start.size() >= 2 && start[1] == ':')
        dos::selectDrive(std::toupper(static_cast<unsigned char>(start[0])) - 'A');
    dos::changeDirectory(start);
}

}  // namespace

void quitProgram(Program& p) {
    beep(p);
    showStatus(p, "Are you sure? (y/N) ");
    int key = kit::readConsoleKey();
    if (std::toupper(kit::keyChar(key)) != 'Y') {
        if (key == kit::keyEsc)
            showCancelled(p);
        else
            showStatus(p, " ");
        return;
    }
    if (!writeChangedLists(p)) return;
    autosaveStartPaths(p);
    returnToStartPath(p);
    dos::tellFinalDirectory();

    kit::closeAllWindows();
    kit::showCursor();
    kit::textAttribute(kit::attrWhiteOnBlack);
    kit::clearScreen();
    // On the user's own screen, where it stays after the program has gone.
    kit::leaveProgramMode();
    kit::cputs("Have a nice day!!\n");
    p.ended = true;
    p.exitCode = 0;
    p.hooks.endProgram(0);
}

}  // namespace core
