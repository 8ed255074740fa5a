#include "core/core.h"
#include "platform/kit/kit.h"

namespace core {

void clearViewArea(Program& p) {
    int previous = kit::activeWindow();
    for (int handle : {p.handles.archiveHeader, p.handles.archiveList}) {
        if (kit::activateWindow(handle)) kit::clearWindow();
    }
    p.listingHeaderShown = false;
    if (p.descriptionBox > 0) kit::activateWindow(p.descriptionBox);
    if (previous > 0) kit::activateWindow(previous);
    if (p.listing.lineCount() > 0) archive::emptyListing(p.listing);
    p.listing.taggedMemberCount = 0;
    drawMemberStatus(p, 0);
}

}  // namespace core
