#include "core/core.h"
#include "platform/dos/dos.h"
#include "platform/kit/kit.h"
#include "platform/kit/palette.h"

namespace core {

namespace {
// What the copy of a text screen takes in video memory: 4,000 bytes at 80x25.
uint64_t screenCopyBytes(int rows, int cols) {
    return 2ull * static_cast<uint64_t>(rows) * static_cast<uint64_t>(cols);
}

kit::Rect promptRect(int rows, int cols) {
    const ScreenGeometry g = screenGeometry(rows, cols);
    return {g.promptTop, g.promptLeft, g.promptBottom, g.promptRight};
}
}  // namespace

bool saveWholeScreen(Program& p) {
    if (!dos::farReserve(screenCopyBytes(kit::screenRows(), kit::screenCols()))) {
        fatalExit(p, "\r\nMemory allocation failure in screen save...\r\n");
        return false;
    }
    p.screenCopy = kit::saveScreen();
    showFreeMemory(p);
    return true;
}

void restoreWholeScreen(Program& p) {
    if (!p.screenCopy) return;
    // A copy of another size is not put back: the resize drew the main screen anew beneath.
    kit::restoreScreen(*p.screenCopy);
    const uint64_t bytes = screenCopyBytes(p.screenCopy->rows, p.screenCopy->cols);
    p.screenCopy.reset();
    dos::farRelease(bytes);
    showFreeMemory(p);
}

std::string defaultTitle(std::string_view value) {
    return "[ Default: " + std::string(value) + " ]";
}

std::optional<std::string> promptWithDefault(Program& p, int n, std::string_view prompt,
                                             std::string_view title) {
    int previous = kit::activeWindow();
    if (!saveWholeScreen(p)) return std::nullopt;
    const kit::Rect box = promptRect(kit::screenRows(), kit::screenCols());
    int handle = kit::openWindow(box.top, box.left, box.bottom, box.right, kit::boxDouble,
                                 kit::attrRedOnBlack, kit::attrYellowOnBlack);
    kit::setWindowPlacement(handle, promptRect);
    kit::clearWindow();
    risingSweep(p);
    kit::windowTitle(title, kit::titleLeft, 4);
    kit::windowPuts(prompt);
    kit::showCursor();
    std::string typed = kit::bufferedInput(n);
    fallingSweep(p);
    kit::closeWindow();
    kit::hideCursor();
    if (previous > 0) kit::activateWindow(previous);
    restoreWholeScreen(p);
    if (typed.empty()) return std::nullopt;
    return typed;
}

}  // namespace core
