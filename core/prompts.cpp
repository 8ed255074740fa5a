#include "core/core.h"
#include "platform/dos/dos.h"
#include "platform/kit/kit.h"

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
                                             std::string_view title, int helpTopic) {
    p.promptCancelled = false;
    int previous = kit::activeWindow();
    if (!saveWholeScreen(p)) return std::nullopt;
    kit::openWindow(18, 2, 20, 78, kit::boxDouble, 4, 14);
    // F1 in the line shows the help of what it asks; 0 keeps the caller's category. Set with
    // the prompt's own window, so the window under it keeps its category.
    if (helpTopic != 0) {
        pushHelpCategory(p);
        setHelpCategory(p, helpTopic);
    }
    kit::clearWindow();
    risingSweep(p);
    kit::windowTitle(title, kit::titleLeft, 4);
    kit::windowPuts(prompt);
    kit::showCursor();
    kit::LineAnswer answer = kit::promptLine(n);
    if (helpTopic != 0) popHelpCategory(p);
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
