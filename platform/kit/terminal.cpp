// The renderer and key reader on a real terminal. Capabilities come from ncursesw's terminfo;
// the renderer keeps what the terminal shows and sends only the cells that changed, with the
// terminal's attributes left as they are between updates (ncurses' own refresh resets them
// after every update, which costs some 30 bytes per change). Keys are read as raw bytes and
// decoded by InputDecoder, so that the Esc wait and the DOS key codes are ours.
#include <langinfo.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <clocale>
#include <csignal>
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

// PC colour order (black, blue, green, cyan, red, magenta, brown, grey) to ANSI order.
constexpr int ansiColour[8] = {0, 4, 2, 6, 1, 5, 3, 7};

// xterm sends Alt-letter as a Latin-1 letter in UTF-8 unless told to use an ESC prefix; the
// user's own setting is saved and put back. Other terminals ignore both.
constexpr const char* metaPrefix = "\x1b[?1036s\x1b[?1036h";
constexpr const char* metaRestore = "\x1b[?1036r";

enum Flags : unsigned { flagBold = 1, flagBlink = 2, flagReverse = 4, flagUnderline = 8 };

// How one PC attribute is shown: ANSI colours (-1 none) and flags.
struct Look {
    int fg = -1, bg = -1;
    unsigned flags = 0;
    bool invisible = false;
    bool operator==(const Look&) const = default;
};

class TerminalBackend final : public Backend {
  public:
    ~TerminalBackend() override { stop(); }

    bool open(int inFd, int outFd, const char* termName, int& adapter, int& mode) {
        in_ = inFd;
        out_ = outFd;
        if (!isatty(inFd) || !isatty(outFd)) return false;
        facts_ = probeTerminal(termName, outFd);
        if (!facts_.known) return false;
        int rows = 0, cols = 0;
        if (!terminalSize(outFd, rows, cols) || rows < screenRows || cols < screenCols)
            return false;
        if (tcgetattr(inFd, &saved_) != 0) return false;
        rows_ = rows;
        cols_ = cols;
        if (std::strcmp(std::setlocale(LC_CTYPE, nullptr), "C") == 0) std::setlocale(LC_CTYPE, "");
        utf8_ = std::strcmp(nl_langinfo(CODESET), "UTF-8") == 0;
        decoder_ = InputDecoder(!utf8_ && facts_.metaKey);
        for (const auto& [seq, key] : facts_.keys) decoder_.addSequence(seq, key);
        if (const char* wait = std::getenv("ESCDELAY")) {
            const int ms = std::atoi(wait);
            if (ms > 0 && ms < 2000) escWait_ = ms;
        }
        colours16_ = facts_.colourCount >= 16;
        shown_.assign(static_cast<size_t>(screenRows * screenCols), Cell{});

        struct sigaction sa {};
        sa.sa_handler = onResize;
        sigemptyset(&sa.sa_mask);
        sigaction(SIGWINCH, &sa, nullptr);

        enter();
        adapter = facts_.colourCount >= 8 ? adapterVga : adapterMda;
        mode = facts_.colourCount >= 8 ? 3 : 7;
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
            if (resizePending && inside_) present();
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
            if (n <= 0) std::exit(1);  // the terminal is gone: nobody can answer any more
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
        out_buffer_.clear();
        if (full_) {
            out_buffer_ += facts_.sgr0 + facts_.clear;
            termRow_ = termCol_ = facts_.clear.empty() ? -1 : 0;
            look_ = Look{};
            lookKnown_ = !facts_.sgr0.empty();
        }
        const std::vector<Cell>& cells = composedScreen();
        for (int r = 0; r < screenRows; ++r) {
            for (int c = 0; c < screenCols; ++c) {
                const size_t i = static_cast<size_t>(r * screenCols + c);
                Cell cell = cells[i];
                cell.attr = mapAttribute(cell.attr);
                if (!full_ && cell == shown_[i]) continue;
                if (r == screenRows - 1 && c == screenCols - 1 && !facts_.lastCellSafe &&
                    rows_ == screenRows && cols_ == screenCols)
                    continue;  // the terminal would scroll
                shown_[i] = cell;
                if (termRow_ != r || termCol_ != c) {
                    // A short gap of cells already right costs less than a cursor move.
                    const int gap = c - termCol_;
                    if (termRow_ == r && gap > 0 && gap <= 3 && sameLook(r, termCol_, c)) {
                        for (int g = termCol_; g < c; ++g)
                            glyph(shown_[static_cast<size_t>(r * screenCols + g)]);
                    } else {
                        out_buffer_ += fillCapability(facts_.cup, r, c);
                    }
                }
                setLook(lookOf(cell.attr));
                glyph(cell);
                termRow_ = r;
                termCol_ = c + 1;
                if (termCol_ >= screenCols) termRow_ = -1;  // the terminal may wrap
            }
        }
        full_ = false;
        const State& s = state();
        if (s.cursorVisible != cursorShown_) {
            out_buffer_ += s.cursorVisible ? facts_.cnorm : facts_.civis;
            cursorShown_ = s.cursorVisible;
        }
        if (s.cursorVisible && (termRow_ != s.cursorRow || termCol_ != s.cursorCol)) {
            out_buffer_ += fillCapability(facts_.cup, s.cursorRow, s.cursorCol);
            termRow_ = s.cursorRow;
            termCol_ = s.cursorCol;
        }
        writeAll(out_, out_buffer_);
    }

    void redraw() override {
        full_ = true;
        present();
    }

    void bell() override { writeAll(out_, facts_.bel.empty() ? "\a" : facts_.bel); }

    void sleep(int milliseconds) override {
        timespec t{milliseconds / 1000, (milliseconds % 1000) * 1000000L};
        while (nanosleep(&t, &t) != 0 && errno == EINTR) {
        }
    }

    void leave() override {
        if (!inside_ || stopped_) return;
        trackMouse(false);
        std::string out = facts_.sgr0 + facts_.cnorm + metaRestore;
        if (!facts_.rmcup.empty())
            out += facts_.rmcup;
        else
            out += fillCapability(facts_.cup, rows_ - 1, 0) + "\r\n";
        writeAll(out_, out);
        tcsetattr(in_, TCSADRAIN, &saved_);
        inside_ = false;
    }

    void enter() override {
        if (inside_ || stopped_) return;
        termios t = saved_;
        t.c_iflag &= ~static_cast<tcflag_t>(ICRNL | INLCR | IGNCR | IXON | ISTRIP | BRKINT);
        t.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO | ISIG | IEXTEN);
        t.c_cc[VMIN] = 1;
        t.c_cc[VTIME] = 0;
        tcsetattr(in_, TCSADRAIN, &t);
        inside_ = true;
        writeAll(out_, facts_.smcup + metaPrefix);
        cursorShown_ = !state().cursorVisible;
        lookKnown_ = false;
        int rows = 0, cols = 0;
        if (terminalSize(out_, rows, cols)) {
            rows_ = rows;
            cols_ = cols;
            small_ = rows < screenRows || cols < screenCols;
        }
        redraw();
    }

    void writeStraight(std::string_view text) override { writeAll(out_, text); }

    void stop() override {
        if (stopped_) return;
        leave();
        stopped_ = true;
    }

    bool unicode() const override { return utf8_; }
    bool mouse() const override { return facts_.mouse; }

    void trackMouse(bool on) override {
        if (!facts_.mouse || !inside_ || on == tracking_) return;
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
        rows_ = rows;
        cols_ = cols;
        small_ = rows < screenRows || cols < screenCols;
        if (small_) {
            writeAll(out_, facts_.sgr0 + facts_.clear + "Please make the terminal at least 80x25.");
            lookKnown_ = false;
        }
        full_ = true;
    }

    Look lookOf(uint8_t attr) const {
        Look l;
        if (facts_.colourCount < 8 || state().monoMapping) {
            const uint8_t m = facts_.colourCount < 8 ? monochromeAttribute(attr) : attr;
            switch (m & 0x7F) {
                case 0x00:
                    l.invisible = true;
                    break;
                case 0x70:
                    l.flags = flagReverse;
                    break;
                case 0x01:
                    l.flags = flagUnderline;
                    break;
                case 0x09:
                    l.flags = flagUnderline | flagBold;
                    break;
                case 0x0F:
                    l.flags = flagBold;
                    break;
                default:
                    break;
            }
            if (m & 0x80) l.flags |= flagBlink;
            return l;
        }
        const int fg = attr & 0x0F, bg = (attr >> 4) & 7;
        l.bg = ansiColour[bg];
        if (colours16_) {
            l.fg = ansiColour[fg & 7] + ((fg & 8) ? 8 : 0);
        } else {
            l.fg = ansiColour[fg & 7];
            if (fg & 8) l.flags |= flagBold;
        }
        if (attr & 0x80) l.flags |= flagBlink;
        return l;
    }

    bool sameLook(int row, int from, int to) const {
        for (int c = from; c < to; ++c)
            if (!(lookOf(shown_[static_cast<size_t>(row * screenCols + c)].attr) == look_))
                return false;
        return lookKnown_;
    }

    void setLook(const Look& want) {
        if (lookKnown_ && want == look_) return;
        const bool dropFlags =
            !lookKnown_ || (look_.flags & ~want.flags) != 0 || (look_.fg >= 0 && want.fg < 0);
        if (dropFlags) {
            out_buffer_ += facts_.sgr0;
            look_ = Look{};
        }
        if ((want.flags & flagBold) && !(look_.flags & flagBold)) out_buffer_ += facts_.bold;
        if ((want.flags & flagBlink) && !(look_.flags & flagBlink)) out_buffer_ += facts_.blink;
        if ((want.flags & flagReverse) && !(look_.flags & flagReverse)) out_buffer_ += facts_.rev;
        if ((want.flags & flagUnderline) && !(look_.flags & flagUnderline))
            out_buffer_ += facts_.smul;
        if (want.fg >= 0 && want.fg != look_.fg)
            out_buffer_ += fillCapability(facts_.setaf, want.fg);
        if (want.bg >= 0 && want.bg != look_.bg)
            out_buffer_ += fillCapability(facts_.setab, want.bg);
        look_ = want;
        lookKnown_ = true;
    }

    void glyph(const Cell& cell) {
        if (lookOf(cell.attr).invisible) {
            out_buffer_ += ' ';
        } else if (utf8_) {
            out_buffer_ += cellToUtf8(cell);
        } else {
            out_buffer_ += cell.uni != 0 ? '?' : asciiLookalike(cell.ch);
        }
    }

    int in_ = -1, out_ = -1;
    TerminalFacts facts_;
    termios saved_{};
    int rows_ = 0, cols_ = 0;
    bool utf8_ = false, colours16_ = false;
    bool inside_ = false, stopped_ = false, small_ = false, full_ = true;
    bool tracking_ = false;
    bool cursorShown_ = true;
    int escWait_ = 50;
    InputDecoder decoder_;
    std::deque<InputEvent> events_;
    std::vector<Cell> shown_;
    std::string out_buffer_;
    int termRow_ = -1, termCol_ = -1;
    Look look_;
    bool lookKnown_ = false;
};

}  // namespace

std::unique_ptr<Backend> makeTerminalBackend(int inFd, int outFd, const char* termName,
                                             int& adapter, int& mode) {
    auto backend = std::make_unique<TerminalBackend>();
    if (!backend->open(inFd, outFd, termName, adapter, mode)) return nullptr;
    return backend;
}

}  // namespace kit::detail
