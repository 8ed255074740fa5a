#include "core/screen_geometry.h"

#include <algorithm>

#include "platform/kit/screen.h"

namespace core {

ScreenGeometry screenGeometry(int rows, int cols) {
    ScreenGeometry g;
    rows = std::max(rows, kit::minimumRows);
    cols = std::max(cols, kit::minimumCols);
    g.rows = rows;
    g.cols = cols;

    // Rows: one less comes out of the archive list; more are shared, the odd one to the lists.
    const int extraRows = rows - 25;
    if (extraRows < 0) {
        g.memberRows += extraRows;
    } else {
        g.listRows += (extraRows + 1) / 2;
        g.memberRows += extraRows / 2;
    }
    g.tagRow = g.listTop + g.listRows;
    g.pathRow = g.tagRow + 1;
    g.bytesRow = g.tagRow + 2;
    g.headerTop = g.bytesRow + 1;
    g.memberTop = g.headerTop + g.headerRows;
    g.memberStatusRow = g.memberTop + g.memberRows;
    g.statusRow = g.memberStatusRow + 1;
    g.descriptionTop = g.memberStatusRow - 3;
    g.descriptionBottom = g.memberStatusRow - 1;
    g.promptTop = g.statusRow - 5;
    g.promptBottom = g.statusRow - 3;

    // Columns: the divider stays in the middle; the right window's fields keep their places
    // from it, those at its right edge from the frame.
    const int s = cols / 2 - 1;
    const int wider = s - 39;
    g.split = s;
    g.titleCol = cols / 2 - 6;
    g.modeTitleCol = cols - 24;
    g.sortMarkCol[1] = s + 6;
    g.memoryCol = cols - 24;
    g.markerCol[1] = s + 4;
    g.driveLabelCol[1] = s + 10;
    g.driveCol[1] = s + 18;
    g.entriesCol[1] = s + 2;
    g.listLeft[1] = s + 1;
    g.listRight[0] = s - 1;
    g.listRight[1] = cols - 2;
    g.nameWidth = 12 + wider;
    g.taggedCol[1] = cols - 13;
    g.roomCol[1] = s + 5;
    g.pathLabelCol[1] = s + 5;
    g.pathCol[1] = s + 12;
    g.pathWidth = 26 + wider;
    g.viewBoxLeft = s - 4;
    g.viewBoxRight = s + 3;
    g.viewLabelCol = s - 2;
    g.bytesCol[1] = s + 12;
    g.memberNameWidth = 12 + (cols - 80);
    g.statusRight = cols - 2;
    g.promptRight = cols - 2;
    return g;
}

ScreenGeometry currentGeometry() {
    return screenGeometry(kit::screenRows(), kit::screenCols());
}

}  // namespace core
