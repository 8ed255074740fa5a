// The main screen drawn again after the terminal changed size: the same state in the new
// geometry, under whatever box, pick list or help is open over it.
#include <algorithm>

#include "core/core.h"
#include "platform/kit/kit.h"

namespace core {

namespace {

void redrawWindow(Program& p, int window) {
    FileWindow& fw = core::window(p, window);
    writeDriveLine(p, window);
    writePathField(p, window, fw.drive + "\\" + fw.path);
    drawEntriesLine(p, window);
    drawTagStatus(p, window);
    // The cursor entry stays; a shorter list keeps it on its last row.
    const int row = std::min(fw.cursorRow, p.geometry.listRows - 1);
    const int cursor = fw.cursor;
    redrawList(p, window, cursor - row, row, fw.lastIndex);
}

}  // namespace

void relayoutScreen(Program& p) {
    if (p.handles.backdrop <= 0 || p.ended) return;
    p.geometry = currentGeometry();
    const ScreenGeometry& g = p.geometry;
    kit::drawKeepingOrder([&p, &g] {
        placeMainWindows(p);
        if (p.descriptionBox > 0)
            kit::moveWindow(p.descriptionBox,
                            {g.descriptionTop, 0, g.descriptionBottom, g.rightCol()});
        kit::activateWindow(p.handles.backdrop);
        drawMainFrame(p);
        drawMainLabels(p);
        // The view area keeps what it showed, cut or widened; a running selection draws its
        // page again.
        if (p.redrawViewArea && kit::activateWindow(p.handles.archiveList)) p.redrawViewArea();
        // The header is laid out again for its new width (the file name cut to it, or whole).
        drawListingHeader(p);
        // Raised over the view area as they were; the lists above both.
        kit::activateWindow(p.handles.archiveHeader);
        kit::activateWindow(p.handles.statusLine);
        if (p.descriptionBox > 0) kit::activateWindow(p.descriptionBox);
        for (int window : {0, 1}) redrawWindow(p, window);
        drawMarker(p, p.activeWindow);
        drawMemberStatus(p, p.memberRoomUsed);
        if (!p.modeTitle.empty()) showModeTitle(p, p.modeTitle);
        for (int window : {0, 1}) drawSortMark(p, window);
        showFreeMemory(p);
        if (p.commandPromptShown)
            showCommandPrompt(p);
        else
            showStatus(p, p.statusText);
        if (p.sysopMode && p.descriptionBox > 0) {
            const FileWindow& fw = core::window(p, p.activeWindow);
            if (fw.descriptionsShown && fw.lastIndex >= 0) showDescription(p, fw, fw.cursor);
        }
    });
}

}  // namespace core
