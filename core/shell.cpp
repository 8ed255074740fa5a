#include "core/core.h"
#include "platform/dos/dos.h"
#include "platform/kit/kit.h"
#include "platform/kit/palette.h"

namespace core {

void dosShell(Program& p, int window) {
    int remembered = kit::activeWindow();
    // The copy is taken before the backdrop comes to the front: raised, it covers the
    // windows of the view area and the status line, and the copy would keep it that way.
    if (!saveWholeScreen(p)) return;
    kit::activateWindow(p.handles.backdrop);
    kit::clearScreenWith(kit::attrGreyOnBlack);
    kit::showCursor();
    kit::cputs("Type EXIT to return...\n");
    // A shell that cannot be started brings the screen back at once, unreported.
    dos::runShell();
    restoreWholeScreen(p);
    if (remembered > 0) kit::activateWindow(remembered);
    kit::hideCursor();
    rereadBothWindows(p, window);
}

}  // namespace core
