#include <cctype>
#include <string>

#include "core/core.h"
#include "platform/dos/dos.h"
#include "platform/kit/help.h"
#include "platform/kit/kit.h"
#include "platform/kit/palette.h"
#include "sysop/sysop.h"
#include "zorbel/commands.h"

namespace core {

namespace {

// The texts kept for the whole run, charged to the far budget as the fixed buffers they are
// on DOS: per window mask, path and drive; the archive status text; prompt titles; the
// settings texts; the list line; the start-up directory; the program directory scratch.
bool allocateBuffers(Program& p) {
    const uint64_t sizes[] = {12, 80, 5, 12, 80, 5, 70, 81, 81, 81, 81, 81, 81, 75, 50, 81, 80};
    for (uint64_t size : sizes)
        if (!guardedAlloc(p, size)) return false;
    p.settings.bbsPath.clear();
    return true;
}

// programDirectory is where ZORBEL.DEF is read and saved for the whole run.
void startHelp(Program& p) {
    // The archivers installed with the program are searched after PATH, never in the
    // current directory.
    dos::setAdapterDirectory(dos::installedAdapterDirectory(dos::runningProgramDirectory()));
    config::ProgramPlaces places = config::locateProgramPlaces();
    p.programDirectory = places.settingsDirectory;
    if (places.helpFile.empty()) return;  // the program runs without help
    kit::startHelp(places.helpFile, kit::keyF1,
                   kit::HelpAttributes{kit::attrRedOnBlack, kit::attrYellowOnBlack,
                                       kit::attrWhiteOnBlack, kit::attrBlueOnGrey});
}

void takeStartupDirectory(Program& p) {
    p.startupDirectory = dos::currentDirectoryText();
    int drive = std::toupper(static_cast<unsigned char>(p.startupDirectory[0])) - 'A';
    p.driveCount = dos::selectDrive(drive);
    for (FileWindow& fw : p.windows) {
        fw.drive = p.startupDirectory.substr(0, 2);
        fw.driveNumber = drive;
        dos::getCurrentDirectory(drive, fw.path);
    }
}

// A blank start path opens the window at the start-up directory; any other is changed to
// without a prompt, and a bad one shows its error and leaves the window at its drive's root.
// Both start from the start-up directory, so that a start path without a drive is taken from
// there too, and not from wherever the right window's start path has gone.
void openAtStartPath(Program& p, int window, const std::string& startPath) {
    FileWindow& fw = core::window(p, window);
    dos::selectDrive(fw.driveNumber);
    dos::changeDirectory(p.startupDirectory);
    if (config::isBlank(startPath))
        showWindow(p, window);
    else
        changePath(p, window, startPath);
}

}  // namespace

void startUp(Program& p) {
    dos::clearCriticalError();
    p.criticalError = dos::critNone;
    archive::emptyListing(p.listing);
    if (!allocateBuffers(p)) return;
    startHelp(p);
    for (FileWindow& fw : p.windows) fw.mask = "*.*";

    if (p.hooks.startVideo() == kit::adapterNone) {
        std::string text = "\r\nError - No compatible video system...\r\n";
        if (!kit::videoFailure().empty()) text += kit::videoFailure() + "\r\n";
        fatalExit(p, text);
        return;
    }
    // A terminal lost (hang-up, end of input) still leaves the changed FILES.BBS lists written.
    kit::setTerminalLostHook([&p] { sysop::writeListsOnLoss(p); });
    // The mouse needs no start: the kit uses it in menus and pick lists only.
    if (kit::videoMode() == 7) kit::setVideoMethod(4);
    showOpeningBox(p);
    drawMainScreen(p);
    if (p.ended) return;
    config::readDefaults(p.settings, settingsServices(p));
    openFileWindows(p);
}

void openFileWindows(Program& p) {
    kit::textAttribute(kit::attrYellowOnBlack);
    takeStartupDirectory(p);
    kit::activateWindow(p.windows[0].listHandle);
    // Set before the right window's read: a message on the way (a bad start path, entries
    // left out) ends it.
    p.freshWindow = 1;
    openAtStartPath(p, 1, p.settings.rightStartPath);
    if (!p.ended) openAtStartPath(p, 0, p.settings.leftStartPath);
    p.freshWindow = -1;
    if (p.ended) return;
    p.activeWindow = markActiveWindow(p, 1);
    drawMemberStatus(p, 0);
    showModeTitle(p, "[ Normal Mode ]");
    kit::hideCursor();
}

}  // namespace core
