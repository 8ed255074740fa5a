#include "core/core.h"
#include "platform/dos/dos.h"
#include "platform/kit/kit.h"

namespace core {

int showWindow(Program& p, int w) {
    FileWindow& fw = window(p, w);
    fw.path.clear();
    clearPathField(p, w);
    std::string full = dos::currentDirectoryText();
    fw.drive = full.substr(0, 2);
    // The window shows the current drive. They differ only when the window's own drive could
    // not be selected (its root went away); the number then follows what is shown.
    fw.driveNumber = dos::currentDrive();
    dos::getCurrentDirectory(fw.driveNumber, fw.path);
    writePathField(p, w, full);
    writeDriveLine(p, w);
    return readAndDrawWindow(p, w);
}

int readAndDrawWindow(Program& p, int w) {
    FileWindow& fw = window(p, w);
    if (!takeFreshEntries(p, w)) readDirectory(p, w, fw.mask);
    if (p.ended) return fw.lastIndex;
    kit::activateWindow(fw.listHandle);
    drawEntriesLine(p, w);
    clearTags(p, w);
    drawTagStatus(p, otherWindow(w));
    redrawList(p, w, 0, 0, fw.lastIndex);
    return fw.lastIndex;
}

int switchWindow(Program& p, int w) {
    int o = markActiveWindow(p, w);
    FileWindow& ow = window(p, o);
    dos::selectDrive(ow.driveNumber);
    if (!dos::changeDirectory(ow.drive + "\\" + ow.path)) {
        // The directory went away while the other window was active. Staying in that window's
        // directory would let o's names act on files there, so o shows its drive's root.
        dos::changeDirectory("\\");
        ow.lastIndex = showWindow(p, o);
        return o;
    }
    writePathField(p, o, dos::currentDirectoryText());
    if (p.sysopMode && ow.descriptionsShown) {
        ensureDescriptionBox(p);
        if (ow.lastIndex >= 0) showDescription(p, entryDescription(ow, ow.cursor));
    } else {
        hideDescriptionBox(p);
    }
    return o;
}

}  // namespace core
