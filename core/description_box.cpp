// The box under the windows that shows the description of the active window's cursor entry
// while that window shows a FILES.BBS list.
#include "core/core.h"
#include "platform/kit/kit.h"
#include "platform/kit/palette.h"

namespace core {

namespace {

constexpr int boxTextAttr = kit::attrYellowOnBlack;
constexpr int boxBorderAttr = kit::attrBlueOnGrey;

// The kit window active before, active again: the box never takes the keys.
void reactivate(int handle) {
    if (handle > 0 && kit::activeWindow() != handle) kit::activateWindow(handle);
}

}  // namespace

void ensureDescriptionBox(Program& p) {
    int before = kit::activeWindow();
    if (p.descriptionBox > 0) {
        kit::unhideWindow(p.descriptionBox);
    } else {
        const ScreenGeometry& g = p.geometry;
        p.descriptionBox = kit::openWindow(g.descriptionTop, 0, g.descriptionBottom, g.rightCol(),
                                           kit::boxDoubleHorizontal, boxBorderAttr, boxTextAttr);
        if (p.descriptionBox > 0)
            kit::windowTitle("\xB5 File Description \xC6", kit::titleCentre, boxBorderAttr);
    }
    reactivate(before);
}

void hideDescriptionBox(Program& p) {
    if (p.descriptionBox <= 0) return;
    int before = kit::activeWindow();
    kit::hideWindow(p.descriptionBox);
    if (before != p.descriptionBox) reactivate(before);
}

void discardDescriptionBox(Program& p) {
    if (p.descriptionBox <= 0) return;
    int before = kit::activeWindow();
    kit::closeWindow(p.descriptionBox);
    p.descriptionBox = -1;
    if (before != p.descriptionBox) reactivate(before);
}

void showDescription(Program& p, std::string_view text) {
    if (p.descriptionBox <= 0) return;
    int before = kit::activeWindow();
    kit::activateWindow(p.descriptionBox);
    kit::setWindowAttribute(boxTextAttr);
    kit::clearWindow();
    // A CP437 or CP866 list shows its bytes as CP437 glyphs; a UTF-8 one as UTF-8.
    if (core::window(p, p.activeWindow).list.utf8)
        kit::writeAt(0, 0, boxTextAttr, text);
    else
        kit::writeGlyphsAt(0, 0, boxTextAttr, text);
    reactivate(before);
}

}  // namespace core
