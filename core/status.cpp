#include <algorithm>

#include "core/core.h"
#include "platform/dos/dos.h"
#include "platform/kit/kit.h"
#include "platform/kit/palette.h"

namespace core {

namespace {

constexpr int labelAttr = kit::attrGreenOnBlack;
constexpr int valueAttr = kit::attrYellowOnBlack;
constexpr int pieceAttr = kit::attrGreenOnBlue;
constexpr int figureAttr = kit::attrLightGreenOnBlue;
constexpr int titleAttr = kit::attrGreyOnBlue;
constexpr int frameAttr = kit::attrBlueOnGrey;  // the frame's lines

// Status fields go straight into the screen's cells, so they never reach the user's terminal
// while a child program has it; the console attribute is left at the labels' colour.
void put(int row, int& col, int attr, std::string_view text) {
    kit::writeScreenGlyphs(row, col, static_cast<uint8_t>(attr), text);
    col += kit::displayWidth(text);
}

void bracketed(int row, int col, const char* label, const std::string& figure) {
    put(row, col, pieceAttr, label);
    put(row, col, figureAttr, figure);
    put(row, col, pieceAttr, "]");
    kit::textAttribute(labelAttr);
}

std::string twoDigits(int value) {
    return kit::formatText("%02d", value);
}

// A tag count's field, as wide as the count needs; near the right edge of the frame a wider
// one starts further left, so that it stays on its row and off the frame's corner.
int tagCountColumn(const ScreenGeometry& g, int col, const std::string& figure) {
    int width = 9 + static_cast<int>(figure.size());
    return col + width > g.cols - 1 ? g.cols - 1 - width : col;
}

// A room far below zero is shown as -999, so that the field never grows over the frame.
std::string roomFigure(int room) {
    return kit::formatText("%03d", room < -999 ? -999 : room);
}

// The end of a text in `cells` cells, "..." in front when its start is cut: the end of a
// path names the file.
std::string lastCells(std::string_view text, int cells) {
    if (kit::displayWidth(text) <= cells) return kit::fitToCells(text, cells);
    size_t start = 0;
    while (start < text.size() && kit::displayWidth(text.substr(start)) > cells - 3) {
        ++start;
        while (start < text.size() && (static_cast<uint8_t>(text[start]) & 0xC0) == 0x80) ++start;
    }
    return kit::fitToCells("..." + std::string(text.substr(start)), cells);
}

}  // namespace

void showStatus(Program& p, std::string_view text) {
    p.statusHeld = false;  // a later word replaces a held one
    int previous = kit::activeWindow();
    p.statusText = text;
    p.commandPromptShown = false;
    kit::activateWindow(p.handles.statusLine);
    kit::clearWindow();
    kit::writeAt(0, 0, kit::windowAttribute(), text);
    if (previous > 0) kit::activateWindow(previous);
}

void showCommandPrompt(Program& p) {
    static constexpr std::string_view prompt = "Enter command, F1 for help";
    const FileWindow& fw = core::window(p, p.activeWindow);
    if (fw.lastIndex < 0 || fw.cursor > fw.lastIndex ||
        kit::displayWidth(entryName(fw, fw.cursor)) <= p.geometry.nameWidth) {
        showStatus(p, prompt);
        p.commandPromptShown = true;
        return;
    }
    const std::string_view name = entryName(fw, fw.cursor);
    const int room =
        p.geometry.statusRight - p.geometry.statusLeft + 1 - static_cast<int>(prompt.size()) - 2;
    std::string text(prompt);
    text += "  ";
    text += room > 12 ? listNameField(name, room) : nameField(name, std::max(room, 1));
    // Trailing blanks of the field would only cost bytes.
    while (!text.empty() && text.back() == ' ') text.pop_back();
    showStatus(p, text);
    p.commandPromptShown = true;
}

int messageAndWait(Program& p, std::string_view text) {
    // While the user reads, the disk may change under what was read a moment ago.
    p.freshWindow = -1;
    beep(p);
    showStatus(p, text);
    return kit::keyChar(kit::waitKey());
}

void showFreeMemory(Program& p) {
    int col = p.geometry.memoryCol;
    put(p.geometry.bottomRow(), col, titleAttr,
        "[ Mem: " + fitFigure(static_cast<int64_t>(dos::farMemoryFree() & INT64_MAX), 10) + " ]");
    kit::textAttribute(labelAttr);
}

void drawEntriesLine(Program& p, int window) {
    const FileWindow& fw = core::window(p, window);
    int64_t free = dos::freeSpace(fw.driveNumber);
    if (free < 0) free = 0;
    int col = p.geometry.entriesCol[window];
    put(2, col, pieceAttr, "[Entries:");
    // Four digits as a rule; a larger count takes its room from the free bytes, which are
    // shown in K or M when they would not fit, so that the line keeps its length.
    std::string count = kit::formatText("%4d", fw.lastIndex + 1);
    put(2, col, figureAttr, count);
    put(2, col, pieceAttr, "] [DiskSpace:");
    put(2, col, figureAttr, fitFigure(free, 13 - static_cast<int>(count.size())));
    put(2, col, pieceAttr, "]");
    kit::textAttribute(labelAttr);
}

int tagCommandRoom(const Program& p, int window) {
    const FileWindow& ow = p.windows[static_cast<size_t>(otherWindow(window))];
    int directory = static_cast<int>(ow.drive.size() + ow.path.size());
    return commandLineRoom - 17 - directory - p.windows[static_cast<size_t>(window)].tagNameChars;
}

int memberCommandRoom(const Program& p, int roomUsed) {
    int room = commandLineRoom - 17;
    for (const FileWindow& fw : p.windows)
        room -= static_cast<int>(fw.drive.size() + fw.path.size() + 2);
    return room - roomUsed;
}

void drawTagStatus(Program& p, int window) {
    const FileWindow& fw = core::window(p, window);
    const ScreenGeometry& g = p.geometry;
    std::string count = twoDigits(fw.tagCount);
    // A wider count drawn before may reach past this one: its stretch of the frame is drawn
    // again first (the same cells as the frame's own at two digits).
    int from = window == 0 ? g.taggedCol[0] : g.roomCol[1] + 15;
    int to = window == 0 ? g.roomCol[0] : g.cols - 1;
    for (int col = from; col < to; ++col) kit::putCell(g.tagRow, col, 0xCD, frameAttr);
    bracketed(g.tagRow, tagCountColumn(g, g.taggedCol[window], count), "[Tagged:", count);
    bracketed(g.tagRow, g.roomCol[window], "[CmdSpace:", roomFigure(tagCommandRoom(p, window)));
    bracketed(g.bytesRow, g.bytesCol[window], "[Bytes:", fitFigure(fw.taggedBytes, 9));
}

void drawMemberStatus(Program& p, int roomUsed) {
    const ScreenGeometry& g = p.geometry;
    p.memberRoomUsed = roomUsed;
    bracketed(g.memberStatusRow, g.memberTaggedCol,
              "[Tagged:", twoDigits(p.listing.taggedMemberCount));
    bracketed(g.memberStatusRow, g.memberRoomCol,
              "[CmdSpace:", roomFigure(memberCommandRoom(p, roomUsed)));
}

void drawMarker(Program& p, int active) {
    const int* markerCol = p.geometry.markerCol;
    const int other = otherWindow(active);
    kit::putCell(1, markerCol[active], 0x11, valueAttr);
    kit::putCell(1, markerCol[active] + 1, 0x10, valueAttr);
    kit::putCell(1, markerCol[other], ' ', valueAttr);
    kit::putCell(1, markerCol[other] + 1, ' ', valueAttr);
}

int markActiveWindow(Program& p, int oldWindow) {
    int other = otherWindow(oldWindow);
    drawMarker(p, other);
    int col = p.geometry.driveCol[other];
    put(1, col, valueAttr, core::window(p, other).drive + " ");
    kit::textAttribute(labelAttr);
    kit::activateWindow(core::window(p, other).listHandle);
    return other;
}

void showModeTitle(Program& p, std::string_view title) {
    p.modeTitle = title;
    int col = p.geometry.modeTitleCol;
    put(0, col, titleAttr, title);
    kit::textAttribute(labelAttr);
}

void clearPathField(Program& p, int window) {
    const ScreenGeometry& g = p.geometry;
    int col = g.pathCol[window];
    put(g.pathRow, col, valueAttr, std::string(static_cast<size_t>(g.pathWidth), ' '));
    kit::textAttribute(labelAttr);
}

void writePathField(Program& p, int window, std::string_view fullDirectory) {
    clearPathField(p, window);
    const ScreenGeometry& g = p.geometry;
    // A list kept outside the directory is named instead: that is the file edited here.
    const std::string& list = core::window(p, window).list.listFile;
    bool outside = p.sysopMode && !list.empty();
    int col = g.pathLabelCol[window];
    put(g.pathRow, col, labelAttr, outside ? "List: " : "Path: ");
    col = g.pathCol[window];
    int cells = g.pathWidth - 1;
    put(g.pathRow, col, valueAttr,
        outside ? lastCells(list, cells) : kit::fitToCells(fullDirectory, cells));
    kit::textAttribute(labelAttr);
}

void writeDriveLine(Program& p, int window) {
    const FileWindow& fw = core::window(p, window);
    int col = p.geometry.driveCol[window];
    put(1, col, valueAttr, fw.drive + "  ");
    put(1, col, labelAttr, "Mask: ");
    // Eleven cells, not ten: a shorter mask must cover the last cell of a longer one.
    put(1, col, valueAttr, kit::fitToCells(fw.mask, 11));
    kit::textAttribute(labelAttr);
}

}  // namespace core
