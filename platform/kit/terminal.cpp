// The renderer and key reader on a real terminal. Capabilities come from ncursesw's terminfo;
// the renderer keeps what the terminal shows and sends only the cells that changed, with the
// terminal's attributes left as they are between updates (ncurses' own refresh resets them
// after every update, which costs some 30 bytes per change). Where rows of a window moved
// (a list scrolled), it also weighs letting the terminal scroll them, and sends whichever
// comes out shorter. Keys are read as raw bytes and decoded by InputDecoder, so that the Esc
// wait and the DOS key codes are ours.
#include <fcntl.h>
#include <langinfo.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <clocale>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <optional>

#include "platform/kit/cursor_motion.h"
#include "platform/kit/terminal.h"
#include "platform/kit/terminfo_probe.h"
#include "platform/kit/video.h"

namespace kit::detail {

namespace {

volatile sig_atomic_t resizePending = 0;
// Job control: a stop asked for (Ctrl-Z, kill -TSTP) and a continue seen. Both are acted on
// where keys are read, between updates, so that no sequence is cut in the middle.
volatile sig_atomic_t stopPending = 0;
volatile sig_atomic_t continuePending = 0;

// The signal handlers wake a waiting key read through this pipe: a signal that comes between
// the read's look at the flags and its wait would otherwise wait for the next key.
int wakeRead = -1, wakeWrite = -1;

void wake() {
    if (wakeWrite < 0) return;
    const int saved = errno;
    const ssize_t n = ::write(wakeWrite, "!", 1);
    (void)n;  // a full pipe wakes the read all the same
    errno = saved;
}

void onResize(int) {
    resizePending = 1;
    wake();
}

void onStop(int) {
    stopPending = 1;
    wake();
}

void onContinue(int) {
    continuePending = 1;
    wake();
}

void handle(int signalNumber, void (*handler)(int)) {
    struct sigaction sa {};
    sa.sa_handler = handler;
    sigemptyset(&sa.sa_mask);
    sigaction(signalNumber, &sa, nullptr);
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

// SGR sequences in a row become one: ESC [ 93 m ESC [ 40 m is ESC [ 93 ; 40 m.
bool plainSgr(const std::string& s) {
    if (s.size() < 4 || s.compare(0, 2, "\x1b[") != 0 || s.back() != 'm') return false;
    for (size_t i = 2; i + 1 < s.size(); ++i)
        if (!((s[i] >= '0' && s[i] <= '9') || s[i] == ';')) return false;
    return true;
}

std::string joinedSgr(const std::vector<std::string>& parts) {
    std::string out;
    bool open = false;  // `out` ends in a plain SGR whose 'm' was taken off
    for (const std::string& p : parts) {
        if (plainSgr(p)) {
            out += open ? ";" + p.substr(2, p.size() - 3) : p.substr(0, p.size() - 1);
            open = true;
            continue;
        }
        if (open) out += 'm';
        open = false;
        out += p;
    }
    if (open) out += 'm';
    return out;
}

enum Flags : unsigned { flagBold = 1, flagBlink = 2, flagReverse = 4, flagUnderline = 8 };

// How one PC attribute is shown: ANSI colours (-1 none) and flags.
struct Look {
    int fg = -1, bg = -1;
    unsigned flags = 0;
    bool invisible = false;
    bool operator==(const Look&) const = default;
};

// Rows top..bottom, columns left..right moved `by` rows: up when positive, down when negative.
struct Scroll {
    int top = 0, bottom = 0, left = 0, right = 0, by = 0;
};

// Left and right margins (DECLRMM, mode 69): asked for with DECRQM, since many terminals whose
// terminfo names them (VTE, tmux, screen) lack them.
constexpr int marginMode = 69;
constexpr const char* askMargins = "\x1b[?69$p";

class TerminalBackend final : public Backend {
  public:
    ~TerminalBackend() override { stop(); }

    bool open(int inFd, int outFd, const char* termName, int& adapter, int& mode,
              std::string& why) {
        in_ = inFd;
        out_ = outFd;
        if (!isatty(inFd) || !isatty(outFd)) {
            why = "standard input and output must be a terminal";
            return false;
        }
        facts_ = probeTerminal(termName, outFd);
        const std::string type = termName != nullptr ? termName : "";
        if (!facts_.known) {
            if (type.empty())
                why = "TERM is not set";
            else if (!facts_.found)
                why = "TERM=" + type + " is not a terminal type known here";
            else
                why = "TERM=" + type + " has no cursor addressing";
            return false;
        }
        int rows = 0, cols = 0;
        if (!terminalSize(outFd, rows, cols)) {
            why = "the terminal does not tell its size";
            return false;
        }
        if (rows < minimumRows || cols < minimumCols) {
            why = "needs a terminal of at least " + std::to_string(minimumCols) + "x" +
                  std::to_string(minimumRows) + "; this one is " + std::to_string(cols) + "x" +
                  std::to_string(rows);
            return false;
        }
        if (tcgetattr(inFd, &saved_) != 0) {
            why = "the terminal's settings cannot be read";
            return false;
        }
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
        setScreenSize(rows, cols);
        shown_.assign(static_cast<size_t>(screenRows() * screenCols()), unknownCell);
        motion_ = facts_.motion;
        // The line discipline turns LF into CR LF, or CR into LF: those are no cursor moves.
        const bool post = (saved_.c_oflag & OPOST) != 0;
        if (post && (saved_.c_oflag & ONLCR) && motion_.cud1 == "\n") {
            motion_.cud1.clear();
            motion_.nel = "\n";  // sent as CR LF: the start of the next row
        }
        if (post && (saved_.c_oflag & (OCRNL | ONLRET))) motion_.cr.clear();
        if (post && (saved_.c_oflag & ONLRET)) motion_.cud1.clear();

        if (wakeRead < 0) {
            int fds[2];
            if (pipe2(fds, O_NONBLOCK | O_CLOEXEC) == 0) {
                wakeRead = fds[0];
                wakeWrite = fds[1];
            }
        }
        handle(SIGWINCH, onResize);
        handle(SIGCONT, onContinue);

        enter();
        adapter = facts_.colourCount >= 8 ? adapterVga : adapterMda;
        mode = facts_.colourCount >= 8 ? 3 : 7;
        return true;
    }

    bool nextEvent(InputEvent& event, bool wait) override {
        RawInput raw(in_, !inside_);
        for (;;) {
            if (stopPending) suspend();
            if (continuePending) resume();
            if (!events_.empty()) {
                event = events_.front();
                events_.pop_front();
                return true;
            }
            if (hangupPending()) terminalLost();
            if (resizePending && inside_) present();
            const int timeout = decoder_.waiting() ? escWait_ : (wait ? -1 : 0);
            pollfd p[2] = {{in_, POLLIN, 0}, {wakeRead, POLLIN, 0}};
            const int r = poll(p, wakeRead >= 0 ? 2 : 1, timeout);
            if (r < 0) {
                if (errno == EINTR && hangupPending()) terminalLost();
                if (errno == EINTR) continue;
                return false;
            }
            if (wakeRead >= 0 && (p[1].revents & POLLIN) != 0) {
                char drained[64];
                while (::read(wakeRead, drained, sizeof drained) > 0) {
                }
                if ((p[0].revents & (POLLIN | POLLHUP | POLLERR)) == 0) continue;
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
            if (n <= 0) terminalLost();  // the terminal is gone: nobody can answer any more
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
        // The same attribute looks different with monochrome mapping: all of it goes again.
        if (state().monoMapping != shownMono_) full_ = true;
        if (shownMono_ != state().monoMapping || !looksMade_) {
            shownMono_ = state().monoMapping;
            makeLooks();
            looksMade_ = true;
        }
        const std::vector<Cell>& composed = composedScreen();
        want_.resize(composed.size());
        size_t changed = 0;
        for (size_t i = 0; i < composed.size(); ++i) {
            want_[i] = composed[i];
            want_[i].attr = mapAttribute(composed[i].attr);
            if (!shows(want_[i], shown_[i])) ++changed;
        }
        // Most of the screen new (a box over everything, a screen restored): clearing in the
        // commonest background and writing the rest costs less than the changed cells.
        if (changed * 5 > want_.size() * 3) full_ = true;
        const bool cleared = full_;
        if (cleared) clearScreen();
        full_ = false;
        if (cleared)
            sendCells(false);
        else
            drawCheapest();
        const State& s = state();
        if (s.cursorVisible != cursorShown_) {
            out_buffer_ += s.cursorVisible ? facts_.cnorm : facts_.civis;
            cursorShown_ = s.cursorVisible;
        }
        // A hidden cursor stays wherever the last cell left it.
        if (s.cursorVisible) moveTo(s.cursorRow, s.cursorCol);
        writeAll(out_, out_buffer_);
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
        if (marginsOn_ && !marginsUsers_) {
            out += "\x1b[?69l";
            marginsOn_ = false;
        }
        if (!facts_.rmcup.empty())
            out += facts_.rmcup;
        else
            out += facts_.cup.filled(rows_ - 1, 0) + "\r\n";
        writeAll(out_, out);
        tcsetattr(in_, TCSADRAIN, &saved_);
        inside_ = false;
        // Out of program mode (a child runs, or the program ends) a stop is the default one,
        // so that a child and the program stop together.
        handle(SIGTSTP, SIG_DFL);
    }

    void enter() override {
        if (inside_ || stopped_) return;
        termios t = saved_;
        t.c_iflag &= ~static_cast<tcflag_t>(ICRNL | INLCR | IGNCR | IXON | ISTRIP | BRKINT);
        t.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO | IEXTEN);
        // Ctrl-C and Ctrl-\ are keys of the program; the terminal's suspend key (Ctrl-Z)
        // still stops it, as in any full-screen program.
        t.c_lflag |= ISIG;
        t.c_cc[VINTR] = _POSIX_VDISABLE;
        t.c_cc[VQUIT] = _POSIX_VDISABLE;
        t.c_cc[VMIN] = 1;
        t.c_cc[VTIME] = 0;
        stopPending = 0;
        handle(SIGTSTP, onStop);
        tcsetattr(in_, TCSADRAIN, &t);
        inside_ = true;
        std::string start = facts_.smcup + metaPrefix;
        if (facts_.namesMargins && !marginsAsked_) {
            // The answer comes in with the keys, whenever the terminal sends it; until then
            // nothing is scrolled within margins.
            start += askMargins;
            marginsAsked_ = true;
        }
        writeAll(out_, start);
        cursorShown_ = !state().cursorVisible;
        lookKnown_ = false;
        int rows = 0, cols = 0;
        if (terminalSize(out_, rows, cols)) {
            rows_ = rows;
            cols_ = cols;
            small_ = rows < minimumRows || cols < minimumCols;
            if (small_)
                showTooSmall();
            else
                followSize();
        }
        full_ = true;  // the whole screen again
        present();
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
        for (const InputEvent& e : decoder_.take()) {
            if (e.reportedMode == 0)
                events_.push_back(e);
            else
                noteMode(e.reportedMode, e.modeState);
        }
    }

    // The terminal's answer about left and right margins: 1 set, 2 reset, 3 always set.
    void noteMode(int mode, int modeState) {
        if (mode != marginMode) return;
        margins_ = modeState >= 1 && modeState <= 3;
        if (modeState == 1 || modeState == 3) marginsOn_ = marginsUsers_ = true;
    }

    // Stop: the user's screen and terminal settings back, then stopped for real. On continuing
    // the terminal is taken back and the whole screen drawn again.
    void suspend() {
        stopPending = 0;
        if (!inside_ || stopped_) return;
        leave();
        raise(SIGTSTP);
        continuePending = 0;
        enter();
    }

    // Continued after a stop the program did not see (SIGSTOP): the shell may have changed the
    // terminal's settings and written over the screen.
    void resume() {
        continuePending = 0;
        if (!inside_ || stopped_) return;
        inside_ = false;
        enter();
    }

    void resize() {
        resizePending = 0;
        int rows = 0, cols = 0;
        if (!terminalSize(out_, rows, cols)) return;
        rows_ = rows;
        cols_ = cols;
        small_ = rows < minimumRows || cols < minimumCols;
        if (small_)
            showTooSmall();
        else
            followSize();
        full_ = true;
    }

    // One line on a cleared terminal; the screen stays as it was until the terminal grows.
    void showTooSmall() {
        writeAll(out_, facts_.sgr0 + facts_.clear + "The terminal is too small: make it at least " +
                           std::to_string(minimumCols) + "x" + std::to_string(minimumRows) + ".");
        lookKnown_ = false;
        termRow_ = termCol_ = -1;
    }

    // The cell buffer takes the terminal's size; the program lays itself out again.
    void followSize() {
        if (rows_ == screenRows() && cols_ == screenCols()) return;
        setScreenSize(rows_, cols_);
        shown_.assign(static_cast<size_t>(screenRows() * screenCols()), unknownCell);
        full_ = true;
    }

    // What the terminal shows and what has been written to get there, so that two ways of
    // sending one update can be tried and the shorter one kept.
    struct Drawn {
        std::vector<Cell> shown;
        int row = -1, col = -1;
        Look look;
        bool lookKnown = false, marginsOn = false;
        std::string out;
    };

    Drawn drawn() const {
        return {shown_, termRow_, termCol_, look_, lookKnown_, marginsOn_, out_buffer_};
    }

    void takeDrawn(Drawn d) {
        shown_ = std::move(d.shown);
        termRow_ = d.row;
        termCol_ = d.col;
        look_ = d.look;
        lookKnown_ = d.lookKnown;
        marginsOn_ = d.marginsOn;
        out_buffer_ = std::move(d.out);
    }

    // In a small update cells already in the terminal's current colours go first, so that
    // a bar moving over a list changes colours once rather than twice. Larger ones go from
    // top to bottom, as the eye (and a slow line) expects a screen to be drawn.
    void sendChanges() {
        size_t changed = 0;
        for (size_t i = 0; i < want_.size(); ++i)
            if (!shows(want_[i], shown_[i])) ++changed;
        if (lookKnown_ && changed <= 2 * static_cast<size_t>(screenCols())) sendCells(true);
        sendCells(false);
    }

    // The changed cells as they are, or after the terminal scrolled rows of a window that
    // moved, whichever costs fewer bytes.
    void drawCheapest() {
        const std::vector<Scroll> scrolls = scrollCandidates();
        if (scrolls.empty()) {
            sendChanges();
            return;
        }
        const Drawn before = drawn();
        sendChanges();
        Drawn best = drawn();
        for (const Scroll& scroll : scrolls) {
            takeDrawn(before);
            if (!scrollRows(scroll)) continue;
            sendChanges();
            if (out_buffer_.size() < best.out.size()) best = drawn();
        }
        takeDrawn(std::move(best));
    }

    bool canScroll() const {
        if (rows_ != screenRows() || cols_ != screenCols()) return false;
        if (margins_) return true;
        return !facts_.csr.empty() && (!facts_.indn.empty() || !facts_.ind.empty()) &&
               (!facts_.rin.empty() || !facts_.ri.empty());
    }

    // A cell for comparing rows: blanks by their look, as `shows` compares them.
    uint64_t cellKey(const Cell& c) const {
        if (blank(c)) {
            const Look l = lookOf(c.attr);
            return 0x8000000000000000ull | (static_cast<uint64_t>(l.fg + 1) << 20) |
                   (static_cast<uint64_t>(l.bg + 1) << 10) | (l.flags << 1) |
                   (l.invisible ? 1u : 0u);
        }
        return (static_cast<uint64_t>(c.uni) << 16) | (static_cast<uint64_t>(c.attr) << 8) | c.ch;
    }

    uint64_t rowKey(const std::vector<Cell>& cells, int row, int left, int right) const {
        uint64_t h = 1469598103934665603ull;
        const size_t first = static_cast<size_t>(row * screenCols());
        for (int c = left; c <= right; ++c) {
            h ^= cellKey(cells[first + static_cast<size_t>(c)]);
            h *= 1099511628211ull;
        }
        return h;
    }

    // Each window's inside whose rows moved: the shift most changed rows agree on, over the
    // longest run of rows it gives right.
    std::vector<Scroll> scrollCandidates() const {
        std::vector<Scroll> out;
        if (!canScroll()) return out;
        std::vector<Rect> areas;
        for (const Window& w : state().windows) {
            if (w.hidden) continue;
            const int i = w.inset();
            const Rect r{w.rect.top + i, w.rect.left + i, w.rect.bottom - i, w.rect.right - i};
            if (r.bottom - r.top < 2 || r.right < r.left) continue;
            const bool seen = std::any_of(areas.begin(), areas.end(), [&](const Rect& a) {
                return a.top == r.top && a.left == r.left && a.bottom == r.bottom &&
                       a.right == r.right;
            });
            if (seen) continue;
            areas.push_back(r);
            if (const std::optional<Scroll> s = movedRows(r)) out.push_back(*s);
        }
        return out;
    }

    std::optional<Scroll> movedRows(const Rect& r) const {
        const int height = r.bottom - r.top + 1;
        // Most updates change a row or two: those are told apart without keys.
        int differing = 0;
        for (int y = r.top; y <= r.bottom && differing < 3; ++y) {
            const auto first = static_cast<std::ptrdiff_t>(y * screenCols());
            if (!std::equal(want_.begin() + first + r.left, want_.begin() + first + r.right + 1,
                            shown_.begin() + first + r.left))
                ++differing;
        }
        if (differing < 3) return std::nullopt;
        std::vector<uint64_t> want(static_cast<size_t>(height)), shown(want.size());
        std::vector<bool> changed(want.size());
        int changedRows = 0;
        for (int y = 0; y < height; ++y) {
            want[static_cast<size_t>(y)] = rowKey(want_, r.top + y, r.left, r.right);
            shown[static_cast<size_t>(y)] = rowKey(shown_, r.top + y, r.left, r.right);
            changed[static_cast<size_t>(y)] =
                want[static_cast<size_t>(y)] != shown[static_cast<size_t>(y)];
            if (changed[static_cast<size_t>(y)]) ++changedRows;
        }
        if (changedRows < 3) return std::nullopt;
        auto fits = [&](int y, int by) {
            const int from = y + by;
            return from >= 0 && from < height &&
                   want[static_cast<size_t>(y)] == shown[static_cast<size_t>(from)];
        };
        int bestBy = 0, bestCount = 1;
        for (int k = 1; k < height; ++k)
            for (const int by : {k, -k}) {
                int count = 0;
                for (int y = 0; y < height; ++y)
                    if (changed[static_cast<size_t>(y)] && fits(y, by)) ++count;
                if (count > bestCount) {
                    bestCount = count;
                    bestBy = by;
                }
            }
        if (bestBy == 0) return std::nullopt;
        int runStart = -1, runEnd = -1;
        for (int y = 0; y < height;) {
            if (!fits(y, bestBy)) {
                ++y;
                continue;
            }
            int end = y;
            while (end + 1 < height && fits(end + 1, bestBy)) ++end;
            if (end - y > runEnd - runStart) {
                runStart = y;
                runEnd = end;
            }
            y = end + 1;
        }
        if (runEnd - runStart < 1) return std::nullopt;
        Scroll s;
        s.left = r.left;
        s.right = r.right;
        s.by = bestBy;
        s.top = r.top + (bestBy > 0 ? runStart : runStart + bestBy);
        s.bottom = r.top + (bestBy > 0 ? runEnd + bestBy : runEnd);
        return s;
    }

    static std::string decimal(int n) { return std::to_string(n); }

    // The terminal scrolls the rows (within left and right margins where it has them, else
    // whole rows) and `shown_` follows. Rows it brings in are blank in the look set for them.
    bool scrollRows(Scroll s) {
        const bool wholeRows = s.left == 0 && s.right == screenCols() - 1;
        if (!wholeRows && !margins_) {
            s.left = 0;
            s.right = screenCols() - 1;
        }
        const bool withMargins = !wholeRows && margins_;
        const int n = std::abs(s.by);
        if (n == 0 || n > s.bottom - s.top) return false;
        const int firstNew = s.by > 0 ? s.bottom - n + 1 : s.top;
        // The commonest erasable blank of the rows brought in: they come in that look.
        std::array<int, 256> count{};
        for (int y = firstNew; y < firstNew + n; ++y)
            for (int c = s.left; c <= s.right; ++c) {
                const Cell& cell = want_[static_cast<size_t>(y * screenCols() + c)];
                if (blank(cell)) ++count[cell.attr];
            }
        int common = -1;
        for (int a = 0; a < 256; ++a)
            if (count[static_cast<size_t>(a)] > 0 && erasesAs(lookOf(static_cast<uint8_t>(a))) &&
                (common < 0 || count[static_cast<size_t>(a)] > count[static_cast<size_t>(common)]))
                common = a;
        Cell brought = unknownCell;
        if (common >= 0) {
            setLook(lookOf(static_cast<uint8_t>(common)));
            brought = Cell{' ', static_cast<uint8_t>(common), 0};
        }
        if (margins_) {
            // DEC forms: the terminal answered for its margins, so it has these too.
            if (withMargins && !marginsOn_) {
                out_buffer_ += "\x1b[?69h";
                marginsOn_ = true;
            }
            out_buffer_ += "\x1b[" + decimal(s.top + 1) + ";" + decimal(s.bottom + 1) + "r";
            if (withMargins)
                out_buffer_ += "\x1b[" + decimal(s.left + 1) + ";" + decimal(s.right + 1) + "s";
            out_buffer_ += "\x1b[" + (n > 1 ? decimal(n) : std::string()) + (s.by > 0 ? "S" : "T");
            if (withMargins) out_buffer_ += "\x1b[s";
            out_buffer_ += "\x1b[r";
            termRow_ = termCol_ = 0;  // both margin settings take the cursor home
        } else {
            facts_.csr.fillInto(out_buffer_, s.top, s.bottom);
            const Capability& many = s.by > 0 ? facts_.indn : facts_.rin;
            const std::string& one = s.by > 0 ? facts_.ind : facts_.ri;
            facts_.cup.fillInto(out_buffer_, s.by > 0 ? s.bottom : s.top, 0);
            if (!many.empty()) {
                many.fillInto(out_buffer_, n);
            } else {
                for (int i = 0; i < n; ++i) out_buffer_ += one;
            }
            facts_.csr.fillInto(out_buffer_, 0, screenRows() - 1);
            termRow_ = termCol_ = -1;  // terminfo leaves the cursor undefined after csr
        }
        const auto at = [this](int y, int c) -> Cell& {
            return shown_[static_cast<size_t>(y * screenCols() + c)];
        };
        if (s.by > 0) {
            for (int y = s.top; y + n <= s.bottom; ++y)
                for (int c = s.left; c <= s.right; ++c) at(y, c) = at(y + n, c);
        } else {
            for (int y = s.bottom; y - n >= s.top; --y)
                for (int c = s.left; c <= s.right; ++c) at(y, c) = at(y - n, c);
        }
        for (int y = firstNew; y < firstNew + n; ++y)
            for (int c = s.left; c <= s.right; ++c) at(y, c) = brought;
        return true;
    }

    void sendCells(bool currentLookOnly) {
        const Look current = look_;
        const int rows = screenRows(), cols = screenCols();
        for (int r = 0; r < rows; ++r) {
            for (int c = 0; c < cols; ++c) {
                const size_t i = static_cast<size_t>(r * cols + c);
                const Cell& cell = want_[i];
                if (shows(cell, shown_[i])) continue;
                if (r == rows - 1 && c == cols - 1 && !facts_.lastCellSafe && rows_ == rows &&
                    cols_ == cols)
                    continue;  // the terminal would scroll
                if (currentLookOnly) {
                    if (!(lookOf(cell.attr) == current)) continue;
                } else if (eraseRowEnd(r, c)) {
                    break;
                }
                if (const int erased = eraseRun(r, c); erased > 0) {
                    c += erased - 1;
                    continue;
                }
                moveTo(r, c);
                setLook(lookOf(cell.attr));
                glyph(cell);
                shown_[i] = cell;
                termRow_ = r;
                termCol_ = c + 1;
                if (termCol_ >= cols) termRow_ = -1;  // the terminal may wrap
            }
        }
    }

    // What the terminal shows in a cell we do not know (after a clear without colours).
    static constexpr Cell unknownCell{0, 0, 0xFFFFFFFF};

    static bool blank(const Cell& c) { return c.ch == ' ' && c.uni == 0; }

    // `want` needs nothing sent over `shown`: the same cell, or a blank of the same look.
    bool shows(const Cell& want, const Cell& shown) const {
        if (want == shown) return true;
        return blank(want) && blank(shown) && lookOf(want.attr) == lookOf(shown.attr);
    }

    // An erase (clear, EL) leaves blanks of this look exactly: plain, and its background is
    // what the terminal erases with. Erasing beyond the 80x25 area would colour the rest.
    bool erasesAs(const Look& l) const {
        if (l.flags != 0) return false;
        return facts_.backColourErase || (l.fg < 0 && l.bg < 0);
    }

    void clearScreen() {
        std::array<size_t, 256> count{};
        for (const Cell& c : want_)
            if (blank(c)) ++count[c.attr];
        int common = -1;
        for (int a = 0; a < 256; ++a)
            if (count[static_cast<size_t>(a)] > 0 && erasesAs(lookOf(static_cast<uint8_t>(a))) &&
                (common < 0 || count[static_cast<size_t>(a)] > count[static_cast<size_t>(common)]))
                common = a;
        const bool exactSize = rows_ == screenRows() && cols_ == screenCols();
        if (common >= 0 && exactSize && !facts_.clear.empty()) {
            setLook(lookOf(static_cast<uint8_t>(common)));
            out_buffer_ += facts_.clear;
            shown_.assign(shown_.size(), Cell{' ', static_cast<uint8_t>(common), 0});
        } else {
            out_buffer_ += facts_.sgr0 + facts_.clear;
            look_ = Look{};
            lookKnown_ = !facts_.sgr0.empty();
            shown_.assign(shown_.size(), unknownCell);
        }
        termRow_ = termCol_ = facts_.clear.empty() ? -1 : 0;
    }

    // Blanks of one erasable look from `col` to the end of the row go out as one EL.
    bool eraseRowEnd(int row, int col) {
        if (facts_.el.empty() || cols_ != screenCols()) return false;
        const size_t first = static_cast<size_t>(row * screenCols());
        const Look l = lookOf(want_[first + static_cast<size_t>(col)].attr);
        if (!erasesAs(l)) return false;
        int last = col;
        for (int c = col; c < screenCols(); ++c) {
            const Cell& cell = want_[first + static_cast<size_t>(c)];
            if (!blank(cell) || !(lookOf(cell.attr) == l)) return false;
            if (!shows(cell, shown_[first + static_cast<size_t>(c)])) last = c;
        }
        if (static_cast<size_t>(last - col + 1) < facts_.el.size()) return false;
        moveTo(row, col);
        setLook(l);
        out_buffer_ += facts_.el;
        for (int c = col; c < screenCols(); ++c)
            shown_[first + static_cast<size_t>(c)] = want_[first + static_cast<size_t>(c)];
        return true;
    }

    // A run of blanks of one erasable look inside a row (the rest of a wide name column under a
    // moving bar) goes out as ECH, which leaves the cursor where it is, when that is shorter
    // than the blanks and the cursor move past them. Returns the cells erased, 0 for none.
    int eraseRun(int row, int col) {
        if (facts_.ech.empty()) return 0;
        const size_t first = static_cast<size_t>(row * screenCols());
        const Cell& start = want_[first + static_cast<size_t>(col)];
        const Look l = lookOf(start.attr);
        if (!blank(start) || !erasesAs(l)) return 0;
        int end = col;
        while (end < screenCols() && blank(want_[first + static_cast<size_t>(end)]) &&
               lookOf(want_[first + static_cast<size_t>(end)].attr) == l)
            ++end;
        const int count = end - col;
        const std::string erase = facts_.ech.filled(count);
        // The move past the run costs about as much as the erase again.
        if (static_cast<size_t>(count) <= 2 * erase.size()) return 0;
        moveTo(row, col);
        setLook(l);
        out_buffer_ += erase;
        for (int c = col; c < end; ++c)
            shown_[first + static_cast<size_t>(c)] = want_[first + static_cast<size_t>(c)];
        return count;
    }

    void moveTo(int row, int col) {
        if (termRow_ == row && termCol_ == col) return;
        out_buffer_ +=
            cheapestMotion(motion_, termRow_, termCol_, row, col,
                           [this](int r, int from, int to) { return gapText(r, from, to); });
        termRow_ = row;
        termCol_ = col;
    }

    // Cells the cursor passes over, written again as they are shown, when that needs no change
    // of attributes.
    std::optional<std::string> gapText(int row, int from, int to) const {
        if (!lookKnown_) return std::nullopt;
        std::string text;
        for (int c = from; c < to; ++c) {
            const Cell& cell = shown_[static_cast<size_t>(row * screenCols() + c)];
            if (cell == unknownCell || !(lookOf(cell.attr) == look_)) return std::nullopt;
            text += glyphText(cell);
        }
        return text;
    }

    // Looks are taken per cell many times an update: a table, made again when the mapping
    // changes.
    Look lookOf(uint8_t attr) const { return looks_[attr]; }

    void makeLooks() {
        for (int a = 0; a < 256; ++a)
            looks_[static_cast<size_t>(a)] = computeLook(static_cast<uint8_t>(a));
    }

    Look computeLook(uint8_t attr) const {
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

    void setLook(const Look& want) {
        if (lookKnown_ && want == look_) return;
        std::vector<std::string> parts;
        const bool dropFlags = !lookKnown_ || (look_.flags & ~want.flags) != 0 ||
                               (look_.fg >= 0 && want.fg < 0) || (look_.bg >= 0 && want.bg < 0);
        if (dropFlags) {
            parts.push_back(facts_.sgr0);
            look_ = Look{};
        }
        if ((want.flags & flagBold) && !(look_.flags & flagBold)) parts.push_back(facts_.bold);
        if ((want.flags & flagBlink) && !(look_.flags & flagBlink)) parts.push_back(facts_.blink);
        if ((want.flags & flagReverse) && !(look_.flags & flagReverse)) parts.push_back(facts_.rev);
        if ((want.flags & flagUnderline) && !(look_.flags & flagUnderline))
            parts.push_back(facts_.smul);
        if (want.fg >= 0 && want.fg != look_.fg) parts.push_back(facts_.setaf.filled(want.fg));
        if (want.bg >= 0 && want.bg != look_.bg) parts.push_back(facts_.setab.filled(want.bg));
        out_buffer_ += joinedSgr(parts);
        look_ = want;
        lookKnown_ = true;
    }

    std::string glyphText(const Cell& cell) const {
        if (lookOf(cell.attr).invisible) return " ";
        if (utf8_) return cellToUtf8(cell);
        return std::string(1, cell.uni != 0 ? '?' : asciiLookalike(cell.ch));
    }

    void glyph(const Cell& cell) { out_buffer_ += glyphText(cell); }

    int in_ = -1, out_ = -1;
    TerminalFacts facts_;
    termios saved_{};
    int rows_ = 0, cols_ = 0;
    bool utf8_ = false, colours16_ = false;
    bool inside_ = false, stopped_ = false, small_ = false, full_ = true;
    bool tracking_ = false;
    bool shownMono_ = false;
    bool cursorShown_ = true;
    int escWait_ = 50;
    InputDecoder decoder_;
    std::deque<InputEvent> events_;
    MotionCaps motion_;
    std::vector<Cell> shown_, want_;
    std::string out_buffer_;
    int termRow_ = -1, termCol_ = -1;
    Look look_;
    bool lookKnown_ = false;
    std::array<Look, 256> looks_{};
    bool looksMade_ = false;
    // Left and right margins: asked about, known to work, switched on (by us or the user).
    bool marginsAsked_ = false, margins_ = false, marginsOn_ = false, marginsUsers_ = false;
};

}  // namespace

std::unique_ptr<Backend> makeTerminalBackend(int inFd, int outFd, const char* termName,
                                             int& adapter, int& mode, std::string& why) {
    auto backend = std::make_unique<TerminalBackend>();
    if (!backend->open(inFd, outFd, termName, adapter, mode, why)) return nullptr;
    return backend;
}

}  // namespace kit::detail
