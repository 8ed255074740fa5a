// The 80x25 screen as the user sees it: reading cells, whole-screen save and restore, the
// hardware cursor, and writes straight to screen positions.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/kit/text.h"

namespace kit {

constexpr int screenRows = 25;
constexpr int screenCols = 80;

// The cell shown at a screen position (windows composed over what lies below them).
Cell cellAt(int row, int col);
// The CP437 bytes of columns [col, col + count) of a row.
std::string screenBytes(int row, int col = 0, int count = screenCols);

// Whole-screen copy: every cell, the cursor position and its visibility.
struct SavedScreen {
    std::vector<Cell> cells;
    int cursorRow = 0;
    int cursorCol = 0;
    bool cursorVisible = false;
};
SavedScreen saveScreen();
// Puts a copy back cell for cell, as if written straight to the screen, and the cursor.
void restoreScreen(const SavedScreen& saved);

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
