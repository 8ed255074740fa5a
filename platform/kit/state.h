// The kit's one global state and the backend it draws and reads keys through. Private to
// platform/kit.
#pragma once

#include <chrono>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/kit/input_decoder.h"
#include "platform/kit/keys.h"
#include "platform/kit/palette.h"
#include "platform/kit/screen.h"
#include "platform/kit/text.h"
#include "platform/kit/window.h"

namespace kit::detail {

// Where the cell buffer is shown and keys come from: a terminal, or a test script.
class Backend {
  public:
    virtual ~Backend() = default;
    // The next input event; with `wait` blocks until there is one (false only without wait).
    virtual bool nextEvent(InputEvent& event, bool wait) = 0;
    virtual void discardInput() = 0;
    virtual void present() = 0;  // sends the changed cells and the cursor
    virtual void bell() = 0;
    virtual void sleep(int milliseconds) = 0;
    virtual void leave() = 0;  // back to the user's normal terminal screen
    virtual void enter() = 0;  // program mode again, whole screen redrawn
    virtual void writeStraight(std::string_view text) = 0;  // terminal text, already converted
    virtual void stop() = 0;
    virtual bool unicode() const = 0;  // the terminal shows UTF-8
    virtual bool mouse() const = 0;
    virtual void trackMouse(bool /*on*/) {}
};

struct Window {
    int handle = 0;
    Rect rect;
    int style = boxNone;
    int borderAttr = attrGreyOnBlack;
    int attr = attrGreyOnBlack;  // current text attribute
    int row = 0, col = 0;        // window cursor, inside coordinates; col may equal the width
    bool hidden = false;
    int savedCursorRow = 0, savedCursorCol = 0;
    std::string title;
    int titlePosition = titleCentre;
    int titleAttr = attrGreyOnBlack;
    std::vector<Cell> cells;    // the whole rectangle, frame included
    std::vector<uint8_t> arms;  // line pieces per cell (see lines.cpp)
    // Where the window goes when the screen changes size (none: it stays where it is).
    std::function<Rect(int rows, int cols)> placement;
    std::function<void()> redraw;  // after a resize (none: the cells as they were placed)

    int width() const { return rect.right - rect.left + 1; }
    int height() const { return rect.bottom - rect.top + 1; }
    int inset() const { return style == boxNone ? 0 : 1; }
    int insideRows() const { return height() - 2 * inset(); }
    int insideCols() const { return width() - 2 * inset(); }
    Cell& at(int r, int c) { return cells[static_cast<size_t>(r * width() + c)]; }
};

struct State {
    int rows = 25, cols = 80;  // the screen's size
    std::vector<Cell> base = std::vector<Cell>(static_cast<size_t>(rows * cols));
    std::vector<Window> windows;  // bottom first; the active one is the top visible one
    int nextHandle = 1;
    std::function<void(int, bool)> activatedHook;
    std::function<void()> resizeHook;
    bool inResizeHook = false;

    std::vector<Cell> composed = std::vector<Cell>(static_cast<size_t>(rows * cols));
    bool composeNeeded = true;

    int cursorRow = 0, cursorCol = 0;
    bool cursorVisible = true;

    int consoleAttr = attrGreyOnBlack;
    Rect consoleWindow{0, 0, rows - 1, cols - 1};
    bool consolePendingWrap = false;
    // Console text since the last whole-screen clear, replayed on the user's terminal when
    // program mode ends; dropped as soon as anything else draws.
    std::string transcript;
    bool transcriptValid = false;

    std::deque<int> pushed;
    std::deque<InputEvent> lookahead;  // typed events taken early by keyReady
    HotKeys hotKeys;
    int helpKey = 0;
    std::function<void()> helpHandler;
    bool inHelp = false;
    bool escEnabled = true;
    bool mouseReporting = false;
    MouseEvent lastMouse;

    int adapter = 0;
    int videoMode = 3;
    std::string videoFailure;
    bool biosVideo = false;
    bool snowFree = false;
    bool monoMapping = false;
    bool programMode = false;
    bool resumeOnKey = false;  // out of program mode after a child, until the next key
    // The user's own screen has an unfinished line (ours, or a child's output): what the
    // program writes there after leaving program mode starts on a line of its own.
    bool userLineOpen = false;

    std::unique_ptr<Backend> backend;
    std::chrono::steady_clock::time_point lastShown;  // of the last update between reads
};

State& state();
void resetState(std::unique_ptr<Backend> backend);

Window* findWindow(int handle);
Window* activeWin();  // the top visible window, nullptr when none
// Cells changed: the composed screen is stale and the console transcript ends.
void touch();
void touchKeepTranscript();
const std::vector<Cell>& composedScreen();
// A write straight to a screen position: into the top visible window there, else the base.
void writeScreenCell(int row, int col, const Cell& cell);
void placeCursor(int row, int col);  // hardware cursor, screen coordinates
void syncWindowCursor(Window& w);    // hardware cursor to the window cursor
void notifyActivated(bool opened);

// Text for the user's own terminal: program texts keep CR, LF, BS, BEL, TAB; names are glyphs.
std::string terminalText(std::string_view bytes, bool actOnControls);
void writeStraight(std::string_view bytes, bool actOnControls);
void noteUserLine(std::string_view text);  // keeps userLineOpen after text for the user's screen
void bell();

// Draws a window's frame (and its title) on its border cells.
void drawFrame(Window& w);
// Moves and resizes a window: the inside keeps its cells from the top left, the frame is
// drawn again. False for a rectangle that does not fit the screen.
bool placeWindow(Window& w, const Rect& r);

}  // namespace kit::detail
