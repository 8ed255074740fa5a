/*
 * Empties the archive header and list windows together with the listing behind them, and redraws
 * the header from that listing while its shown flag is set.
 */
#include "core/core.h"
#include "platform/kit/kit.h"

namespace core {

void clearViewArea(Program& p) {
    int previous = kit::activeWindow();
    for (int handle : {p.handles.archiveHeader, p.handles.archiveList}) {
        if (kit::activateWindow(handle)) kit::clearWindow();
    }
    p.listingHeaderShown = false;
    p.listingNameCells = 12;
    p.redrawViewArea = nullptr;
    if (p.descriptionBox > 0) kit::activateWindow(p.descriptionBox);
    // Activated last, so the window active on entry has the keys again after the description box.
    if (previous > 0) kit::activateWindow(previous);
    if (p.listing.lineCount() > 0) archive::emptyListing(p.listing);
    // Zeroed here as well, because emptyListing is skipped for a listing without lines.
    p.listing.taggedMemberCount = 0;
    drawMemberStatus(p, 0);
}

void drawListingHeader(Program& p) {
    if (!p.listingHeaderShown) return;
    kit::drawKeepingOrder([&p] {
        if (!kit::activateWindow(p.handles.archiveHeader)) return;
        kit::clearWindow();
        kit::windowGotoxy(0, 0);
        archive::showListingHeader(p.listing, p.listingNameCells);
    });
}

}  // namespace core
