// Text windows with frames. Windows are integer handles (> 0); the kit keeps them in one
// stack: opening, activating or unhiding a window brings it to the front and makes it the
// active one; closing or hiding the active one makes the window below it active again.
// Positions inside a window are 0-based (row, col) relative to its inside (the frame excluded).
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace kit {

// Box styles: 0 single lines, 1 double lines, 2 double vertical and single horizontal,
// 3 single vertical and double horizontal, 4 half blocks, 5 no frame (the inside is the
// whole rectangle).
enum BoxStyle : int {
    boxSingle = 0,
    boxDouble = 1,
    boxDoubleVertical = 2,
    boxDoubleHorizontal = 3,
    boxHalfBlock = 4,
    boxNone = 5,
};

// The eight frame glyphs of a style (CP437): corners and edges.
struct BoxGlyphs {
    uint8_t topLeft, top, topRight, left, right, bottomLeft, bottom, bottomRight;
};
BoxGlyphs boxGlyphs(int style);

// Title placement on the top border.
enum TitlePosition : int { titleLeft = 0, titleCentre = 1, titleRight = 2 };

struct Rect {
    int top = 0, left = 0, bottom = 0, right = 0;  // screen coordinates, inclusive
};

// Opens a window on the screen rectangle (frame included), clears it in the text attribute,
// draws the frame in the border attribute and makes it active. Returns its handle, or -1
// when the rectangle does not fit the screen or leaves no inside.
int openWindow(int top, int left, int bottom, int right, int boxStyle, int borderAttr,
               int textAttr);
bool closeWindow();  // closes the active window
bool closeWindow(int handle);
void closeAllWindows();
bool activateWindow(int handle);  // brings it to the front
int activeWindow();               // handle of the active window, 0 when none
bool hideWindow();                // hides the active window
bool hideWindow(int handle);
bool unhideWindow(int handle);  // shows it again in front and makes it active

// Where a window goes when the screen changes size: the rectangle (frame included) for the
// new size. Applied at once and after every resize; the inside keeps its cells from the top
// left, what it gains is blank. False for an unknown handle or a rectangle that does not fit.
bool setWindowPlacement(int handle, std::function<Rect(int rows, int cols)> placement);
// What a window draws again after the screen changed size, once its placement has moved it
// (a pick list its items for the rows it now has, help its page indicator on the frame). Runs
// after every resize with the window active and the windows' order kept. False for an unknown
// handle.
bool setWindowRedraw(int handle, std::function<void()> redraw);
// openWindow for a window laid out for 80x25 (pick lists, help, boxes of questions and of
// progress): the 80x25 screen shows it exactly there, a larger one in its middle, a shorter
// one moved up as far as it needs; it follows every resize.
int openCentredWindow(const Rect& at80x25, int boxStyle, int borderAttr, int textAttr);
// Where openCentredWindow puts such a rectangle on a screen of the given size (cut to the
// screen when it is larger).
Rect centredRect(const Rect& at80x25, int rows, int cols);
bool moveWindow(int handle, const Rect& r);  // once, without a placement
// Runs `draw`, which may activate windows below others to draw into them, and then puts the
// windows back in the order they had (new ones stay on top), without activation hooks; a
// shown cursor goes back to the active window's cursor. For redrawing a screen after a resize
// under whatever is open over it.
void drawKeepingOrder(const std::function<void()>& draw);

// Facts of a window (0 / empty rectangle for an unknown handle).
Rect windowInside(int handle);  // screen rectangle of the inside
Rect windowRect(int handle);    // screen rectangle, frame included
int windowRows();               // inside height of the active window
int windowCols();               // inside width of the active window

// Called after the active window changes (opened, activated, unhidden, or the window above it
// closed or hidden). `opened` is true for a window just opened. Handles are never reused.
void setWindowActivatedHook(std::function<void(int handle, bool opened)> hook);

// All of the following act on the active window and do nothing when there is none.

void clearWindow();                 // blanks in the text attribute, cursor to (0, 0)
void setWindowAttribute(int attr);  // the text attribute for later writes and clears
int windowAttribute();
// A title on the top border, clipped between the corners; a new title replaces the old one.
void windowTitle(std::string_view title, int position, int attr);
// Shows bytes as glyphs on a border row: edge 0 top, 1 bottom, from window column `col`
// (0 is the left corner); for page indicators and the like.
void writeOnBorder(int edge, int col, int attr, std::string_view bytes);

// Writes every byte as a glyph (UTF-8 names as one cell each) at (row, col), clipped at the
// right edge; the window cursor does not move. For names and any text from outside.
void writeAt(int row, int col, int attr, std::string_view bytes);
// Same, centred on a row of the inside.
void writeCentred(int row, int attr, std::string_view bytes);
// Writes every byte as its CP437 glyph, UTF-8 or not, at (row, col), clipped at the right
// edge: for text in a DOS code page (CP437, CP866).
void writeGlyphsAt(int row, int col, int attr, std::string_view bytes);

// Window cursor (where windowPuts and windowPrintf write). Also places the hardware cursor.
void windowGotoxy(int row, int col);
int windowCursorRow();
int windowCursorCol();

// The program's own texts at the window cursor in the window attribute: CR to column 0,
// LF to column 0 of the next row, backspace one column left, tab to the next multiple of 8,
// BEL rings the bell, ESC 'A' <attr> sets the window attribute; other bytes are CP437 glyphs.
// Wraps at the right edge and scrolls the inside up at the bottom.
void windowPuts(std::string_view text);
void windowPrintf(const char* format, ...) __attribute__((format(printf, 1, 2)));
// Shows every byte as a glyph at the window cursor, moving it, wrapping and scrolling.
void windowPutsGlyphs(std::string_view bytes);

// Scrolls the inside by `count` rows; the rows that come in are blank in the window attribute.
void scrollWindowUp(int count = 1);
void scrollWindowDown(int count = 1);

// Line drawing in the active window's inside coordinates (on a frameless whole-screen window
// these are screen coordinates). Style as for boxes (4 half blocks, 5 draws nothing). Where a
// line meets another line or frame, the cell takes the matching T, corner or cross piece, and
// a line ending next to a crossing one joins it.
void drawBox(int top, int left, int bottom, int right, int style, int attr);
void drawHorizontalLine(int row, int col, int length, int style, int attr);
void drawVerticalLine(int row, int col, int length, int style, int attr);

}  // namespace kit
