#include "archiving/archive_window.h"
#include "core/core.h"
#include "platform/kit/kit.h"

namespace core {

namespace {

// Back to the window that was active. An emptied view area still lies over the rows of the
// description box, so the box comes to the front first.
void leaveViewArea(Program& p, int remembered, bool emptied) {
    if (emptied && p.descriptionBox > 0) kit::activateWindow(p.descriptionBox);
    if (remembered > 0) kit::activateWindow(remembered);
}

}  // namespace

int examineArchive(Program& p, int window) {
    FileWindow& fw = core::window(p, window);
    if (fw.lastIndex < 0) return -1;  // "No files...": nothing at the cursor
    const std::string name(core::entryName(fw, fw.cursor));

    int remembered = kit::activeWindow();
    // A listing chosen earlier may still be on screen; the header starts on a clear area.
    for (int handle : {p.handles.archiveList, p.handles.archiveHeader}) {
        if (kit::activateWindow(handle)) kit::clearWindow();
    }
    p.listingHeaderShown = false;
    p.listingNameCells = 12;
    p.redrawViewArea = nullptr;
    showStatus(p, "Retrieving archive list for " + name);
    p.listing.hooks = archiveServices(p);
    fw.listedArchiveType = archive::listArchive(p.listing, name);

    if (fw.listedArchiveType == archive::ArchiveType::none) {
        beep(p);
        kit::activateWindow(p.handles.archiveList);
        clearViewArea(p);
        kit::windowGotoxy(0, 0);
        kit::windowPuts(
            " Error in examining archive file or selected file is not a supported\n\r archive "
            "file.");
        messageAndWait(p, "Press any key to continue...");
        clearViewArea(p);
        leaveViewArea(p, remembered, true);
        return -1;
    }
    p.listingHeaderShown = true;
    kit::activateWindow(p.handles.archiveList);
    if (p.listing.moreMembers)
        messageAndWait(p, kit::formatText("Too many archive members...the first %d shown, press "
                                          "any key",
                                          p.listing.lineCount()));
    showFreeMemory(p);
    int chosen = selectMember(p);
    leaveViewArea(p, remembered, chosen < 0);
    return chosen;
}

void examineCommand(Program& p) {
    core::window(p, p.activeWindow).archiveMember = examineArchive(p, p.activeWindow);
}

}  // namespace core
