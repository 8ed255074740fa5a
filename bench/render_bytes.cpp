// Bytes the renderer sends to a terminal: the first full 80x25 screen, then a change of one
// 38-column row, the bar of a list moved and the list scrolled. Renders to a pseudo-terminal of
// 80x25 (TERM=xterm-256color, UTF-8) and counts what arrives on its other side. Exits 1 when a
// one-row change costs more than the row's text plus 24 bytes of control sequences.
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <unistd.h>

#include <clocale>
#include <cstdio>
#include <string>

#include "platform/kit/kit.h"

namespace {

int master = -1;

size_t drain() {
    size_t total = 0;
    char buffer[8192];
    for (;;) {
        pollfd p{master, POLLIN, 0};
        if (poll(&p, 1, 100) <= 0) break;
        const ssize_t n = read(master, buffer, sizeof buffer);
        if (n <= 0) break;
        total += static_cast<size_t>(n);
    }
    return total;
}

// A main screen like zorbel's: frame, labels, two lists of eight rows, status fields.
void drawScreen() {
    kit::openWindow(0, 0, 24, 79, kit::boxNone, 113, 1);
    const int s = kit::boxDoubleHorizontal;
    kit::drawBox(0, 0, 24, 79, s, 113);
    kit::drawVerticalLine(0, 39, 11, s, 113);
    kit::drawVerticalLine(11, 35, 2, s, 113);
    kit::drawVerticalLine(11, 42, 2, s, 113);
    for (int row : {2, 11, 13, 22}) kit::drawHorizontalLine(row, 0, 80, s, 113);
    kit::textAttribute(2);
    kit::gotoxy(0, 34);
    kit::cputs("[ Zorbel ]");
    kit::gotoxy(1, 9);
    kit::cputs("Drive: ");
    kit::gotoxy(1, 49);
    kit::cputs("Drive: ");
    kit::gotoxy(23, 2);
    kit::cputs("Status:");
    for (int side = 0; side < 2; ++side) {
        kit::openWindow(3, side == 0 ? 1 : 40, 10, side == 0 ? 38 : 78, kit::boxNone, 14, 14);
        for (int r = 0; r < 8; ++r)
            kit::writeAt(r, 0, r == 0 ? 112 : 14,
                         kit::formatText("%-12s%c%6d %-8s %-8s", "FILE.ZIP", ' ', 1000 + r * 37,
                                         "12-20-26", "02:54:10"));
    }
    kit::textAttribute(23);
    kit::gotoxy(24, 56);
    kit::cprintf("[ Mem: %10lu ]", 262144UL);
}

}  // namespace

int main() {
    std::setlocale(LC_CTYPE, "C.UTF-8");
    int slave = -1;
    winsize ws{};
    ws.ws_row = 25;
    ws.ws_col = 80;
    if (openpty(&master, &slave, nullptr, nullptr, &ws) != 0) {
        std::perror("openpty");
        return 2;
    }
    fcntl(master, F_SETFL, fcntl(master, F_GETFL) | O_NONBLOCK);
    if (kit::startVideoOn(slave, slave, "xterm-256color") == kit::adapterNone) {
        std::fprintf(stderr, "the terminal could not be started\n");
        return 2;
    }
    kit::hideCursor();
    drawScreen();
    kit::refreshScreen();
    const size_t first = drain();

    // One list row changes (the highlight moves down: the next row in the bar attribute).
    kit::activateWindow(2);
    const std::string row = kit::fitToCells(
        kit::formatText("%-12s%c%6d %-8s %-8s", "OTHER.ARC", 0xFB, 4242, "01-02-26", "10:11:12"),
        38);
    kit::writeAt(1, 0, 112, row);
    kit::refreshScreen();
    const size_t oneRow = drain();
    size_t text = 0;  // the row as the terminal gets it (the tag mark is three UTF-8 bytes)
    for (const kit::Cell& c : kit::decodeGlyphs(row)) text += kit::cellToUtf8(c).size();

    // The same with the cursor shown, as while a prompt waits.
    kit::showCursor();
    kit::windowGotoxy(2, 5);
    kit::refreshScreen();
    drain();
    kit::writeAt(3, 0, 14, row);
    kit::refreshScreen();
    const size_t oneRowCursor = drain();

    // A list of eight rows as Down moves the bar and then scrolls it: each name differs
    // from the one above it in a few cells.
    kit::hideCursor();
    kit::activateWindow(2);
    auto showList = [](int top, int bar) {
        for (int r = 0; r < 8; ++r)
            kit::writeAt(r, 0, r == bar ? 112 : 14,
                         kit::formatText("%-12s%c%6d %-8s %-8s",
                                         kit::formatText("FILE%d.DAT", top + r).c_str(), ' ',
                                         (top + r) * 37, "12-20-26", "03:21:38"));
    };
    showList(10, 6);
    kit::refreshScreen();
    drain();
    showList(10, 7);
    kit::refreshScreen();
    const size_t barMove = drain();
    size_t scroll = 0;
    for (int top = 11; top < 21; ++top) {
        showList(top, 7);
        kit::refreshScreen();
        scroll += drain();
    }

    kit::stopVideo();
    std::printf("first full screen:            %zu bytes\n", first);
    std::printf("one 38-column row:            %zu bytes (%zu text + %zu control)\n", oneRow, text,
                oneRow - text);
    std::printf("one row, cursor shown:        %zu bytes (%zu text + %zu control)\n", oneRowCursor,
                text, oneRowCursor - text);
    std::printf("bar down one row:             %zu bytes\n", barMove);
    std::printf("list scrolled by one row:     %zu bytes (mean of 10)\n", scroll / 10);
    const bool ok = oneRow <= text + 24;
    std::printf("target (text + 24):           %s\n", ok ? "met" : "MISSED");
    return ok ? 0 : 1;
}
