/*
 * Runs the command loop: each pass resets the help and error state, shows the prompt unless a
 * status is held, reads a key and runs the command bound to it. The small functions below it share
 * the signature that a binding calls, taking only the program, and most pass the active window on
 * to the function that does the work. State lives in the program object, so a command changes what
 * the next pass sees.
 */
#include "core/file_window.h"
#include "core/screen_services.h"
#include "platform/dos/dos.h"
#include "platform/kit/kit.h"
#include "sysop/sysop.h"
#include "zorbel/commands.h"

namespace core {

namespace {

FileWindow& active(Program& p) {
    return core::window(p, p.activeWindow);
}

void move(Program& p, int key) {
    moveCursor(p, p.activeWindow, key);
}

}  // namespace

void runKey(Program& p, int keyCode) {
    bool extended = kit::keyExtended(keyCode);
    // Extended keys are looked up by scan code, others by character. The flag goes along to
    // findBinding because the same number can occur in both sets.
    int key = extended ? kit::keyScan(keyCode) : kit::keyChar(keyCode);
    const KeyBinding* binding = findBinding(extended, key);
    if (binding)
        binding->command(p);
    else
        beep(p);
}

void commandPass(Program& p) {
    clearHelpCategories(p);
    setHelpCategory(p, 1);
    // An error left from the previous command must not be taken for one of the next, so both
    // records of it are cleared before the key is read.
    dos::clearCriticalError();
    p.criticalError = dos::critNone;
    // A command's last word ("Cancelled") stays until the next key.
    if (p.statusHeld)
        p.statusHeld = false;
    else
        showCommandPrompt(p);
    runKey(p, readCommandKey(p));
}

void commandLoop(Program& p) {
    for (;;) commandPass(p);
}

void switchCommand(Program& p) {
    p.activeWindow = switchWindow(p, p.activeWindow);
}

void enterCommand(Program& p) {
    FileWindow& fw = active(p);
    // An empty window has no entry under the cursor, so indexing below would be out of range.
    if (fw.lastIndex < 0) return;
    if (isDirectory(fw.entries[static_cast<size_t>(fw.cursor)]))
        enterDirectory(p, p.activeWindow);
    else
        kit::pushKey(kit::charKey('v'));
}

void driveCommand(Program& p) {
    changeDrive(p, p.activeWindow);
}

void pathCommand(Program& p) {
    // Sysop mode lets the user pick a file-area directory here first; outside it, or after
    // Esc in the list, the path is asked for.
    std::optional<std::string> picked;
    if (p.sysopMode) picked = sysop::selectSystemDirectory(p);
    // The program may have ended while the list was up; no path may be asked for then.
    if (p.ended) return;
    changePath(p, p.activeWindow, picked);
}

void maskCommand(Program& p) {
    changeMask(p, p.activeWindow);
}

void rereadCommand(Program& p) {
    // Read again, a list's unwritten changes would be gone: only Y lets them go.
    const FileWindow& fw = active(p);
    // The order of the tests matters: the question comes last, so it is asked only when there are
    // changes to lose.
    if (p.sysopMode && fw.descriptionsShown && fw.descriptionsChanged &&
        !sysop::dropChangesAsked(p, p.activeWindow))
        return;
    readWindowAgain(p, p.activeWindow);
    // Nothing is drawn once the program has ended during the reading.
    if (!p.ended) drawEntriesLine(p, p.activeWindow);
}

void bellsCommand(Program& p) {
    toggleBells(p);
}

void quitCommand(Program& p) {
    quitProgram(p);
}

void homeCommand(Program& p) {
    move(p, kit::keyHome);
}
void upCommand(Program& p) {
    move(p, kit::keyUp);
}
void pageUpCommand(Program& p) {
    move(p, kit::keyPgUp);
}
void endCommand(Program& p) {
    move(p, kit::keyEnd);
}
void downCommand(Program& p) {
    move(p, kit::keyDown);
}
void pageDownCommand(Program& p) {
    move(p, kit::keyPgDn);
}

void tagCommand(Program& p) {
    toggleTag(p, p.activeWindow);
}

void tagMatchingCommand(Program& p) {
    tagMatching(p, p.activeWindow);
}

void untagMatchingCommand(Program& p) {
    untagMatching(p, p.activeWindow);
}

void invertTagsCommand(Program& p) {
    invertTags(p, p.activeWindow);
}

void sortByCommand(Program& p) {
    sortCommand(p);
}

void untagAllCommand(Program& p) {
    untagAll(p, p.activeWindow);
}

}  // namespace core
