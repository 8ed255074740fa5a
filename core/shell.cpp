#include "core/core.h"
#include "platform/dos/dos.h"
#include "platform/kit/kit.h"

namespace core {

void dosShell(Program& p, int w) {
    int remembered = kit::activeWindow();
    kit::activateWindow(p.handles.backdrop);
    if (!saveWholeScreen(p)) return;
    kit::clearScreenWith(7);
    kit::showCursor();
    kit::cputs("Type EXIT to return...\n");
    // A shell that cannot be started brings the screen back at once, unreported.
    dos::runShell();
    restoreWholeScreen(p);
    if (remembered > 0) kit::activateWindow(remembered);
    kit::hideCursor();
    rereadBothWindows(p, w);
}

}  // namespace core
