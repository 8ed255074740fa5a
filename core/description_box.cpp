// The box under the windows that shows the description of the active window's cursor entry
// while that window shows a FILES.BBS list.
#include <algorithm>
#include <string>
#include <vector>

#include "bbs/continuation_lines.h"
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

void showDescription(Program& p, const FileWindow& fw, int index) {
    if (p.descriptionBox <= 0) return;
    const auto at = static_cast<size_t>(index);
    const std::vector<std::string> lines =
        index < 0 || at >= fw.listFields.size()
            ? std::vector<std::string>{""}
            : sysop::shownDescriptionLines(fw.listFields[at].description,
                                           fw.listFields[at].lines.continuation);
    // One line is the box of old; more grow it upwards over the view area, as far as the
    // archive header's first row.
    const ScreenGeometry& g = p.geometry;
    const int room = std::max(1, g.descriptionBottom - g.headerTop - 1);
    const int shown = std::min(static_cast<int>(lines.size()), room);
    const int top = std::min(g.descriptionTop, g.descriptionBottom - shown - 1);
    kit::moveWindow(p.descriptionBox, {top, 0, g.descriptionBottom, g.rightCol()});
    int before = kit::activeWindow();
    kit::activateWindow(p.descriptionBox);
    kit::setWindowAttribute(boxTextAttr);
    kit::clearWindow();
    // A CP437 or CP866 list shows its bytes as CP437 glyphs; a UTF-8 one as UTF-8.
    const bool utf8 = fw.list.utf8;
    for (int row = 0; row < shown; ++row) {
        const std::string& text = lines[static_cast<size_t>(row)];
        if (utf8)
            kit::writeAt(row, 0, boxTextAttr, text);
        else
            kit::writeGlyphsAt(row, 0, boxTextAttr, text);
    }
    // What does not fit is named on the bottom border; the editor shows it all.
    const int more = static_cast<int>(lines.size()) - shown;
    const int width = g.rightCol() + 1;
    kit::writeOnBorder(
        1, 1, boxBorderAttr,
        std::string(static_cast<size_t>(width - 2),
                    static_cast<char>(kit::boxGlyphs(kit::boxDoubleHorizontal).bottom)));
    if (more > 0) {
        const std::string note = kit::formatText("\xB5 %d more line%s: Alt-E shows all \xC6", more,
                                                 more == 1 ? "" : "s");
        kit::writeOnBorder(1, g.rightCol() - 1 - static_cast<int>(note.size()), boxBorderAttr,
                           note);
    }
    reactivate(before);
}

}  // namespace core
