// The renderer and key reader on a real terminal, through ncursesw. ncurses keeps the
// terminal's picture and sends only what changed; keys are read as raw bytes and decoded by
// InputDecoder, so that the Esc wait and the DOS key codes are ours.
#define NCURSES_NOMACROS 1
#define NCURSES_WIDECHAR 1
#include <ncursesw/curses.h>

#include <fcntl.h>
#include <langinfo.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <clocale>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>

#include "platform/kit/terminal.h"
#include "platform/kit/terminfo_probe.h"
#include "platform/kit/video.h"

namespace kit::detail {

namespace {

volatile sig_atomic_t resizePending = 0;

void onResize(int) {
    resizePending = 1;
}

bool terminalSize(int fd, int& rows, int& cols) {
    winsize ws{};
    if (ioctl(fd, TIOCGWINSZ, &ws) != 0 || ws.ws_row == 0 || ws.ws_col == 0) return false;
    rows = ws.ws_row;
    cols = ws.ws_col;
    return true;
}

void writeAll(int fd, std::string_view text) {
    size_t done = 0;
    while (done < text.size()) {
        const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return;
        done += static_cast<size_t>(n);
    }
}

// PC colour order (black, blue, green, cyan, red, magenta, brown, grey) to curses order.
constexpr short cursesColour[8] = {COLOR_BLACK, COLOR_BLUE,    COLOR_GREEN,  COLOR_CYAN,
                                   COLOR_RED,   COLOR_MAGENTA, COLOR_YELLOW, COLOR_WHITE};

class TerminalBackend final : public Backend {
  public:
    ~TerminalBackend() override { stop(); }

    bool open(int inFd, int outFd, const char* termName, int& adapter, int& mode) {
        in_ = inFd;
        out_ = outFd;
        if (!isatty(inFd) || !isatty(outFd)) return false;
        const TerminalFacts facts = probeTerminal(termName, outFd);
        if (!facts.known) return false;
        int rows = 0, cols = 0;
        if (!terminalSize(outFd, rows, cols) || rows < screenRows || cols < screenCols)
            return false;
        if (std::strcmp(std::setlocale(LC_CTYPE, nullptr), "C") == 0) std::setlocale(LC_CTYPE, "");
        utf8_ = std::strcmp(nl_langinfo(CODESET), "UTF-8") == 0;
        decoder_ = InputDecoder(!utf8_ && facts.metaKey);
        for (const auto& [seq, key] : facts.keys) decoder_.addSequence(seq, key);
        mouse_ = facts.mouse;
        if (const char* wait = std::getenv("ESCDELAY")) {
            const int ms = std::atoi(wait);
            if (ms > 0 && ms < 2000) escWait_ = ms;
        }

        outFile_ = fdopen(dup(outFd), "w");
        inFile_ = fdopen(dup(inFd), "r");
        if (outFile_ == nullptr || inFile_ == nullptr) return false;
        screen_ = newterm(termName, outFile_, inFile_);
        if (screen_ == nullptr) return false;
        set_term(screen_);
        raw();
        noecho();
        nonl();
        colour_ = facts.colours && has_colors();
        if (colour_) {
            start_color();
            assume_default_colors(COLOR_WHITE, COLOR_BLACK);  // pair 0 is PC grey on black
            colours16_ = COLORS >= 16 && COLOR_PAIRS >= 128;
        }
        win_ = newwin(screenRows, screenCols, 0, 0);
        if (win_ == nullptr) return false;
        scrollok(win_, FALSE);
        shown_.assign(static_cast<size_t>(screenRows * screenCols), Cell{});
        inside_ = true;
        full_ = true;

        struct sigaction sa {};
        sa.sa_handler = onResize;
        sigemptyset(&sa.sa_mask);
        sigaction(SIGWINCH, &sa, nullptr);

        adapter = colour_ ? adapterVga : adapterMda;
        mode = colour_ ? 3 : 7;
        return true;
    }

    bool nextEvent(InputEvent& event, bool wait) override {
        RawInput raw(in_, !inside_);
        for (;;) {
            if (!events_.empty()) {
                event = events_.front();
                events_.pop_front();
                return true;
            }
            if (resizePending) {
                resize();
                if (inside_) present();
            }
            const int timeout = decoder_.waiting() ? escWait_ : (wait ? -1 : 0);
            pollfd p{in_, POLLIN, 0};
            const int r = poll(&p, 1, timeout);
            if (r < 0) {
                if (errno == EINTR) continue;
                return false;
            }
            if (r == 0) {
                if (!decoder_.waiting()) return false;
                decoder_.timeout();
                take();
                continue;
            }
            char buffer[512];
            const ssize_t n = ::read(in_, buffer, sizeof buffer);
            if (n < 0 && (errno == EINTR || errno == EAGAIN)) continue;
            if (n <= 0) {
                // The terminal is gone: nobody can answer any more.
                std::exit(1);
            }
            decoder_.feed(std::string_view(buffer, static_cast<size_t>(n)));
            take();
        }
    }

    void discardInput() override {
        events_.clear();
        decoder_.reset();
        tcflush(in_, TCIFLUSH);
    }

    void present() override {
        if (!inside_ || stopped_) return;
        if (resizePending) resize();
        if (small_) return;
        const std::vector<Cell>& cells = composedScreen();
        for (int r = 0; r < screenRows; ++r) {
            for (int c = 0; c < screenCols; ++c) {
                const size_t i = static_cast<size_t>(r * screenCols + c);
                Cell shown = cells[i];
                shown.attr = mapAttribute(shown.attr);
                if (!full_ && shown == shown_[i]) continue;
                shown_[i] = shown;
                drawCell(r, c, shown);
            }
        }
        full_ = false;
        const State& s = state();
        if (s.cursorVisible != cursorShown_) {
            curs_set(s.cursorVisible ? 1 : 0);
            cursorShown_ = s.cursorVisible;
        }
        wmove(win_, s.cursorRow, s.cursorCol);
        wnoutrefresh(win_);
        doupdate();
    }

    void redraw() override {
        if (!inside_) return;
        clearok(curscr, TRUE);
        full_ = true;
        present();
    }

    void bell() override {
        if (inside_)
            beep();
        else
            writeAll(out_, "\a");
    }

    void sleep(int milliseconds) override {
        timespec t{milliseconds / 1000, (milliseconds % 1000) * 1000000L};
        while (nanosleep(&t, &t) != 0 && errno == EINTR) {
        }
    }

    void leave() override {
        if (!inside_ || stopped_) return;
        trackMouse(false);
        endwin();
        inside_ = false;
    }

    void enter() override {
        if (inside_ || stopped_) return;
        inside_ = true;
        cursorShown_ = !state().cursorVisible;
        redraw();
    }

    void writeStraight(std::string_view text) override { writeAll(out_, text); }

    void stop() override {
        if (stopped_) return;
        leave();
        stopped_ = true;
        if (win_ != nullptr) delwin(win_);
        win_ = nullptr;
        if (screen_ != nullptr) delscreen(screen_);
        screen_ = nullptr;
        if (outFile_ != nullptr) std::fclose(outFile_);
        if (inFile_ != nullptr) std::fclose(inFile_);
        outFile_ = inFile_ = nullptr;
    }

    bool unicode() const override { return utf8_; }
    bool mouse() const override { return mouse_; }

    void trackMouse(bool on) override {
        if (!mouse_ || !inside_ || on == tracking_) return;
        tracking_ = on;
        writeAll(out_, on ? "\x1b[?1000h\x1b[?1006h" : "\x1b[?1006l\x1b[?1000l");
    }

  private:
    // Outside program mode the terminal is in the user's mode: a key is read raw all the same.
    struct RawInput {
        int fd;
        bool active = false;
        termios saved{};
        RawInput(int f, bool need) : fd(f) {
            if (!need || tcgetattr(fd, &saved) != 0) return;
            termios t = saved;
            t.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO | ISIG | IEXTEN);
            t.c_iflag &= ~static_cast<tcflag_t>(ICRNL | IXON);
            t.c_cc[VMIN] = 1;
            t.c_cc[VTIME] = 0;
            active = tcsetattr(fd, TCSANOW, &t) == 0;
        }
        ~RawInput() {
            if (active) tcsetattr(fd, TCSANOW, &saved);
        }
    };

    void take() {
        for (const InputEvent& e : decoder_.take()) events_.push_back(e);
    }

    void resize() {
        resizePending = 0;
        int rows = 0, cols = 0;
        if (!terminalSize(out_, rows, cols)) return;
        resize_term(rows, cols);
        small_ = rows < screenRows || cols < screenCols;
        if (!inside_) return;
        if (small_) {
            werase(stdscr);
            mvwaddstr(stdscr, 0, 0, "Please make the terminal at least 80x25.");
            wrefresh(stdscr);
            return;
        }
        if (win_ != nullptr) delwin(win_);
        win_ = newwin(screenRows, screenCols, 0, 0);
        werase(stdscr);
        wnoutrefresh(stdscr);
        clearok(curscr, TRUE);
        full_ = true;
    }

    short pairFor(int fg, int bg) {
        short n = colours16_ ? static_cast<short>(bg * 16 + fg) : static_cast<short>(bg * 8 + fg);
        if (n == 7) return 0;  // grey on black is the default pair
        if (n == 0) n = 7;     // black on black takes the place it left
        if (n >= static_cast<short>(pairReady_.size()))
            pairReady_.resize(static_cast<size_t>(n) + 1);
        if (!pairReady_[static_cast<size_t>(n)]) {
            const short f = static_cast<short>(cursesColour[fg & 7] + ((fg & 8) ? 8 : 0));
            init_pair(n, f, cursesColour[bg & 7]);
            pairReady_[static_cast<size_t>(n)] = true;
        }
        return n;
    }

    void drawCell(int r, int c, const Cell& cell) {
        attr_t a = A_NORMAL;
        short pair = 0;
        bool blank = false;
        const uint8_t attr = cell.attr;
        if (!colour_ || state().monoMapping) {
            const uint8_t m = colour_ ? attr : monochromeAttribute(attr);
            switch (m & 0x7F) {
                case 0x00:
                    blank = true;
                    break;
                case 0x70:
                    a = A_REVERSE;
                    break;
                case 0x01:
                    a = A_UNDERLINE;
                    break;
                case 0x09:
                    a = A_UNDERLINE | A_BOLD;
                    break;
                case 0x0F:
                    a = A_BOLD;
                    break;
                default:
                    break;
            }
            if (m & 0x80) a |= A_BLINK;
        } else {
            const int fg = attr & 0x0F, bg = (attr >> 4) & 7;
            if (colours16_) {
                pair = pairFor(fg, bg);
            } else {
                pair = pairFor(fg & 7, bg);
                if (fg & 8) a |= A_BOLD;
            }
            if (attr & 0x80) a |= A_BLINK;
        }
        if (utf8_) {
            wchar_t text[2] = {
                blank ? L' '
                      : static_cast<wchar_t>(cell.uni != 0 ? cell.uni : cp437ToUnicode(cell.ch)),
                0};
            cchar_t cc;
            setcchar(&cc, text, a, pair, nullptr);
            mvwadd_wch(win_, r, c, &cc);
        } else {
            const char ch = blank ? ' ' : (cell.uni != 0 ? '?' : asciiLookalike(cell.ch));
            mvwaddch(win_, r, c,
                     static_cast<chtype>(static_cast<unsigned char>(ch)) | a |
                         static_cast<chtype>(COLOR_PAIR(pair)));
        }
    }

    int in_ = -1, out_ = -1;
    FILE* outFile_ = nullptr;
    FILE* inFile_ = nullptr;
    SCREEN* screen_ = nullptr;
    WINDOW* win_ = nullptr;
    bool utf8_ = false, colour_ = false, colours16_ = false;
    bool inside_ = false, stopped_ = false, small_ = false, full_ = true;
    bool mouse_ = false, tracking_ = false;
    bool cursorShown_ = true;
    int escWait_ = 50;
    InputDecoder decoder_;
    std::deque<InputEvent> events_;
    std::vector<Cell> shown_;
    std::vector<bool> pairReady_;
};

}  // namespace

std::unique_ptr<Backend> makeTerminalBackend(int inFd, int outFd, const char* termName,
                                             int& adapter, int& mode) {
    auto backend = std::make_unique<TerminalBackend>();
    if (!backend->open(inFd, outFd, termName, adapter, mode)) return nullptr;
    return backend;
}

}  // namespace kit::detail
