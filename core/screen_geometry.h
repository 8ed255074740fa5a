// Where everything of the main screen goes, computed from the screen's size. The 80x25 record
// is the classic layout; a shorter screen gives up a row of the archive list, a taller one
// gives its rows to the file windows and the archive list, a wider one its columns to the two
// windows (their name columns) and to the archive list's names. Every draw of the main screen
// takes its rows and columns from here.
#pragma once

namespace core {

struct ScreenGeometry {
    int rows = 25, cols = 80;

    // Frame: rows 0 and rows - 1, the divider between the windows from row 0 to tagRow.
    int split = 39;     // column of the divider
    int titleCol = 34;  // "[ Zorbel ]"
    int modeTitleCol = 56;
    int sortMarkCol[2] = {2, 45};  // a window's order other than Name, on the top line
    int memoryCol = 56;            // "[ Mem: ... ]" on the bottom frame

    // Row 1: marker, drive and mask of each window.
    int markerCol[2] = {2, 43};
    int driveLabelCol[2] = {9, 49};
    int driveCol[2] = {17, 57};

    // Row 2: entries lines.
    int entriesCol[2] = {2, 41};

    // The two lists.
    int listTop = 3;
    int listRows = 8;
    int listLeft[2] = {1, 40};
    int listRight[2] = {38, 78};
    int nameWidth = 12;  // the name column of both lists

    // Tag sums on tagRow (a line of the frame), the path line, the bytes on bytesRow.
    int tagRow = 11;
    int taggedCol[2] = {2, 67};
    int roomCol[2] = {20, 44};
    int pathRow = 12;
    int pathLabelCol[2] = {2, 44};
    int pathCol[2] = {9, 51};
    int pathWidth = 26;  // cleared cells; the directory shows in one fewer
    int viewBoxLeft = 35, viewBoxRight = 42, viewLabelCol = 37;
    int bytesRow = 13;
    int bytesCol[2] = {10, 51};

    // The view area: the archive header and the archive list, with the member sums below.
    int headerTop = 14;
    int headerRows = 3;
    int memberTop = 17;
    int memberRows = 5;
    int memberNameWidth = 12;
    int memberStatusRow = 22;
    int memberTaggedCol = 20;
    int memberRoomCol = 45;

    // The status line, and the boxes over the view area.
    int statusRow = 23;
    int statusLabelCol = 2;
    int statusLeft = 10, statusRight = 78;
    int descriptionTop = 19, descriptionBottom = 21;
    int promptTop = 18, promptBottom = 20, promptLeft = 2, promptRight = 78;

    int bottomRow() const { return rows - 1; }
    int rightCol() const { return cols - 1; }
};

// The layout for a screen of the given size (at least 80x24).
ScreenGeometry screenGeometry(int rows, int cols);
// The layout for the kit's present screen.
ScreenGeometry currentGeometry();

}  // namespace core
