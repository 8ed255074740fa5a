/*
 * Runs a modal selection list in its own window: it opens the window, loops on drawing and reading
 * a key until something is chosen or the list is left, then closes the window. Bar and scroll
 * position live in one state record that is local to the call, and every change to the bar goes
 * through moveBar, which keeps the bar on an existing item and inside the visible rows. The
 * rectangle is computed by the same function at opening and after a screen resize, so both give
 * the same layout. A resize also redraws through a callback that shares the state record with the
 * loop.
 */
#include "platform/kit/pick_list.h"

#include <algorithm>
#include <cctype>

#include "platform/kit/keys.h"
#include "platform/kit/screen.h"
#include "platform/kit/text.h"
#include "platform/kit/window.h"

namespace kit {

namespace {

// Here rows and cols are the window's inside size, and bar is an item index, not a screen row; the
// bar's row is bar - topIndex.
struct PickState {
    int count = 0;
    int rows = 0;
    int cols = 0;
    int bar = 0;
    int topIndex = 0;  // item shown on the first row
};

// Scrolls no further than needed to keep the bar visible: with 5 rows and topIndex 0, moving to
// item 7 gives topIndex 3, which shows items 3 to 7. The count must be at least 1, or the clamp
// has no valid range; pickList returns early on an empty list for this reason.
void moveBar(PickState& s, int to) {
    s.bar = std::clamp(to, 0, s.count - 1);
    if (s.bar < s.topIndex) s.topIndex = s.bar;
    if (s.bar >= s.topIndex + s.rows) s.topIndex = s.bar - s.rows + 1;
}

void drawItems(const std::vector<std::string>& items, const PickState& s,
               const PickListStyle& style) {
    for (int r = 0; r < s.rows; ++r) {
        int i = s.topIndex + r;
        if (i >= s.count) {
            // Rows below the last item are overwritten with spaces in the text colour, so nothing
            // drawn there earlier stays visible.
            writeAt(r, 0, style.textAttr, std::string(static_cast<size_t>(s.cols), ' '));
            continue;
        }
        int attr = i == s.bar ? style.barAttr : style.textAttr;
        writeAt(r, 0, attr, fitToCells(items[static_cast<size_t>(i)], s.cols));
    }
}

// A blank item gives 0, which no typed character matches, because the caller passes only
// characters above the space.
char firstNonBlank(const std::string& item) {
    size_t at = item.find_first_not_of(' ');
    return at == std::string::npos ? 0 : item[at];
}

// The next item after the bar, going round, that starts with the typed character.
int itemStartingWith(const std::vector<std::string>& items, const PickState& s, char typed) {
    auto upper = [](char c) {
        return static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    };
    // Starts one past the bar and ends on the bar itself, so repeating a letter cycles through its
    // items: with 3 items and the bar on 1 the order is 2, 0, 1.
    for (int step = 1; step <= s.count; ++step) {
        int i = (s.bar + step) % s.count;
        if (upper(firstNonBlank(items[static_cast<size_t>(i)])) == upper(typed)) return i;
    }
    return -1;
}

// The list's rectangle on a screen of the given size: as it is laid out for 80x25, cut to
// the screen where it would reach past it, then centred.
Rect fittedRect(const std::vector<std::string>& items, const PickListStyle& style, int rows,
                int cols) {
    int frame = style.boxStyle == boxNone ? 0 : 2;
    Rect r{style.top, style.left, style.bottom, style.right};
    if (r.right < 0) {
        int widest = 0;
        for (const std::string& item : items) widest = std::max(widest, displayWidth(item));
        // Edges are inclusive, hence the - 1: left 5, widest item 10 and a frame of 2 give right
        // 16, which is 12 columns.
        r.right = std::min(r.left + widest + frame - 1, cols - 1);
    }
    if (r.bottom < 0)
        r.bottom = std::min(r.top + static_cast<int>(items.size()) + frame - 1, rows - 1);
    return centredRect(r, rows, cols);
}

// The rows and columns the window has now; the bar shown as a fresh start with it there.
void fitToWindow(PickState& s, int handle, bool fresh) {
    const Rect now = windowInside(handle);
    s.rows = now.bottom - now.top + 1;
    s.cols = now.right - now.left + 1;
    // Starting from the top makes the scroll position depend only on the bar and the new height,
    // not on how the list was scrolled before.
    if (fresh) s.topIndex = 0;
    moveBar(s, s.bar);
}

}  // namespace

int pickList(const std::vector<std::string>& items, const PickListStyle& style) {
    if (items.empty()) return pickNoWindow;
    const Rect r = fittedRect(items, style, screenRows(), screenCols());
    int handle = openWindow(r.top, r.left, r.bottom, r.right, style.boxStyle, style.borderAttr,
                            style.textAttr);
    if (handle < 0) return pickNoWindow;
    // A resize lays the list out again as it would be opened at the new size.
    setWindowPlacement(handle, [&items, &style](int rows, int cols) {
        return fittedRect(items, style, rows, cols);
    });
    if (style.onOpen) style.onOpen();
    // Read after onOpen has run, so a cursor or mouse setting made there is what gets put back at
    // the end.
    bool cursorWasVisible = cursorVisible();
    bool mouseWasReporting = mouseReporting();
    hideCursor();
    setMouseReporting(true);

    PickState s;
    s.count = static_cast<int>(items.size());
    // A start past the end falls back to item 0; a negative one is raised to 0 by moveBar inside
    // fitToWindow.
    s.bar = style.firstItem < s.count ? style.firstItem : 0;
    fitToWindow(s, handle, true);
    // The callback holds references to this call's locals, so the window has to be closed before
    // the function returns.
    setWindowRedraw(handle, [&] {
        fitToWindow(s, handle, true);
        drawItems(items, s, style);
    });

    int chosen = pickEscape;
    for (bool picking = true; picking;) {
        drawItems(items, s, style);
        int key = readKey();
        switch (key) {
            case keyUp:
                moveBar(s, s.bar - 1);
                break;
            case keyDown:
                moveBar(s, s.bar + 1);
                break;
            case keyHome:
                moveBar(s, 0);
                break;
            case keyEnd:
                moveBar(s, s.count - 1);
                break;
            case keyPgUp:
                moveBar(s, s.bar - s.rows);
                break;
            case keyPgDn:
                moveBar(s, s.bar + s.rows);
                break;
            case keyEnter:
                chosen = s.bar;
                picking = false;
                break;
            case keyEsc:
                if (escEnabled()) picking = false;
                break;
            case keyMouse: {
                MouseEvent m = lastMouseEvent();
                if (m.wheel != 0) {
                    moveBar(s, s.bar + m.wheel);
                } else if (m.pressed && m.button == 2) {
                    // Leaves even when Esc is switched off; chosen still holds pickEscape.
                    picking = false;
                } else if (const Rect inside = windowInside(handle);
                           m.pressed && m.button == 1 && m.row >= inside.top &&
                           m.row <= inside.bottom && m.col >= inside.left &&
                           m.col <= inside.right) {
                    // With topIndex 4 and the inside starting at screen row 3, a click on row 5
                    // means item 6. A click on an empty row below the items is ignored.
                    int i = s.topIndex + m.row - inside.top;
                    if (i < s.count) {
                        moveBar(s, i);
                        chosen = i;
                        picking = false;
                    }
                }
                break;
            }
            default: {
                char typed = static_cast<char>(keyChar(key));
                // Extended keys carry character 0 and fail this test, so unhandled function keys
                // do nothing.
                if (typed > ' ') {
                    int i = itemStartingWith(items, s, typed);
                    if (i >= 0) moveBar(s, i);
                }
                break;
            }
        }
    }
    closeWindow(handle);
    setMouseReporting(mouseWasReporting);
    if (cursorWasVisible) showCursor();
    return chosen;
}

}  // namespace kit
