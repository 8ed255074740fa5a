/*
 * Lists the archive at the cursor into p.listing and has the user choose a member from it. A
 * negative archive type from the listing ends in an error message and an emptied view area
 * instead. The window's archiveMember keeps the result, -1 after such a failure or with no files.
 */
#include "core/core.h"
#include "platform/kit/kit.h"

namespace core {

int examineArchive(Program& p, int w) {
    FileWindow& fw = window(p, w);
    if (fw.lastIndex < 0) return -1;  // "No files...": nothing at the cursor
    const std::string& name = fw.entries[static_cast<size_t>(fw.cursor)]->name;

    int remembered = kit::activeWindow();
    // A listing chosen earlier may still be on screen; the header starts on a clear area.
    for (int handle : {p.handles.archiveList, p.handles.archiveHeader}) {
        if (kit::activateWindow(handle)) kit::clearWindow();
    }
    showStatus(p, "Retrieving archive list for " + name);
    p.listing.hooks = archiveServices(p);
    fw.listedArchiveType = archive::listArchive(p.listing, name);

    if (fw.listedArchiveType < 0) {
        beep(p);
        // clearViewArea ends on the window that was active before it, so the list window is
        // activated first to receive the error text.
        kit::activateWindow(p.handles.archiveList);
        clearViewArea(p);
        kit::windowGotoxy(0, 0);
        kit::windowPuts(
            " Error in examining archive file or selected file is not a supported\n\r archive "
            "file.");
        messageAndWait(p, "Press any key to continue...");
        clearViewArea(p);
        if (remembered > 0) kit::activateWindow(remembered);
        return -1;
    }
    kit::activateWindow(p.handles.archiveList);
    int chosen = selectMember(p);
    if (remembered > 0) kit::activateWindow(remembered);
    return chosen;
}

void examineCommand(Program& p) {
    window(p, p.activeWindow).archiveMember = examineArchive(p, p.activeWindow);
}

}  // namespace core
