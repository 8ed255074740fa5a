#include <optional>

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

std::optional<std::string> promptWithDefault(Program& p, int width, std::string_view prompt,
                                             std::string_view title, int helpTopic) {
    p.promptCancelled = false;
    int previous = kit::activeWindow();
    if (!saveWholeScreen(p)) return std::nullopt;
    const kit::Rect box = promptRect(kit::screenRows(), kit::screenCols());
    int handle = kit::openWindow(box.top, box.left, box.bottom, box.right, kit::boxDouble,
                                 kit::attrRedOnBlack, kit::attrYellowOnBlack);
    kit::setWindowPlacement(handle, promptRect);
    // F1 in the line shows the help of what it asks; 0 keeps the caller's category. Set with
    // the prompt's own window, so the window under it keeps its category.
    std::optional<HelpCategoryScope> help;
    if (helpTopic != 0) help.emplace(p, helpTopic);
    kit::clearWindow();
    risingSweep(p);
    kit::windowTitle(title, kit::titleLeft, kit::attrRedOnBlack);
    kit::windowPuts(prompt);
    kit::showCursor();
    kit::LineAnswer answer = kit::promptLine(width);
    help.reset();
    fallingSweep(p);
    kit::closeWindow();
    kit::hideCursor();
    if (previous > 0) kit::activateWindow(previous);
    restoreWholeScreen(p);
    if (answer.cancelled) {
        p.promptCancelled = true;
        return std::nullopt;
    }
    if (answer.text.empty()) return std::nullopt;
    return answer.text;
}

bool cancelledHere(Program& p) {
    if (!p.promptCancelled || p.ended) return false;
    showCancelled(p);
    return true;
}

bool yesAnswer(const std::optional<std::string>& answer) {
    return answer && !answer->empty() && ((*answer)[0] == 'y' || (*answer)[0] == 'Y');
}

void showCancelled(Program& p) {
    p.promptCancelled = false;
    showStatus(p, "Cancelled");
    p.statusHeld = true;
}

}  // namespace core
