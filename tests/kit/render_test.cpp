// The renderer on a pseudo-terminal, its output read back through libvterm: after every update
// the emulated terminal must show exactly the kit's screen, however the renderer chose to get
// there (cursor moves, skipped cells, erases, joined colour changes, a clear).
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <unistd.h>
#include <vterm.h>

#include <algorithm>
#include <clocale>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/kit/headless.h"
#include "platform/kit/kit.h"

namespace {

// Maps PC colour numbers to ANSI ones. Both use three bits, but PC colours have blue in bit 0 and
// red in bit 2, and ANSI has them the other way round: PC blue 1 is ANSI 4, and PC cyan 3 is ANSI
// 6.
constexpr int ansi[8] = {0, 4, 2, 6, 1, 5, 3, 7};

struct Emulated {
    int master = -1, slave = -1;
    VTerm* vt = nullptr;
    VTermScreen* screen = nullptr;
    // Whether the program hears the emulator's answers to its requests (libvterm answers a
    // mode request for left and right margins as xterm does); a terminal that stays silent
    // stands for one without them.
    bool answers = false;
    std::string answer;

    explicit Emulated(int rows = 25, int cols = 80, bool answering = false) : answers(answering) {
        winsize ws{};
        ws.ws_row = static_cast<unsigned short>(rows);
        ws.ws_col = static_cast<unsigned short>(cols);
        if (openpty(&master, &slave, nullptr, nullptr, &ws) != 0) return;
        fcntl(master, F_SETFL, fcntl(master, F_GETFL) | O_NONBLOCK);
        vt = vterm_new(rows, cols);
        vterm_set_utf8(vt, 1);
        vterm_output_set_callback(
            vt,
            [](const char* bytes, size_t length, void* self) {
                static_cast<Emulated*>(self)->answer.append(bytes, length);
            },
            this);
        screen = vterm_obtain_screen(vt);
        vterm_screen_enable_altscreen(screen, 1);
        vterm_screen_reset(screen, 1);
    }
    ~Emulated() {
        kit::headless::start();  // lets go of the terminal before it closes
        if (vt) vterm_free(vt);
        if (master >= 0) close(master);
        if (slave >= 0) close(slave);
    }
    // Sends the screen and feeds what arrives to the emulator; returns it.
    std::string update() {
        kit::keyReady();  // the kit takes what the terminal answered so far
        kit::refreshScreen();
        // A zero byte after the update marks its end (the renderer never sends one), so that
        // reading stops as soon as all of it has come.
        if (::write(slave, "", 1) != 1) ADD_FAILURE() << "no end mark";
        std::string out;
        char buffer[8192];
        while (out.empty() || out.back() != 0) {
            pollfd p{master, POLLIN, 0};
            if (poll(&p, 1, 2000) <= 0) break;
            const ssize_t n = read(master, buffer, sizeof buffer);
            if (n <= 0) break;
            out.append(buffer, static_cast<size_t>(n));
        }
        if (!out.empty() && out.back() == 0) out.pop_back();
        vterm_input_write(vt, out.data(), out.size());
        if (answers && !answer.empty() && write(master, answer.data(), answer.size()) < 0)
            ADD_FAILURE() << "the answer did not reach the program";
        answer.clear();
        return out;
    }
};

// Encodes up to three bytes, enough for code points to 0xFFFF: U+2550, the double line, becomes E2
// 95 90.
std::string utf8(uint32_t c) {
    std::string s;
    if (c < 0x80) {
        s += static_cast<char>(c);
    } else if (c < 0x800) {
        s += static_cast<char>(0xC0 | (c >> 6));
        s += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        s += static_cast<char>(0xE0 | (c >> 12));
        s += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        s += static_cast<char>(0x80 | (c & 0x3F));
    }
    return s;
}

// Returns the palette index, or -1 for the terminal's default colour and -2 for a direct one.
// Neither matches a value from expected, so in colour a cell left in default colours counts as a
// mismatch.
int colour(const VTermColor& c, bool fg) {
    if (fg ? VTERM_COLOR_IS_DEFAULT_FG(&c) : VTERM_COLOR_IS_DEFAULT_BG(&c)) return -1;
    return VTERM_COLOR_IS_INDEXED(&c) ? c.indexed.idx : -2;
}

// Shown in reverse, underline and bold rather than colours.
bool mono() {
    return kit::monochromeMapping() || kit::adapterCode() == kit::adapterMda;
}

// A cell as text, glyph and look, so that a mismatch reads plainly.
std::string expected(int row, int col) {
    const kit::Cell cell = kit::cellAt(row, col);
    // With a monochrome adapter and the mapping off, the attribute is converted here through
    // monochromeAttribute; otherwise mapAttribute gives what is in force.
    const int m = mono() && !kit::monochromeMapping() ? kit::monochromeAttribute(cell.attr)
                                                      : kit::mapAttribute(cell.attr);
    if (mono()) {
        // Bit 7 is blink and the rest selects the look: 0x70 is reverse, 0x01 and 0x09 are
        // underlined, 0x09 and 0x0F are bold, and 0 hides the character, so a blank is expected.
        const int a = m & 0x7F;
        return kit::formatText("'%s' rev%d ul%d bold%d blink%d",
                               a == 0 ? " " : kit::cellToUtf8(cell).c_str(), a == 0x70,
                               a == 0x01 || a == 0x09, a == 0x09 || a == 0x0F, (m & 0x80) != 0);
    }
    const int fg = m & 0x0F;
    // For 0x1E the foreground is 14, so ansi[6] + 8 = 11, bright yellow, and the background is
    // ansi[1] = 4, blue.
    return kit::formatText("'%s' fg%d bg%d blink%d", kit::cellToUtf8(cell).c_str(),
                           ansi[fg & 7] + (fg & 8), ansi[(m >> 4) & 7], (m & 0x80) != 0);
}

std::string shown(const Emulated& e, int row, int col) {
    VTermScreenCell c{};
    vterm_screen_get_cell(e.screen, VTermPos{row, col}, &c);
    // libvterm gives 0 for a cell that was erased and not written since. Taking it as a blank lets
    // the renderer erase or send spaces as it likes.
    const std::string glyph = c.chars[0] == 0 ? " " : utf8(c.chars[0]);
    if (mono()) {
        return kit::formatText("'%s' rev%d ul%d bold%d blink%d", glyph.c_str(), c.attrs.reverse,
                               c.attrs.underline != 0, c.attrs.bold, c.attrs.blink);
    }
    return kit::formatText("'%s' fg%d bg%d blink%d", glyph.c_str(), colour(c.fg, true),
                           colour(c.bg, false), c.attrs.blink);
}

void expectSameScreen(const Emulated& e, const std::string& step) {
    int mismatches = 0;
    for (int r = 0; r < kit::screenRows(); ++r)
        for (int c = 0; c < kit::screenCols(); ++c) {
            const std::string want = expected(r, c), got = shown(e, r, c);
            if (want != got && ++mismatches <= 5)
                ADD_FAILURE() << step << ": cell " << r << "," << c << " is " << got << ", not "
                              << want;
        }
    if (kit::cursorVisible()) {
        VTermPos pos{};
        vterm_state_get_cursorpos(vterm_obtain_state(e.vt), &pos);
        EXPECT_EQ(pos.row, kit::cursorRow()) << step;
        EXPECT_EQ(pos.col, kit::cursorCol()) << step;
    }
}

// A row is 12 + 1 + 6 + 1 + 8 + 1 + 8 = 37 characters, one less than the width of the lists in
// mainScreen. 0xFB is the check mark in CP437.
std::string listRow(int n, bool tagged) {
    return kit::formatText("%-12s%c%6d %-8s %-8s", kit::formatText("FILE%d.DAT", n).c_str(),
                           tagged ? 0xFB : ' ', n * 37, "12-20-26", "03:21:38");
}

// A main-like screen: frame, labels and two lists of eight rows.
void mainScreen() {
    kit::openWindow(0, 0, 24, 79, kit::boxNone, 113, 1);
    kit::drawBox(0, 0, 24, 79, kit::boxDoubleHorizontal, 113);
    kit::drawVerticalLine(0, 39, 11, kit::boxDoubleHorizontal, 113);
    for (int row : {2, 11, 22}) kit::drawHorizontalLine(row, 0, 80, kit::boxDoubleHorizontal, 113);
    kit::textAttribute(2);
    kit::gotoxy(0, 34);
    kit::cputs("[ Zorbel ]");
    kit::gotoxy(23, 2);
    kit::cputs("Status:");
    // The left list is the second window opened and the right one the third. showList relies on
    // that order when it activates window 2, and the right list is left active.
    for (int side = 0; side < 2; ++side) {
        kit::openWindow(3, side == 0 ? 1 : 40, 10, side == 0 ? 38 : 78, kit::boxNone, 14, 14);
        for (int r = 0; r < 8; ++r) kit::writeAt(r, 0, r == 0 ? 112 : 14, listRow(r, false));
    }
}

// The left list shows entries from `top` on with the bar on `bar`.
void showList(int top, int bar) {
    kit::activateWindow(2);
    // The tag stays on the fourth visible row whatever `top` is, so a scroll changes which entry
    // carries it.
    for (int r = 0; r < 8; ++r) kit::writeAt(r, 0, r == bar ? 112 : 14, listRow(top + r, r == 3));
}

struct Step {
    const char* name;
    std::function<void()> change;
};

TEST(Renderer, TerminalShowsExactlyTheKitsScreenAfterEveryUpdate) {
    // The emulator reads UTF-8, so a UTF-8 locale is set before the video starts.
    std::setlocale(LC_CTYPE, "C.UTF-8");
    Emulated e;
    ASSERT_GE(e.master, 0);
    ASSERT_EQ(kit::startVideoOn(e.slave, e.slave, "xterm-256color"), kit::adapterVga);
    kit::hideCursor();
    // The steps build on each other: each one changes the screen that the step before it left, so
    // their order matters. writeAt counts from the active window, the left list at row 3, column
    // 1, while putCell and writeScreenGlyphs count from the screen's corner. The bottom row step
    // runs to cell 24,79, where a plain write could make a terminal scroll.
    const std::vector<Step> steps = {
        {"main screen", mainScreen},
        {"bar down", [] { showList(0, 1); }},
        {"bar to the bottom", [] { showList(0, 7); }},
        {"list scrolls", [] { showList(1, 7); }},
        {"list scrolls again", [] { showList(2, 7); }},
        {"page down", [] { showList(95, 7); }},
        {"row tail blanked in blue", [] { kit::writeAt(4, 10, 0x17, std::string(28, ' ')); }},
        {"row tail blanked black", [] { kit::writeAt(4, 5, 0x07, std::string(33, ' ')); }},
        {"status line to the last cell",
         [] {
             kit::putCell(23, 78, 'x', 0x4E);
             kit::writeScreenGlyphs(23, 60, 0x1F, std::string(19, ' '));
         }},
        {"bottom row blanked to the last cell",
         [] { kit::writeScreenGlyphs(24, 40, 0x30, std::string(40, ' ')); }},
        {"foreground only", [] { kit::writeAt(0, 0, 0x1E, listRow(5, false)); }},
        {"background only", [] { kit::writeAt(0, 0, 0x4E, listRow(5, false)); }},
        {"bright to dark and blinking", [] { kit::writeAt(1, 2, 0x86, "blink"); }},
        {"blink off again", [] { kit::writeAt(1, 2, 0x06, "blink"); }},
        {"scattered cells",
         [] {
             for (int r = 0; r < 8; r += 2) kit::putCell(3 + r, 1 + r * 4, 'A' + r, 0x1E);
             kit::putCell(20, 70, 'z', 0x70);
             kit::putCell(20, 2, 'y', 0x70);
         }},
        {"cursor shown in a field",
         [] {
             // From here until the box opens the cursor shows, so expectSameScreen checks its
             // place as well.
             kit::showCursor();
             kit::setCursor(23, 10);
         }},
        {"cursor moves left on the same row", [] { kit::setCursor(23, 3); }},
        {"cursor moves up", [] { kit::setCursor(5, 3); }},
        {"text written, cursor after it",
         [] {
             kit::writeScreenGlyphs(5, 3, 0x1F, "abc");
             kit::setCursor(5, 6);
         }},
        {"box over most of the screen",
         [] {
             kit::hideCursor();
             kit::openWindow(1, 2, 23, 77, kit::boxSingle, 0x4F, 0x4F);
             kit::windowPuts("inside the box");
         }},
        {"box closed", [] { kit::closeWindow(); }},
        {"monochrome", [] { kit::setVideoMethod(3); }},
        {"monochrome blanks in reverse", [] { kit::writeAt(5, 0, 0x70, std::string(38, ' ')); }},
        {"colour again", [] { kit::setVideoMethod(4); }},
    };
    for (const Step& step : steps) {
        step.change();
        e.update();
        expectSameScreen(e, step.name);
    }
}

// What an update costs in bytes: each change sends what it must and no more.
TEST(Renderer, SendsLeanUpdates) {
    std::setlocale(LC_CTYPE, "C.UTF-8");
    Emulated e;
    ASSERT_GE(e.master, 0);
    ASSERT_EQ(kit::startVideoOn(e.slave, e.slave, "xterm-256color"), kit::adapterVga);
    kit::hideCursor();
    mainScreen();
    // The first update carries the whole screen. Reading it here keeps its bytes out of the counts
    // for the cases below.
    const size_t full = e.update().size();
    EXPECT_LT(full, 3200u) << "blanks in the commonest colour come from the clear";
    struct Case {
        const char* name;
        std::function<void()> change;
        std::string contains;  // a sequence that must be used
        std::string absent;    // one that must not
        std::string last;      // what the update ends with
        size_t atMost;
    };
    // Each case starts from the screen and the colours that the last one left: the second sends no
    // "\x1b[44" because the first already set a blue background. Its limit of 37 + 8 + 10 is the
    // row, the 8 bytes of "\x1b[97;44m" and room for a cursor move. FILE4 becoming FILE9 sends
    // only the 9. In "8D8" the unchanged D between the two new cells is sent again, which is
    // shorter than a second move.
    const std::vector<Case> cases = {
        {"a colour change is one SGR", [] { kit::writeAt(1, 0, 0x1F, listRow(1, false)); },
         "\x1b[97;44m", "\x1b(B", "03:21:38", 37 + 8 + 10},
        {"the foreground alone changes alone", [] { kit::writeAt(2, 0, 0x1E, "x"); }, "\x1b[93m",
         "\x1b[44", "x", 14},
        {"a blank row end is an erase",
         [] { kit::writeScreenGlyphs(12, 40, 0x1F, std::string(40, ' ')); }, "\x1b[K", "   ",
         "\x1b[K", 16},
        {"a hidden cursor is not moved back",
         [] {
             kit::activateWindow(2);
             kit::writeAt(4, 0, 14, "FILE9");
         },
         "9", "FILE", "9", 20},
        {"cells close together share a move",
         [] {
             kit::writeAt(6, 5, 14, "8");
             kit::writeAt(6, 7, 14, "8");
         },
         "8D8", "", "8D8", 12},
    };
    for (const Case& c : cases) {
        c.change();
        const std::string out = e.update();
        // A short update counts for nothing if the screen is then wrong, so the cells are compared
        // as well.
        expectSameScreen(e, c.name);
        EXPECT_NE(out.find(c.contains), std::string::npos)
            << c.name << ": " << testing::PrintToString(out);
        // An empty string means that nothing is ruled out; find would report it at position 0 of
        // any output.
        if (!c.absent.empty()) {
            EXPECT_EQ(out.find(c.absent), std::string::npos)
                << c.name << ": " << testing::PrintToString(out);
        }
        EXPECT_TRUE(out.ends_with(c.last)) << c.name << ": " << testing::PrintToString(out);
        EXPECT_LE(out.size(), c.atMost) << c.name << ": " << testing::PrintToString(out);
    }
}

// A terminal whose terminfo asks for padding (vt100: cup=...H$<5>) gets no "$<5>" as text.
TEST(Renderer, PaddingDelaysAreNotSentAsText) {
    std::setlocale(LC_CTYPE, "C.UTF-8");
    Emulated e;
    ASSERT_GE(e.master, 0);
    // Any working adapter will do here, as expected and shown both choose between colours and
    // looks through mono().
    ASSERT_NE(kit::startVideoOn(e.slave, e.slave, "vt100"), kit::adapterNone);
    mainScreen();
    std::string out = e.update();
    // A lone cell far from the cursor, and then a visible cursor at 3,3, make the second update
    // move about, which is where vt100 asks for padding.
    kit::putCell(20, 70, 'z', 0x70);
    kit::showCursor();
    kit::setCursor(3, 3);
    out += e.update();
    EXPECT_EQ(out.find("$<"), std::string::npos) << testing::PrintToString(out);
    expectSameScreen(e, "vt100");
}

// A main-like screen at any size: two lists side by side, as the file windows are, and one
// as wide as the screen below them, as a list in the view area would be without its frame.
struct ListWindow {
    int handle = 0, height = 0, width = 0;
    int count = 500;
    int top = 0, bar = 0;
    int attr = 0x0E;

    // Rows differ from their first column to their last, so that a scroll one column off
    // shows.
    std::string entry(int n) const {
        std::string name = kit::formatText("%cILE%d.DAT", 'A' + n % 26, n);
        name.resize(static_cast<size_t>(std::max(12, width - 27)), ' ');
        std::string row = name + (n % 7 == 3 ? "\xfb" : " ") +
                          kit::formatText("%8d 12-%02d-26 %02d:%02d:%02d", n * 37, 1 + n % 12,
                                          n % 24, n % 60, (n * 7) % 60);
        row.resize(static_cast<size_t>(width), ' ');
        return row;
    }
    void draw() const {
        kit::activateWindow(handle);
        for (int r = 0; r < height; ++r) kit::writeAt(r, 0, r == bar ? 0x70 : attr, entry(top + r));
    }
    void down() {
        if (bar < height - 1)
            ++bar;
        else if (top + height < count)
            ++top;
        draw();
    }
    void up() {
        if (bar > 0)
            --bar;
        else if (top > 0)
            --top;
        draw();
    }
    void scrollBy(int n) {
        top = std::clamp(top + n, 0, count - height);
        draw();
    }
};

struct ListScreen {
    ListWindow left, right, wide;
};

ListWindow openList(int top, int leftCol, int bottom, int rightCol, int attr) {
    ListWindow w;
    w.attr = attr;
    w.handle = kit::openWindow(top, leftCol, bottom, rightCol, kit::boxNone, attr, attr);
    w.height = bottom - top + 1;
    w.width = rightCol - leftCol + 1;
    w.draw();
    return w;
}

ListScreen listScreen() {
    const int rows = kit::screenRows(), cols = kit::screenCols();
    kit::openWindow(0, 0, rows - 1, cols - 1, kit::boxNone, 0x71, 0x01);
    const int middle = cols / 2 - 1, listBottom = 3 + (rows - 9) / 2;
    kit::drawBox(0, 0, listBottom + 1, cols - 1, kit::boxDoubleHorizontal, 0x71);
    kit::drawVerticalLine(0, middle, listBottom + 2, kit::boxDoubleHorizontal, 0x71);
    kit::drawHorizontalLine(2, 0, cols, kit::boxDoubleHorizontal, 0x71);
    kit::textAttribute(0x4F);
    kit::gotoxy(rows - 1, 2);
    kit::cputs("Status: Enter command");
    ListScreen s;
    s.left = openList(3, 1, listBottom, middle - 1, 0x0E);
    s.right = openList(3, middle + 1, listBottom, cols - 2, 0x1E);
    s.wide = openList(listBottom + 2, 0, rows - 2, cols - 1, 0x3F);
    return s;
}

// Whatever the renderer makes of a list that moves (the terminal scrolling rows within left
// and right margins, whole rows in a region, or the cells written again), the terminal ends
// up showing the kit's screen: at 80x25 and 200x60, on a terminal that answers for margins
// and on one that does not.
TEST(Renderer, ScrolledListsShowExactlyTheKitsScreen) {
    std::setlocale(LC_CTYPE, "C.UTF-8");
    struct Size {
        int rows, cols;
    };
    // Bytes of a Down that scrolls the left list and of one that moves its bar, by size and
    // answer.
    std::map<std::pair<int, bool>, size_t> scrollCost, barCost;
    const auto cost = [&](int rows, bool answers) {
        return scrollCost[std::make_pair(rows, answers)];
    };
    for (const Size size : {Size{25, 80}, Size{60, 200}}) {
        for (const bool answers : {true, false}) {
            SCOPED_TRACE(kit::formatText("%dx%d, %s", size.cols, size.rows,
                                         answers ? "margins" : "no answer"));
            Emulated e(size.rows, size.cols, answers);
            ASSERT_GE(e.master, 0);
            ASSERT_EQ(kit::startVideoOn(e.slave, e.slave, "xterm-256color"), kit::adapterVga);
            ASSERT_EQ(kit::screenCols(), size.cols);
            kit::hideCursor();
            ListScreen s = listScreen();
            std::string all = e.update();
            expectSameScreen(e, "first screen");
            const auto step = [&](const char* name, const std::function<void()>& change) {
                change();
                const std::string out = e.update();
                all += out;
                expectSameScreen(e, name);
                return out.size();
            };
            size_t barMove = 0;
            for (int i = 0; i < s.left.height - 1; ++i)
                barMove = step("bar down", [&] { s.left.down(); });
            barCost[std::make_pair(size.rows, answers)] = barMove;
            scrollCost[std::make_pair(size.rows, answers)] =
                step("down scrolls", [&] { s.left.down(); });
            for (int i = 0; i < 5; ++i) step("down scrolls again", [&] { s.left.down(); });
            step("page down", [&] { s.left.scrollBy(s.left.height); });
            step("half a page down", [&] { s.left.scrollBy(s.left.height / 2); });
            for (int i = 0; i < s.left.height + 2; ++i) step("up", [&] { s.left.up(); });
            step("three down at once", [&] { s.right.scrollBy(3); });
            step("two up at once", [&] { s.right.scrollBy(-2); });
            step("both lists scroll", [&] {
                s.left.scrollBy(1);
                s.right.scrollBy(1);
            });
            step("a scroll and a status change", [&] {
                s.left.scrollBy(1);
                kit::writeScreenGlyphs(kit::screenRows() - 1, 10, 0x4E, "Copying");
            });
            for (const int by : {1, 2, -1, 4})
                step("the wide list scrolls", [&] { s.wide.scrollBy(by); });
            int box = 0;
            step("a box over the list, the list scrolls under it", [&] {
                box = kit::openWindow(5, 4, 9, 30, kit::boxSingle, 0x4F, 0x4F);
                kit::windowPuts("a pick list");
                kit::drawKeepingOrder([&] { s.left.scrollBy(1); });
            });
            step("box closed, list scrolls", [&] {
                kit::closeWindow(box);
                s.left.scrollBy(-1);
            });
            step("the last row scrolls into the status row's neighbour",
                 [&] { s.wide.scrollBy(-3); });
            kit::leaveProgramMode();
            std::string farewell;
            char buffer[4096];
            for (;;) {
                pollfd p{e.master, POLLIN, 0};
                if (poll(&p, 1, 50) <= 0) break;
                const ssize_t n = read(e.master, buffer, sizeof buffer);
                if (n <= 0) break;
                farewell.append(buffer, static_cast<size_t>(n));
            }
            if (answers) {
                EXPECT_NE(all.find("\x1b[?69h"), std::string::npos) << "margins were used";
                EXPECT_NE(farewell.find("\x1b[?69l"), std::string::npos)
                    << "the user's terminal gets its margins mode back";
            } else {
                EXPECT_EQ(all.find("\x1b[?69h"), std::string::npos)
                    << "no margins on a terminal that did not answer for them";
                // The wide list scrolls as whole rows in a region.
                EXPECT_NE(all.find(kit::formatText("\x1b[1;%dr", size.rows)), std::string::npos);
            }
        }
    }
    // With margins a scrolled half-width list costs little more than a moved bar (the margins
    // set and reset); without them its changed cells go out as before.
    for (const int rows : {25, 60}) {
        SCOPED_TRACE(rows);
        EXPECT_LE(cost(rows, true), barCost[std::make_pair(rows, true)] + 30);
    }
    EXPECT_LT(cost(60, true) * 2, cost(60, false));
}

}  // namespace
