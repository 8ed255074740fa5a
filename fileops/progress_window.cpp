/*
 * Shows the progress of a copy or move in a centred window that the constructor opens and close()
 * takes down. For each file startFile() lays out the title, scale and empty bar, startPhase() then
 * names the phase and path, and showBlock() lengthens the bar as data passes. The stored phase
 * picks the bar's shade, and the stored time of the last drawing limits repaints.
 */
#include "fileops/fileops.h"
#include "platform/kit/kit.h"
#include "platform/kit/palette.h"

namespace fileops {

namespace {

constexpr int borderAttr = kit::attrRedOnBlack;
constexpr int textAttr = kit::attrYellowOnBlack;
constexpr int phaseAttr = kit::attrBlinkingYellowOnBlack;
// Columns 25 to 55 make 31 cells, less one border on each side.
constexpr int insideCols = 29;
constexpr int barRow = 8;
constexpr int barCol = 5;
constexpr char emptyCell = '\xFE';  // small square
constexpr char readCell = '\xB0';   // light shade
constexpr char writeCell = '\xDB';  // full block

// A terminal shows about this many updates a second anyway; more only slow the copy.
constexpr auto drawInterval = std::chrono::milliseconds(33);

}  // namespace

bool progressDue(std::chrono::steady_clock::time_point last,
                 std::chrono::steady_clock::time_point now) {
    return now - last >= drawInterval;
}

ProgressWindow::ProgressWindow(bool move) : move_(move) {
    handle_ =
        kit::openCentredWindow({7, 25, 17, 55}, kit::boxDoubleHorizontal, borderAttr, textAttr);
    kit::refreshScreen();
}

ProgressWindow::~ProgressWindow() {
    close();
}

void ProgressWindow::close() {
    // A negative handle marks the window as closed, so the destructor can follow an explicit
    // close().
    if (handle_ < 0) return;
    kit::closeWindow(handle_);
    handle_ = -1;
    kit::refreshScreen();
}

void ProgressWindow::startFile() {
    kit::activateWindow(handle_);
    kit::writeCentred(0, textAttr, move_ ? "<<< Move Files >>>" : "<<< Copy Files >>>");
    kit::windowGotoxy(6, barCol);
    kit::windowPuts("0        50       100\r\n");
    std::string ticks(barLength, ' ');
    ticks[0] = ticks[9] = ticks[19] = '\xB3';
    kit::windowGotoxy(7, barCol);
    kit::windowPuts(ticks);
    kit::windowGotoxy(barRow, barCol);
    kit::windowPuts(std::string(barLength, emptyCell));
    kit::refreshScreen();
}

void ProgressWindow::startPhase(Phase phase, const std::string& path) {
    phase_ = phase;
    kit::activateWindow(handle_);
    kit::writeCentred(2, phaseAttr,
                      phase == Phase::reading ? ">>> Reading <<<" : ">>> Writing <<<");
    kit::writeAt(4, 0, textAttr, std::string(insideCols, ' '));
    // A path wider than 29 cells is left out and its row stays blank.
    if (kit::displayWidth(path) <= insideCols) kit::writeCentred(4, textAttr, path);
    kit::refreshScreen();
    lastDrawn_ = std::chrono::steady_clock::now();
}

void ProgressWindow::showBlock(int cells, bool last) {
    auto now = std::chrono::steady_clock::now();
    // After a drawing at 0 ms, a block at 20 ms is skipped and one at 33 ms drawn; the last block
    // is drawn regardless, so the bar reaches its final length.
    if (!last && !progressDue(lastDrawn_, now)) return;
    drawBar(cells);
    kit::refreshScreen();
    lastDrawn_ = now;
}

// Paints from the left and erases nothing beyond, so write cells gradually cover the read shade.
// The count must not be negative: the cast would make it huge.
void ProgressWindow::drawBar(int cells) {
    kit::activateWindow(handle_);
    kit::windowGotoxy(barRow, barCol);
    kit::windowPuts(
        std::string(static_cast<size_t>(cells), phase_ == Phase::reading ? readCell : writeCell));
}

void ProgressWindow::clear() {
    kit::activateWindow(handle_);
    kit::setWindowAttribute(textAttr);
    kit::clearWindow();
}

}  // namespace fileops
