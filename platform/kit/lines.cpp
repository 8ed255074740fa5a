// Frames and lines. Each cell drawn with a line piece remembers its arms (up, down, left,
// right, each none, single or double), so that a later line through or next to it turns the
// cell into the matching T, corner or cross piece.
#include <algorithm>
#include <array>

#include "platform/kit/state.h"
#include "platform/kit/window.h"

namespace kit {

using namespace detail;

namespace {

enum Dir { up = 0, down = 1, left = 2, right = 3 };
constexpr std::array<int, 4> rowStep{-1, 1, 0, 0};
constexpr std::array<int, 4> colStep{0, 0, -1, 1};
constexpr int opposite(int d) {
    return d ^ 1;
}
constexpr bool verticalDir(int d) {
    return d <= down;
}

int arm(uint8_t a, int d) {
    return (a >> (2 * d)) & 3;
}
uint8_t withArm(uint8_t a, int d, int weight) {
    return static_cast<uint8_t>((a & ~(3 << (2 * d))) | (weight << (2 * d)));
}
constexpr uint8_t arms(int u, int d, int l, int r) {
    return static_cast<uint8_t>(u | d << 2 | l << 4 | r << 6);
}

struct Piece {
    uint8_t arms;
    uint8_t glyph;
};

constexpr Piece pieces[] = {
    {arms(1, 1, 0, 0), 0xB3}, {arms(1, 1, 1, 0), 0xB4}, {arms(1, 1, 2, 0), 0xB5},
    {arms(2, 2, 1, 0), 0xB6}, {arms(0, 2, 1, 0), 0xB7}, {arms(0, 1, 2, 0), 0xB8},
    {arms(2, 2, 2, 0), 0xB9}, {arms(2, 2, 0, 0), 0xBA}, {arms(0, 2, 2, 0), 0xBB},
    {arms(2, 0, 2, 0), 0xBC}, {arms(2, 0, 1, 0), 0xBD}, {arms(1, 0, 2, 0), 0xBE},
    {arms(0, 1, 1, 0), 0xBF}, {arms(1, 0, 0, 1), 0xC0}, {arms(1, 0, 1, 1), 0xC1},
    {arms(0, 1, 1, 1), 0xC2}, {arms(1, 1, 0, 1), 0xC3}, {arms(0, 0, 1, 1), 0xC4},
    {arms(1, 1, 1, 1), 0xC5}, {arms(1, 1, 0, 2), 0xC6}, {arms(2, 2, 0, 1), 0xC7},
    {arms(2, 0, 0, 2), 0xC8}, {arms(0, 2, 0, 2), 0xC9}, {arms(2, 0, 2, 2), 0xCA},
    {arms(0, 2, 2, 2), 0xCB}, {arms(2, 2, 0, 2), 0xCC}, {arms(0, 0, 2, 2), 0xCD},
    {arms(2, 2, 2, 2), 0xCE}, {arms(1, 0, 2, 2), 0xCF}, {arms(2, 0, 1, 1), 0xD0},
    {arms(0, 1, 2, 2), 0xD1}, {arms(0, 2, 1, 1), 0xD2}, {arms(2, 0, 0, 1), 0xD3},
    {arms(1, 0, 0, 2), 0xD4}, {arms(0, 1, 0, 2), 0xD5}, {arms(0, 2, 0, 1), 0xD6},
    {arms(2, 2, 1, 1), 0xD7}, {arms(1, 1, 2, 2), 0xD8}, {arms(1, 0, 1, 0), 0xD9},
    {arms(0, 1, 0, 1), 0xDA},
};

// The glyph of a set of arms: both arms of an axis take the heavier weight, and a lone arm
// shows as the whole line of its axis.
uint8_t glyphFor(uint8_t a) {
    if (a == 0) return ' ';
    const int v = std::max(arm(a, up), arm(a, down));
    const int h = std::max(arm(a, left), arm(a, right));
    int u = arm(a, up) ? v : 0, d = arm(a, down) ? v : 0;
    int l = arm(a, left) ? h : 0, r = arm(a, right) ? h : 0;
    if (h == 0) u = d = v;
    if (v == 0) l = r = h;
    const uint8_t n = arms(u, d, l, r);
    for (const Piece& p : pieces)
        if (p.arms == n) return p.glyph;
    return '+';
}

int horizontalWeight(int style) {
    return style == boxDouble || style == boxDoubleHorizontal ? 2 : 1;
}
int verticalWeight(int style) {
    return style == boxDouble || style == boxDoubleVertical ? 2 : 1;
}

bool inRect(const Window& w, int r, int c) {
    return r >= 0 && r < w.height() && c >= 0 && c < w.width();
}

size_t index(const Window& w, int r, int c) {
    return static_cast<size_t>(r * w.width() + c);
}

// The arms of a cell, when it still shows the piece they make.
uint8_t armsAt(Window& w, int r, int c) {
    const uint8_t a = w.arms[index(w, r, c)];
    return a != 0 && w.at(r, c).ch == glyphFor(a) ? a : 0;
}

void setArms(Window& w, int r, int c, uint8_t a, int attr) {
    w.arms[index(w, r, c)] = a;
    Cell& cell = w.at(r, c);
    cell.ch = glyphFor(a);
    cell.uni = 0;
    if (attr >= 0) cell.attr = static_cast<uint8_t>(attr);
}

bool onlyAxis(uint8_t a, bool vertical) {
    const bool v = arm(a, up) || arm(a, down);
    const bool h = arm(a, left) || arm(a, right);
    return vertical ? (v && !h) : (h && !v);
}

int axisWeight(uint8_t a, bool vertical) {
    return vertical ? std::max(arm(a, up), arm(a, down)) : std::max(arm(a, left), arm(a, right));
}

// Joins the cell (r, c) of a new line to its neighbour in direction d when the neighbour is a
// line piece that reaches toward the cell, or a bare line (no crossing) along `bareVertical`:
// beside a line that is the end of a crossing line, beyond a line's end a line it meets.
uint8_t join(Window& w, int r, int c, uint8_t mine, int d, int weight, bool bareVertical,
             bool beyondEnd) {
    const int nr = r + rowStep[static_cast<size_t>(d)], nc = c + colStep[static_cast<size_t>(d)];
    if (!inRect(w, nr, nc)) return mine;
    const uint8_t theirs = armsAt(w, nr, nc);
    if (theirs == 0) return mine;
    const bool towardMe = arm(theirs, opposite(d)) != 0;
    const bool across = bareVertical ? (arm(theirs, up) || arm(theirs, down))
                                     : (arm(theirs, left) || arm(theirs, right));
    // Beside a line only the bare end of a crossing line joins; beyond a line's end any
    // crossing line does.
    if (!towardMe && !(beyondEnd ? across : onlyAxis(theirs, bareVertical))) return mine;
    const int wt = axisWeight(theirs, verticalDir(d)) ? axisWeight(theirs, verticalDir(d)) : weight;
    setArms(w, nr, nc, withArm(theirs, opposite(d), wt), -1);
    return withArm(mine, d, wt);
}

// A line in window-rectangle coordinates, drawn only where it lies inside the frame. Its
// first and last drawn cells join what lies beyond them (a crossing line, or the frame where
// the line was cut).
void drawLine(Window& w, int r0, int c0, int length, bool vertical, int weight, int attr) {
    const int back = vertical ? up : left, fwd = vertical ? down : right;
    const int perpA = vertical ? left : up, perpB = vertical ? right : down;
    const int lo = w.inset(), rowHi = w.height() - 1 - w.inset(), colHi = w.width() - 1 - w.inset();
    const auto inside = [&](int i) {
        const int r = r0 + (vertical ? i : 0), c = c0 + (vertical ? 0 : i);
        return r >= lo && r <= rowHi && c >= lo && c <= colHi;
    };
    int first = 0, last = length - 1;
    while (first < length && !inside(first)) ++first;
    while (last >= first && !inside(last)) --last;
    for (int i = first; i <= last; ++i) {
        const int r = r0 + (vertical ? i : 0), c = c0 + (vertical ? 0 : i);
        uint8_t a = armsAt(w, r, c);
        for (int d : {back, fwd})
            if (arm(a, d)) a = withArm(a, d, weight);
        if (i > 0 || length == 1) a = withArm(a, back, weight);
        if (i < length - 1) a = withArm(a, fwd, weight);
        a = join(w, r, c, a, perpA, weight, !vertical, false);
        a = join(w, r, c, a, perpB, weight, !vertical, false);
        if (i == first) a = join(w, r, c, a, back, weight, !vertical, true);
        if (i == last) a = join(w, r, c, a, fwd, weight, !vertical, true);
        setArms(w, r, c, a, attr);
    }
}

void drawBlocks(Window& w, int r0, int c0, int length, bool vertical, uint8_t glyph, int attr) {
    const int lo = w.inset(), rowHi = w.height() - 1 - w.inset(), colHi = w.width() - 1 - w.inset();
    for (int i = 0; i < length; ++i) {
        const int r = r0 + (vertical ? i : 0), c = c0 + (vertical ? 0 : i);
        if (r < lo || r > rowHi || c < lo || c > colHi) continue;
        Cell& cell = w.at(r, c);
        cell.ch = glyph;
        cell.uni = 0;
        cell.attr = static_cast<uint8_t>(attr);
        w.arms[index(w, r, c)] = 0;
    }
}

void line(int row, int col, int length, int style, int attr, bool vertical) {
    Window* w = activeWin();
    if (w == nullptr || length <= 0 || style == boxNone || style < 0 || style > boxNone) return;
    const int r = row + w->inset(), c = col + w->inset();
    if (style == boxHalfBlock)
        drawBlocks(*w, r, c, length, vertical, vertical ? 0xDB : 0xDC, attr & 0xFF);
    else
        drawLine(*w, r, c, length, vertical,
                 vertical ? verticalWeight(style) : horizontalWeight(style), attr & 0xFF);
    touch();
}

}  // namespace

namespace detail {

void drawFrame(Window& w) {
    if (w.style == boxNone) return;
    const BoxGlyphs g = boxGlyphs(w.style);
    const int h = w.height(), wd = w.width();
    const int v = w.style == boxHalfBlock ? 0 : verticalWeight(w.style);
    const int hz = w.style == boxHalfBlock ? 0 : horizontalWeight(w.style);
    const auto put = [&](int r, int c, uint8_t ch, uint8_t a) {
        Cell& cell = w.at(r, c);
        cell.ch = ch;
        cell.uni = 0;
        cell.attr = static_cast<uint8_t>(w.borderAttr);
        w.arms[index(w, r, c)] = a;
    };
    for (int c = 1; c < wd - 1; ++c) {
        put(0, c, g.top, arms(0, 0, hz, hz));
        put(h - 1, c, g.bottom, arms(0, 0, hz, hz));
    }
    for (int r = 1; r < h - 1; ++r) {
        put(r, 0, g.left, arms(v, v, 0, 0));
        put(r, wd - 1, g.right, arms(v, v, 0, 0));
    }
    put(0, 0, g.topLeft, arms(0, v, 0, hz));
    put(0, wd - 1, g.topRight, arms(0, v, hz, 0));
    put(h - 1, 0, g.bottomLeft, arms(v, 0, 0, hz));
    put(h - 1, wd - 1, g.bottomRight, arms(v, 0, hz, 0));
    if (w.title.empty()) return;
    std::vector<Cell> title = decodeGlyphs(w.title);
    const int room = wd - 2;
    if (room <= 0) return;
    if (static_cast<int>(title.size()) > room) title.resize(static_cast<size_t>(room));
    const int n = static_cast<int>(title.size());
    int col = 1;
    if (w.titlePosition == titleCentre)
        col = std::max(1, (wd - n) / 2);
    else if (w.titlePosition == titleRight)
        col = wd - 1 - n;
    for (Cell c : title) {
        c.attr = static_cast<uint8_t>(w.titleAttr);
        w.at(0, col) = c;
        w.arms[index(w, 0, col)] = 0;
        ++col;
    }
}

}  // namespace detail

void drawHorizontalLine(int row, int col, int length, int style, int attr) {
    line(row, col, length, style, attr, false);
}

void drawVerticalLine(int row, int col, int length, int style, int attr) {
    line(row, col, length, style, attr, true);
}

void drawBox(int top, int left, int bottom, int right, int style, int attr) {
    if (bottom < top || right < left) return;
    if (style == boxHalfBlock) {
        Window* w = activeWin();
        if (w == nullptr) return;
        const int i = w->inset();
        drawBlocks(*w, top + i, left + i, right - left + 1, false, 0xDC, attr & 0xFF);
        drawBlocks(*w, bottom + i, left + i, right - left + 1, false, 0xDF, attr & 0xFF);
        drawBlocks(*w, top + 1 + i, left + i, bottom - top - 1, true, 0xDB, attr & 0xFF);
        drawBlocks(*w, top + 1 + i, right + i, bottom - top - 1, true, 0xDB, attr & 0xFF);
        touch();
        return;
    }
    line(top, left, right - left + 1, style, attr, false);
    line(bottom, left, right - left + 1, style, attr, false);
    line(top, left, bottom - top + 1, style, attr, true);
    line(top, right, bottom - top + 1, style, attr, true);
}

}  // namespace kit
