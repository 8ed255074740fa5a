#include "core/core.h"
#include "platform/dos/dos.h"
#include "platform/kit/kit.h"

namespace core {

void showWindow(Program& p, int window) {
    FileWindow& fw = core::window(p, window);
    fw.path.clear();
    clearPathField(p, window);
    std::string full = dos::currentDirectoryText();
    fw.drive = full.substr(0, 2);
    // The window shows the current drive. They differ only when the window's own drive could
    // not be selected (its root went away); the number then follows what is shown.
    fw.driveNumber = dos::currentDrive();
    dos::getCurrentDirectory(fw.driveNumber, fw.path);
    writePathField(p, window, full);
    writeDriveLine(p, window);
    readAndDrawWindow(p, window);
}

void readAndDrawWindow(Program& p, int window) {
    FileWindow& fw = core::window(p, window);
    if (!takeFreshEntries(p, window)) readDirectory(p, window, fw.mask);
    if (p.ended) return;
    kit::activateWindow(fw.listHandle);
    drawEntriesLine(p, window);
    clearTags(p, window);
    drawTagStatus(p, otherWindow(window));
    redrawList(p, window, 0, 0, fw.lastIndex);
}

int switchWindow(Program& p, int window) {
    int other = markActiveWindow(p, window);
    FileWindow& ow = core::window(p, other);
    dos::selectDrive(ow.driveNumber);
    if (!dos::changeDirectory(ow.drive + "\\" + ow.path)) {
        // The directory went away while the other window was active. Staying in that window's
        // directory would let `other`'s names act on files there, so `other` shows its drive's
        // root.
        dos::changeDirectory("\\");
        showWindow(p, other);
        return other;
    }
    writePathField(p, other, dos::currentDirectoryText());
    if (p.sysopMode && ow.descriptionsShown) {
        ensureDescriptionBox(p);
        if (ow.lastIndex >= 0) showDescription(p, ow, ow.cursor);
    } else {
        hideDescriptionBox(p);
    }
    return other;
}

}  // namespace core
