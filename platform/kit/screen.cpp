/*
 * Holds the kit's single shared state and builds the visible screen from it. A base layer of cells
 * lies under a stack of windows whose last entry is on top; the two are merged into a composed
 * copy only when something reads the screen after a change was flagged. Cell writes go the other
 * way, into the topmost visible window covering the position, or into the base layer if there is
 * none. Changing the screen size rearranges all of this in a fixed order before the resize hook
 * runs. Text can also bypass the cells and go straight to the terminal, converted to what it can
 * show.
 */
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "platform/kit/screen.h"
#include "platform/kit/state.h"

namespace kit {
namespace detail {

namespace {

State& globalState() {
    static State s;
    return s;
}

// The first variable that is set and not empty decides alone: LC_ALL=C gives false even when LANG
// names a UTF-8 locale.
bool environmentUtf8() {
    for (const char* name : {"LC_ALL", "LC_CTYPE", "LANG"}) {
        const char* v = std::getenv(name);
        if (v == nullptr || *v == '\0') continue;
        std::string s(v);
        std::transform(s.begin(), s.end(), s.begin(), [](char c) {
            return static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        });
        return s.find("utf-8") != std::string::npos || s.find("utf8") != std::string::npos;
    }
    return false;
}

}  // namespace

State& state() {
    return globalState();
}

// The old backend is stopped while its state still exists; after that windows, hooks and sizes all
// return to their defaults before the new backend moves in.
void resetState(std::unique_ptr<Backend> backend) {
    State& s = globalState();
    if (s.backend) s.backend->stop();
    s = State{};
    s.backend = std::move(backend);
}

// The pointer is good only while the window stays open, so code that calls out to hooks or redraw
// callbacks should keep the handle and look it up again.
Window* findWindow(int handle) {
    for (Window& w : state().windows)
        if (w.handle == handle) return &w;
    return nullptr;
}

Window* activeWin() {
    auto& ws = state().windows;
    for (auto it = ws.rbegin(); it != ws.rend(); ++it)
        if (!it->hidden) return &*it;
    return nullptr;
}

// For changes that need a new composition but leave the transcript valid; touch drops the
// transcript as well.
void touchKeepTranscript() {
    state().composeNeeded = true;
}

void touch() {
    State& s = state();
    s.composeNeeded = true;
    s.transcriptValid = false;
    s.transcript.clear();
}

// Windows are copied in stack order, so a later one covers an earlier one. The returned reference
// is to the shared buffer, which the next composition overwrites; saveScreen therefore takes a
// copy.
const std::vector<Cell>& composedScreen() {
    State& s = state();
    if (!s.composeNeeded) return s.composed;
    s.composed = s.base;
    for (Window& w : s.windows) {
        if (w.hidden) continue;
        // A window without a placement may reach past a screen made smaller: it is cut.
        const int width = std::min(w.width(), s.cols - w.rect.left);
        for (int r = 0; r < w.height() && w.rect.top + r < s.rows && width > 0; ++r) {
            std::copy_n(&w.cells[static_cast<size_t>(r * w.width())], width,
                        &s.composed[static_cast<size_t>((w.rect.top + r) * s.cols + w.rect.left)]);
        }
    }
    s.composeNeeded = false;
    return s.composed;
}

// Takes screen coordinates and ignores positions off the screen. It does not drop the transcript,
// so the callers here call touch once after their writes.
void writeScreenCell(int row, int col, const Cell& cell) {
    if (row < 0 || row >= screenRows() || col < 0 || col >= screenCols()) return;
    State& s = state();
    for (auto it = s.windows.rbegin(); it != s.windows.rend(); ++it) {
        Window& w = *it;
        if (w.hidden) continue;
        if (row >= w.rect.top && row <= w.rect.bottom && col >= w.rect.left &&
            col <= w.rect.right) {
            w.at(row - w.rect.top, col - w.rect.left) = cell;
            s.composeNeeded = true;
            return;
        }
    }
    s.base[static_cast<size_t>(row * s.cols + col)] = cell;
    s.composeNeeded = true;
}

// Clamping keeps the cursor on the screen, and an explicit move cancels a line wrap the console
// still had pending.
void placeCursor(int row, int col) {
    State& s = state();
    s.cursorRow = std::clamp(row, 0, s.rows - 1);
    s.cursorCol = std::clamp(col, 0, s.cols - 1);
    s.consolePendingWrap = false;
}

// The window's column may lie past its last inside column; the screen cursor is then shown on the
// last one, while the window's own column stays unchanged.
void syncWindowCursor(Window& w) {
    const int col = std::min(w.col, w.insideCols() - 1);
    placeCursor(w.rect.top + w.inset() + w.row, w.rect.left + w.inset() + col);
}

void notifyActivated(bool opened) {
    State& s = state();
    Window* w = activeWin();
    if (w == nullptr || !s.activatedHook) return;
    // The hook may open or close windows itself: call a copy.
    auto hook = s.activatedHook;
    hook(w->handle, opened);
}

// Without a backend the locale variables decide on Unicode. With actOnControls, line and bell
// controls pass through and each other byte is converted on its own as a glyph code; without it,
// the whole string goes through decodeGlyphs.
std::string terminalText(std::string_view bytes, bool actOnControls) {
    const bool unicode = state().backend ? state().backend->unicode() : environmentUtf8();
    std::string out;
    const auto glyph = [&](const Cell& c) {
        if (unicode)
            out += cellToUtf8(c);
        else
            out += c.uni != 0 ? '?' : asciiLookalike(c.ch);
    };
    if (!actOnControls) {
        for (const Cell& c : decodeGlyphs(bytes)) glyph(c);
        return out;
    }
    for (size_t i = 0; i < bytes.size(); ++i) {
        const char b = bytes[i];
        if (b == '\r' || b == '\n' || b == '\b' || b == '\a' || b == '\t') {
            out += b;
        } else if (b == 0x1B && i + 2 < bytes.size() && bytes[i + 1] == 'A') {
            // Together with the loop's own step this passes over three bytes: Esc, 'A' and the
            // attribute. A sequence cut short at the end of the text is converted as ordinary
            // glyphs instead.
            i += 2;  // a window attribute change means nothing on the terminal
        } else {
            Cell c;
            c.ch = static_cast<uint8_t>(b);
            glyph(c);
        }
    }
    return out;
}

// Empty text leaves the flag as it was, since it does not move the line.
void noteUserLine(std::string_view text) {
    if (!text.empty()) state().userLineOpen = text.back() != '\n';
}

void writeStraight(std::string_view bytes, bool actOnControls) {
    const std::string text = terminalText(bytes, actOnControls);
    noteUserLine(text);
    if (state().backend) {
        state().backend->writeStraight(text);
        return;
    }
    size_t done = 0;
    // write may accept only part of the text, so the loop goes on from the first byte not yet
    // written.
    while (done < text.size()) {
        const ssize_t n = ::write(STDOUT_FILENO, text.data() + done, text.size() - done);
        if (n <= 0) break;
        done += static_cast<size_t>(n);
    }
}

void bell() {
    if (state().backend)
        state().backend->bell();
    else
        writeStraight("\a", true);
}

}  // namespace detail

using namespace detail;

int screenRows() {
    return state().rows;
}

int screenCols() {
    return state().cols;
}

void setResizeHook(std::function<void()> hook) {
    state().resizeHook = std::move(hook);
}

// Keeps the top left part of the base layer, then moves windows that have a placement, then runs
// the redraw callbacks, and calls the resize hook last, so the hook sees the finished layout. An
// unchanged or non-positive size does nothing.
void setScreenSize(int rows, int cols) {
    State& s = state();
    if (rows < 1 || cols < 1 || (rows == s.rows && cols == s.cols)) return;
    std::vector<Cell> base(static_cast<size_t>(rows * cols));
    for (int r = 0; r < std::min(rows, s.rows); ++r)
        for (int c = 0; c < std::min(cols, s.cols); ++c)
            base[static_cast<size_t>(r * cols + c)] = s.base[static_cast<size_t>(r * s.cols + c)];
    // Has to be tested against the old size, before rows and cols change: a console window that
    // filled the old screen will fill the new one too.
    const bool wholeConsole = s.consoleWindow.top == 0 && s.consoleWindow.left == 0 &&
                              s.consoleWindow.bottom == s.rows - 1 &&
                              s.consoleWindow.right == s.cols - 1;
    s.base = std::move(base);
    s.rows = rows;
    s.cols = cols;
    s.composed.assign(s.base.size(), Cell{});
    if (wholeConsole || s.consoleWindow.bottom >= rows || s.consoleWindow.right >= cols)
        s.consoleWindow = {0, 0, rows - 1, cols - 1};
    placeCursor(s.cursorRow, s.cursorCol);
    for (Window& w : s.windows)
        if (w.placement) placeWindow(w, w.placement(rows, cols));
    // Handles are collected first because a redraw callback may open or close windows, which would
    // upset a loop over the list itself.
    std::vector<int> redrawn;
    for (const Window& w : s.windows)
        if (w.redraw && !w.hidden) redrawn.push_back(w.handle);
    for (const int handle : redrawn)
        drawKeepingOrder([handle] {
            const Window* w = findWindow(handle);
            if (w == nullptr || !w->redraw || !activateWindow(handle)) return;
            const std::function<void()> redraw = w->redraw;  // the call may change the windows
            redraw();
        });
    touchKeepTranscript();
    // A hook that changes the size again gets the new size applied, but the flag stops it from
    // being called recursively.
    if (s.resizeHook && !s.inResizeHook) {
        s.inResizeHook = true;
        auto hook = s.resizeHook;  // the hook may set another
        hook();
        state().inResizeHook = false;
    }
}

Cell cellAt(int row, int col) {
    if (row < 0 || row >= screenRows() || col < 0 || col >= screenCols()) return Cell{};
    return composedScreen()[static_cast<size_t>(row * screenCols() + col)];
}

// A negative count reads to the end of the row, and a longer one is cut there: column 75 with
// count 10 gives 5 bytes on 80 columns.
std::string screenBytes(int row, int col, int count) {
    std::string out;
    const int end = count < 0 ? screenCols() : std::min(col + count, screenCols());
    for (int c = col; c < end; ++c) out += static_cast<char>(cellAt(row, c).ch);
    return out;
}

// Saves the merged picture, not the separate windows, so what a window hides is not recorded.
SavedScreen saveScreen() {
    SavedScreen saved;
    saved.rows = screenRows();
    saved.cols = screenCols();
    saved.cells = composedScreen();
    saved.cursorRow = state().cursorRow;
    saved.cursorCol = state().cursorCol;
    saved.cursorVisible = state().cursorVisible;
    return saved;
}

// Fails without changing anything if the screen size differs. Otherwise each cell goes into
// whichever window is topmost there now, so the same windows should be open as when the picture
// was saved.
bool restoreScreen(const SavedScreen& saved) {
    if (saved.rows != screenRows() || saved.cols != screenCols() ||
        saved.cells.size() != static_cast<size_t>(saved.rows * saved.cols))
        return false;
    for (int r = 0; r < saved.rows; ++r)
        for (int c = 0; c < saved.cols; ++c)
            writeScreenCell(r, c, saved.cells[static_cast<size_t>(r * saved.cols + c)]);
    touch();
    placeCursor(saved.cursorRow, saved.cursorCol);
    state().cursorVisible = saved.cursorVisible;
    return true;
}

void putCell(int row, int col, uint8_t ch, uint8_t attr) {
    Cell c;
    c.ch = ch;
    c.attr = attr;
    writeScreenCell(row, col, c);
    touch();
}

// Text stops at the right edge instead of wrapping, and the given attribute replaces the one in
// each decoded cell.
void writeScreenGlyphs(int row, int col, uint8_t attr, std::string_view bytes) {
    for (Cell c : decodeGlyphs(bytes)) {
        if (col >= screenCols()) break;
        c.attr = attr;
        writeScreenCell(row, col++, c);
    }
    touch();
}

void showCursor() {
    state().cursorVisible = true;
}
void hideCursor() {
    state().cursorVisible = false;
}
bool cursorVisible() {
    return state().cursorVisible;
}
void setCursor(int row, int col) {
    placeCursor(row, col);
}
int cursorRow() {
    return state().cursorRow;
}
int cursorCol() {
    return state().cursorCol;
}

}  // namespace kit
