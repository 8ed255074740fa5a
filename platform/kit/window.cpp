/*
 * Keeps text windows in a stack and draws into them; a window holds its own cells, frame included,
 * and a parallel array of line arms. The vector state().windows runs from bottom to top, and the
 * drawing functions work on the window that activeWin() gives. A write is clipped or wrapped in
 * inside coordinates, shifted by inset() to its place in the buffer and followed by touch(); text
 * calls that move the window cursor end with syncWindowCursor(). Adding, erasing or reordering
 * windows can move the vector's elements, so a Window pointer or reference must be fetched again
 * after such a step.
 */
#include "platform/kit/window.h"

#include <algorithm>
#include <cstdarg>

#include "platform/kit/state.h"

namespace kit {

using namespace detail;

namespace {

// Takes whole-window coordinates with inclusive bounds. The arms entry is cleared along with its
// cell, since both arrays share one row-major index and must stay in step.
void fill(Window& w, int r0, int c0, int r1, int c1, int attr) {
    Cell blank;
    blank.attr = static_cast<uint8_t>(attr);
    for (int r = r0; r <= r1; ++r)
        for (int c = c0; c <= c1; ++c) {
            w.at(r, c) = blank;
            w.arms[static_cast<size_t>(r * w.width() + c)] = 0;
        }
}

// Inside cell (row, col) of a window.
Cell& inside(Window& w, int row, int col) {
    // Does no range check of its own, so callers clip or clamp row and col first.
    return w.at(row + w.inset(), col + w.inset());
}

void moveToTop(int handle) {
    auto& ws = state().windows;
    auto it =
        std::find_if(ws.begin(), ws.end(), [&](const Window& w) { return w.handle == handle; });
    // An unknown handle and a window already on top both need no work.
    if (it == ws.end() || it + 1 == ws.end()) return;
    // The window is moved out before the erase, which shifts the later ones down. A pointer the
    // caller took to it earlier then refers to another element, so callers go on with
    // windows.back().
    Window w = std::move(*it);
    ws.erase(it);
    ws.push_back(std::move(w));
}

// Shifts cells and arms together within the inside and leaves the frame alone. With 5 rows and a
// count of 2, scrolling up fills row 0 from row 2 and row 2 from row 4, then blanks rows 3 and 4.
// A count of at least the row count blanks everything; zero or less does nothing.
void scrollInside(Window& w, int count, bool up) {
    const int rows = w.insideRows(), cols = w.insideCols();
    count = std::clamp(count, 0, rows);
    if (count == 0) return;
    for (int i = 0; i < rows; ++i) {
        // The rows are visited in the direction of the scroll, top first when going up and bottom
        // first when going down, so that a source row is read before it is overwritten.
        const int r = up ? i : rows - 1 - i;
        const int from = up ? r + count : r - count;
        for (int c = 0; c < cols; ++c) {
            Cell blank;
            blank.attr = static_cast<uint8_t>(w.attr);
            const bool inRange = from >= 0 && from < rows;
            inside(w, r, c) = inRange ? inside(w, from, c) : blank;
            const size_t to = static_cast<size_t>((r + w.inset()) * w.width() + c + w.inset());
            w.arms[to] =
                inRange
                    ? w.arms[static_cast<size_t>((from + w.inset()) * w.width() + c + w.inset())]
                    : 0;
        }
    }
    touch();
}

// Puts one cell at the window cursor: wraps a pending line end first, scrolls at the bottom.
void putAtCursor(Window& w, Cell cell) {
    // The column may equal insideCols(), which means the line is full but not yet wrapped. In 10
    // columns the tenth character lands in column 9 and leaves the cursor at 10; only an eleventh
    // moves to the next row. Text that exactly fills the last row therefore does not scroll it.
    if (w.col >= w.insideCols()) {
        w.col = 0;
        if (++w.row >= w.insideRows()) {
            scrollInside(w, 1, true);
            w.row = w.insideRows() - 1;
        }
    }
    inside(w, w.row, w.col) = cell;
    ++w.col;
}

// Drops a pending wrap by setting the column to 0, so a line that exactly fills the width and then
// ends in LF advances one row, not two.
void newLine(Window& w) {
    w.col = 0;
    if (++w.row >= w.insideRows()) {
        scrollInside(w, 1, true);
        w.row = w.insideRows() - 1;
    }
}

bool validStyle(int style) {
    return style >= boxSingle && style <= boxNone;
}

}  // namespace

// The values follow the field order of BoxGlyphs: top row, the two sides, bottom row. No frame and
// unknown styles both give blanks.
BoxGlyphs boxGlyphs(int style) {
    switch (style) {
        case boxSingle:
            return {0xDA, 0xC4, 0xBF, 0xB3, 0xB3, 0xC0, 0xC4, 0xD9};
        case boxDouble:
            return {0xC9, 0xCD, 0xBB, 0xBA, 0xBA, 0xC8, 0xCD, 0xBC};
        case boxDoubleVertical:
            return {0xD6, 0xC4, 0xB7, 0xBA, 0xBA, 0xD3, 0xC4, 0xBD};
        case boxDoubleHorizontal:
            return {0xD5, 0xCD, 0xB8, 0xB3, 0xB3, 0xD4, 0xCD, 0xBE};
        case boxHalfBlock:
            return {0xDC, 0xDC, 0xDC, 0xDB, 0xDB, 0xDF, 0xDF, 0xDF};
        default:
            return {' ', ' ', ' ', ' ', ' ', ' ', ' ', ' '};
    }
}

int openWindow(int top, int left, int bottom, int right, int boxStyle, int borderAttr,
               int textAttr) {
    if (!validStyle(boxStyle) || top < 0 || left < 0 || bottom >= screenRows() ||
        right >= screenCols() || top > bottom || left > right)
        return -1;
    // A frame takes one cell on each side, so a difference of 2 (three rows or columns) is the
    // least that leaves an inside.
    if (boxStyle != boxNone && (bottom - top < 2 || right - left < 2)) return -1;
    State& s = state();
    Window w;
    // Handles are drawn only after all checks have passed, and the counter only goes up here, so a
    // refused call uses none.
    w.handle = s.nextHandle++;
    w.rect = {top, left, bottom, right};
    w.style = boxStyle;
    w.borderAttr = borderAttr & 0xFF;
    w.attr = textAttr & 0xFF;
    // The screen cursor as it was before this window; closeWindow puts it back there if the window
    // is active when it closes.
    w.savedCursorRow = s.cursorRow;
    w.savedCursorCol = s.cursorCol;
    w.cells.resize(static_cast<size_t>(w.width() * w.height()));
    w.arms.assign(w.cells.size(), 0);
    fill(w, 0, 0, w.height() - 1, w.width() - 1, w.attr);
    drawFrame(w);
    const int handle = w.handle;
    s.windows.push_back(std::move(w));
    touch();
    // From here the window lives in the stack and the local one has been moved from. The cursor is
    // placed before the activation hook is notified.
    syncWindowCursor(s.windows.back());
    notifyActivated(true);
    return handle;
}

bool closeWindow(int handle) {
    State& s = state();
    auto it = std::find_if(s.windows.begin(), s.windows.end(),
                           [&](const Window& w) { return w.handle == handle; });
    if (it == s.windows.end()) return false;
    // Both this test and the saved cursor are read before the erase invalidates the iterator.
    // Closing a window that is not active leaves the cursor as it is and notifies nobody.
    const bool wasActive = activeWin() == &*it;
    const int row = it->savedCursorRow, col = it->savedCursorCol;
    s.windows.erase(it);
    touch();
    if (wasActive) {
        placeCursor(row, col);
        notifyActivated(false);
    }
    return true;
}

bool closeWindow() {
    Window* w = activeWin();
    return w != nullptr && closeWindow(w->handle);
}

void closeAllWindows() {
    State& s = state();
    if (s.windows.empty()) return;
    // The cursor goes back to what the window at the bottom of the stack saved, read before
    // clear() destroys it. No activation is notified.
    const Window& bottom = s.windows.front();
    placeCursor(bottom.savedCursorRow, bottom.savedCursorCol);
    s.windows.clear();
    touch();
}

bool activateWindow(int handle) {
    Window* w = findWindow(handle);
    // A hidden window is refused here; unhideWindow is the way to bring it back.
    if (w == nullptr || w->hidden) return false;
    moveToTop(handle);
    touch();
    syncWindowCursor(state().windows.back());
    notifyActivated(false);
    return true;
}

int activeWindow() {
    Window* w = activeWin();
    return w != nullptr ? w->handle : 0;
}

bool hideWindow(int handle) {
    Window* w = findWindow(handle);
    if (w == nullptr || w->hidden) return false;
    const bool wasActive = activeWin() == w;
    w->hidden = true;
    touch();
    if (wasActive) {
        // With the hidden flag set, activeWin() is asked again for the window now in front, which
        // may be none. The hidden window keeps its place in the stack until unhideWindow moves it
        // to the top.
        if (Window* below = activeWin()) syncWindowCursor(*below);
        notifyActivated(false);
    }
    return true;
}

bool hideWindow() {
    Window* w = activeWin();
    return w != nullptr && hideWindow(w->handle);
}

bool unhideWindow(int handle) {
    Window* w = findWindow(handle);
    if (w == nullptr || !w->hidden) return false;
    w->hidden = false;
    moveToTop(handle);
    touch();
    syncWindowCursor(state().windows.back());
    notifyActivated(false);
    return true;
}

namespace detail {

// Gives a window a new rectangle, or returns false and leaves it unchanged when the rectangle does
// not fit. An unchanged rectangle succeeds at once without any redrawing.
bool placeWindow(Window& w, const Rect& r) {
    if (r.top < 0 || r.left < 0 || r.bottom >= screenRows() || r.right >= screenCols() ||
        r.top > r.bottom || r.left > r.right)
        return false;
    if (w.style != boxNone && (r.bottom - r.top < 2 || r.right - r.left < 2)) return false;
    if (r.top == w.rect.top && r.left == w.rect.left && r.bottom == w.rect.bottom &&
        r.right == w.rect.right)
        return true;
    // A full copy, because the old width and inset are needed to index the old cells once the
    // rectangle has changed.
    Window old = w;
    w.rect = r;
    w.cells.assign(static_cast<size_t>(w.width() * w.height()), Cell{});
    w.arms.assign(w.cells.size(), 0);
    fill(w, 0, 0, w.height() - 1, w.width() - 1, w.attr);
    // Only the part common to both sizes is carried over, from the top left: going from 10 by 20
    // to 8 by 30 keeps 8 rows of 20 cells. The rest stays blank from the fill, and the frame is
    // drawn anew for its new size.
    const int rows = std::min(old.insideRows(), w.insideRows());
    const int cols = std::min(old.insideCols(), w.insideCols());
    for (int row = 0; row < rows; ++row)
        for (int col = 0; col < cols; ++col) {
            inside(w, row, col) = inside(old, row, col);
            w.arms[static_cast<size_t>((row + w.inset()) * w.width() + col + w.inset())] =
                old.arms[static_cast<size_t>((row + old.inset()) * old.width() + col +
                                             old.inset())];
        }
    w.row = std::min(w.row, w.insideRows() - 1);
    // The limit is insideCols() and not one less, so that a pending wrap survives the move.
    w.col = std::min(w.col, w.insideCols());
    drawFrame(w);
    touch();
    return true;
}

}  // namespace detail

Rect centredRect(const Rect& r, int rows, int cols) {
    const int height = std::min(r.bottom - r.top + 1, rows);
    const int width = std::min(r.right - r.left + 1, cols);
    // Half of the space beyond 25 rows and 80 columns is added. On 50 by 132, the rectangle (5,
    // 10)-(14, 69) moves by 12 rows and 26 columns to (17, 36)-(26, 95).
    int top = r.top + std::max(0, (rows - 25) / 2);
    int left = r.left + std::max(0, (cols - 80) / 2);
    // Pulls the rectangle back onto a smaller screen: with 12 rows the same window of height 10
    // starts at row 2 instead of 5.
    top = std::max(0, std::min(top, rows - height));
    left = std::max(0, std::min(left, cols - width));
    return {top, left, top + height - 1, left + width - 1};
}

bool setWindowPlacement(int handle, std::function<Rect(int rows, int cols)> placement) {
    Window* w = findWindow(handle);
    if (w == nullptr || !placement) return false;
    // The function stays stored even if its first rectangle is refused; the false result then
    // means the window has not moved.
    w->placement = std::move(placement);
    return placeWindow(*w, w->placement(screenRows(), screenCols()));
}

bool setWindowRedraw(int handle, std::function<void()> redraw) {
    Window* w = findWindow(handle);
    if (w == nullptr) return false;
    w->redraw = std::move(redraw);
    return true;
}

int openCentredWindow(const Rect& at80x25, int boxStyle, int borderAttr, int textAttr) {
    const Rect r = centredRect(at80x25, screenRows(), screenCols());
    const int handle = openWindow(r.top, r.left, r.bottom, r.right, boxStyle, borderAttr, textAttr);
    if (handle > 0)
        findWindow(handle)->placement = [at80x25](int rows, int cols) {
            return centredRect(at80x25, rows, cols);
        };
    return handle;
}

bool moveWindow(int handle, const Rect& r) {
    Window* w = findWindow(handle);
    return w != nullptr && placeWindow(*w, r);
}

void drawKeepingOrder(const std::function<void()>& draw) {
    State& s = state();
    std::vector<int> order;
    for (const Window& w : s.windows) order.push_back(w.handle);
    // Taking the hook out keeps the activations made by draw from being reported.
    auto hook = std::move(s.activatedHook);
    s.activatedHook = nullptr;
    const int row = s.cursorRow, col = s.cursorCol;
    draw();
    auto rank = [&](int handle) {
        // Windows opened by draw are not in the list and share the highest rank, so the stable
        // sort leaves them on top in their own order. If 3, 5, 8 became 5, 8, 3, 9, the result is
        // 3, 5, 8, 9.
        auto it = std::find(order.begin(), order.end(), handle);
        return it - order.begin();
    };
    std::stable_sort(s.windows.begin(), s.windows.end(), [&](const Window& a, const Window& b) {
        return rank(a.handle) < rank(b.handle);
    });
    // A hook that draw itself has set is kept in place of the old one.
    if (!s.activatedHook) s.activatedHook = std::move(hook);
    placeCursor(row, col);
    if (Window* top = activeWin(); top != nullptr && s.cursorVisible) syncWindowCursor(*top);
    touch();
}

Rect windowRect(int handle) {
    Window* w = findWindow(handle);
    return w == nullptr ? Rect{} : w->rect;
}

Rect windowInside(int handle) {
    Window* w = findWindow(handle);
    if (w == nullptr) return Rect{};
    const int i = w->inset();
    return {w->rect.top + i, w->rect.left + i, w->rect.bottom - i, w->rect.right - i};
}

int windowRows() {
    Window* w = activeWin();
    return w != nullptr ? w->insideRows() : 0;
}
int windowCols() {
    Window* w = activeWin();
    return w != nullptr ? w->insideCols() : 0;
}

void setWindowActivatedHook(std::function<void(int, bool)> hook) {
    state().activatedHook = std::move(hook);
}

void clearWindow() {
    Window* w = activeWin();
    if (w == nullptr) return;
    // Only the inside is filled, so the frame and its title stay.
    fill(*w, w->inset(), w->inset(), w->height() - 1 - w->inset(), w->width() - 1 - w->inset(),
         w->attr);
    w->row = w->col = 0;
    touch();
    syncWindowCursor(*w);
}

void setWindowAttribute(int attr) {
    if (Window* w = activeWin()) w->attr = attr & 0xFF;
}

int windowAttribute() {
    Window* w = activeWin();
    return w != nullptr ? w->attr : 0;
}

void windowTitle(std::string_view title, int position, int attr) {
    Window* w = activeWin();
    if (w == nullptr || w->style == boxNone) return;
    // The title is kept in the window so that a later drawFrame, as after a change of size, can
    // show it again.
    w->title = std::string(title);
    w->titlePosition = position;
    w->titleAttr = attr & 0xFF;
    drawFrame(*w);
    touch();
}

void writeOnBorder(int edge, int col, int attr, std::string_view bytes) {
    Window* w = activeWin();
    if (w == nullptr || w->style == boxNone) return;
    const int r = edge == 0 ? 0 : w->height() - 1;
    for (Cell c : decodeGlyphs(bytes)) {
        if (col >= w->width()) break;
        // Columns left of the window are skipped but still counted: starting at -2 drops the first
        // two glyphs and puts the third in column 0. The writers below clip in the same way.
        if (col >= 0) {
            c.attr = static_cast<uint8_t>(attr);
            w->at(r, col) = c;
        }
        ++col;
    }
    touch();
}

void writeAt(int row, int col, int attr, std::string_view bytes) {
    Window* w = activeWin();
    if (w == nullptr || row < 0 || row >= w->insideRows()) return;
    for (Cell c : decodeGlyphs(bytes)) {
        if (col >= w->insideCols()) break;
        if (col >= 0) {
            c.attr = static_cast<uint8_t>(attr);
            inside(*w, row, col) = c;
        }
        ++col;
    }
    touch();
}

void writeGlyphsAt(int row, int col, int attr, std::string_view bytes) {
    Window* w = activeWin();
    if (w == nullptr || row < 0 || row >= w->insideRows()) return;
    for (unsigned char byte : bytes) {
        if (col >= w->insideCols()) break;
        if (col >= 0) {
            Cell& cell = inside(*w, row, col);
            cell = Cell{byte, static_cast<uint8_t>(attr), 0};
        }
        ++col;
    }
    touch();
}

void writeCentred(int row, int attr, std::string_view bytes) {
    Window* w = activeWin();
    if (w == nullptr) return;
    // Counts cells and not bytes, so a UTF-8 name is centred by what it shows: 11 cells in 40
    // columns start at column 14. Text wider than the window starts at 0 and loses its right end.
    const int col = std::max(0, (w->insideCols() - displayWidth(bytes)) / 2);
    writeAt(row, col, attr, bytes);
}

void windowGotoxy(int row, int col) {
    Window* w = activeWin();
    if (w == nullptr) return;
    w->row = std::clamp(row, 0, w->insideRows() - 1);
    // Limits the column to the last real one, so this call also ends a pending wrap.
    w->col = std::clamp(col, 0, w->insideCols() - 1);
    syncWindowCursor(*w);
}

int windowCursorRow() {
    Window* w = activeWin();
    return w != nullptr ? w->row : 0;
}

int windowCursorCol() {
    Window* w = activeWin();
    // A pending wrap is reported as the last column.
    return w != nullptr ? std::min(w->col, w->insideCols() - 1) : 0;
}

void windowPuts(std::string_view text) {
    Window* w = activeWin();
    if (w == nullptr) return;
    for (size_t i = 0; i < text.size(); ++i) {
        const uint8_t b = static_cast<uint8_t>(text[i]);
        switch (b) {
            case '\r':
                w->col = 0;
                break;
            case '\n':
                newLine(*w);
                break;
            case '\b':
                // From a pending wrap this goes to the last column. The cell there is not erased.
                if (w->col > 0) w->col = std::min(w->col, w->insideCols()) - 1;
                break;
            case '\t': {
                // Column 5 goes to 8. In a window 20 columns wide, column 17 would go to 24, past
                // the edge, so the text continues on the next row. The cells passed over keep
                // their contents.
                const int next = (std::min(w->col, w->insideCols() - 1) / 8 + 1) * 8;
                if (next >= w->insideCols())
                    newLine(*w);
                else
                    w->col = next;
                break;
            }
            case '\a':
                bell();
                break;
            case 0x1B:
                // The loop's own step skips the third byte of the sequence. One cut off before its
                // attribute changes nothing and ends the text; an ESC without 'A' is dropped.
                if (i + 1 < text.size() && text[i + 1] == 'A') {
                    if (i + 2 < text.size()) w->attr = static_cast<uint8_t>(text[i + 2]);
                    i += 2;
                }
                break;
            default: {
                Cell c;
                c.ch = b;
                c.attr = static_cast<uint8_t>(w->attr);
                putAtCursor(*w, c);
            }
        }
    }
    touch();
    syncWindowCursor(*w);
}

// Control bytes and ESC sequences that come in through the arguments act as they do in windowPuts;
// names from outside belong in windowPutsGlyphs or writeAt.
void windowPrintf(const char* format, ...) {
    va_list args;
    va_start(args, format);
    const std::string text = formatTextV(format, args);
    va_end(args);
    windowPuts(text);
}

// Unlike windowPuts, nothing is acted on here: a CR or LF in a name shows as its glyph.
void windowPutsGlyphs(std::string_view bytes) {
    Window* w = activeWin();
    if (w == nullptr) return;
    for (Cell c : decodeGlyphs(bytes)) {
        c.attr = static_cast<uint8_t>(w->attr);
        putAtCursor(*w, c);
    }
    touch();
    syncWindowCursor(*w);
}

// The window cursor keeps its row and column while the text moves beneath it.
void scrollWindowUp(int count) {
    if (Window* w = activeWin()) scrollInside(*w, count, true);
}

void scrollWindowDown(int count) {
    if (Window* w = activeWin()) scrollInside(*w, count, false);
}

}  // namespace kit
