// The screen as the user sees it, at the terminal's size: reading cells, whole-screen save and
// restore, the hardware cursor, writes straight to screen positions, and resizes.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/kit/text.h"

namespace kit {

// The screen's size: the terminal's, 80x25 until one is started. The program lays itself out
// from these; nothing smaller than minimumRows x minimumCols is ever used.
int screenRows();
int screenCols();
constexpr int minimumRows = 24;
constexpr int minimumCols = 80;

// A new size for the cell buffer (terminal resizes; tests). What lay inside the new size is
// kept; windows with a placement are moved to it, then the resize hook redraws the rest.
void setScreenSize(int rows, int cols);
// Called after every change of size, at a point between updates (never inside a drawing call).
void setResizeHook(std::function<void()> hook);

// The cell shown at a screen position (windows composed over what lies below them).
Cell cellAt(int row, int col);
// The CP437 bytes of columns [col, col + count) of a row (count -1: to the row's end).
std::string screenBytes(int row, int col = 0, int count = -1);

// Whole-screen copy: every cell, the cursor position and its visibility.
struct SavedScreen {
    int rows = 0, cols = 0;
    std::vector<Cell> cells;
    int cursorRow = 0;
    int cursorCol = 0;
    bool cursorVisible = false;
};
SavedScreen saveScreen();
// Puts a copy back cell for cell, as if written straight to the screen, and the cursor. A copy
// of another size is not put back (false): after a resize the hook has drawn the screen anew.
bool restoreScreen(const SavedScreen& saved);

// Writes one cell straight to the screen (into whatever window shows that position).
void putCell(int row, int col, uint8_t ch, uint8_t attr);
// Shows every byte as a glyph from (row, col) on, clipped at the right edge of the screen.
void writeScreenGlyphs(int row, int col, uint8_t attr, std::string_view bytes);

// Hardware cursor.
void showCursor();
void hideCursor();
bool cursorVisible();
void setCursor(int row, int col);  // screen position
int cursorRow();
int cursorCol();

}  // namespace kit
