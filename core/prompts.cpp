#include "core/core.h"
#include "platform/dos/dos.h"
#include "platform/kit/kit.h"
#include "platform/kit/palette.h"

namespace core {

namespace {
// What the copy of one 80x25 text screen takes in video memory.
constexpr uint64_t screenCopyBytes = 2ull * kit::screenRows * kit::screenCols;
}  // namespace

bool saveWholeScreen(Program& p) {
    if (!dos::farReserve(screenCopyBytes)) {
        fatalExit(p, "\r\nMemory allocation failure in screen save...\r\n");
        return false;
    }
    p.screenCopy = kit::saveScreen();
    showFreeMemory(p);
    return true;
}

void restoreWholeScreen(Program& p) {
    if (!p.screenCopy) return;
    kit::restoreScreen(*p.screenCopy);
    p.screenCopy.reset();
    dos::farRelease(screenCopyBytes);
    showFreeMemory(p);
}

std::string defaultTitle(std::string_view value) {
    return "[ Default: " + std::string(value) + " ]";
}

std::optional<std::string> promptWithDefault(Program& p, int n, std::string_view prompt,
                                             std::string_view title) {
    int previous = kit::activeWindow();
    if (!saveWholeScreen(p)) return std::nullopt;
    kit::openWindow(18, 2, 20, 78, kit::boxDouble, kit::attrRedOnBlack, kit::attrYellowOnBlack);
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
