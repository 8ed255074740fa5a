// Session: a child on a pseudo-terminal, its output fed through libvterm.
#include "tests/terminal/harness.h"

#include <fcntl.h>
#include <linux/close_range.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vterm.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

extern char** environ;

namespace term {

// The three program paths are macros set when the tests are built, so no search for the binaries
// happens here.
std::string zorbelBinary() {
    return ZORBEL_BINARY;
}
std::string tovlinBinary() {
    return TOVLIN_BINARY;
}
std::string probeBinary() {
    return PROBE_BINARY;
}

// Owns the emulator. The screen belongs to vt and is released with it, so it must not be freed on
// its own.
struct Session::Terminal {
    VTerm* vt = nullptr;
    VTermScreen* screen = nullptr;
    ~Terminal() {
        if (vt) vterm_free(vt);
    }
};

namespace {

// Adds one code point as one to four UTF-8 bytes, six bits in each continuation byte. U+2554, a
// box corner, becomes E2 95 94.
void appendUtf8(std::string& out, char32_t ch) {
    if (ch < 0x80) {
        out += static_cast<char>(ch);
    } else if (ch < 0x800) {
        out += static_cast<char>(0xC0 | (ch >> 6));
        out += static_cast<char>(0x80 | (ch & 0x3F));
    } else if (ch < 0x10000) {
        out += static_cast<char>(0xE0 | (ch >> 12));
        out += static_cast<char>(0x80 | ((ch >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (ch & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (ch >> 18));
        out += static_cast<char>(0x80 | ((ch >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((ch >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (ch & 0x3F));
    }
}

int colourIndex(const VTermColor& colour, bool foreground) {
    // The default test comes first because libvterm marks a default colour with an extra flag on a
    // colour that is also indexed or RGB; the later tests would accept it as an ordinary one.
    if (foreground ? VTERM_COLOR_IS_DEFAULT_FG(&colour) : VTERM_COLOR_IS_DEFAULT_BG(&colour)) {
        return -1;
    }
    if (VTERM_COLOR_IS_INDEXED(&colour)) return colour.indexed.idx;
    return -2;  // direct RGB colour: no palette index
}

std::string cellsText(int columns, const VTermScreenCell* cells) {
    std::string text;
    for (int i = 0; i < columns; ++i) {
        uint32_t first = cells[i].chars[0];
        if (first == 0xFFFFFFFFu) continue;  // right half of a wide character
        // A cell never written to counts as a space, which keeps the characters behind it in their
        // columns.
        if (first == 0) {
            text += ' ';
            continue;
        }
        // A cell can hold a base character followed by combining ones; the list ends at the first
        // zero or when the array is full.
        for (int k = 0; k < VTERM_MAX_CHARS_PER_CELL && cells[i].chars[k]; ++k) {
            appendUtf8(text, cells[i].chars[k]);
        }
    }
    return text;
}

std::string trimRight(std::string text) {
    while (!text.empty() && text.back() == ' ') text.pop_back();
    return text;
}

std::string escaped(std::string_view bytes) {
    std::string out;
    // The bytes are taken as unsigned so that those above 0x7F print as two hex digits. A
    // backslash is written as \x5c, which keeps it apart from the escapes themselves.
    for (unsigned char c : bytes) {
        if (c == '\n') {
            out += "\\n";
        } else if (c >= 0x20 && c < 0x7F && c != '\\') {
            out += static_cast<char>(c);
        } else {
            char hex[8];
            std::snprintf(hex, sizeof hex, "\\x%02x", c);
            out += hex;
        }
    }
    return out;
}

}  // namespace

// Static functions, since libvterm takes plain C function pointers; the session comes back through
// the user pointer registered in start().
struct TerminalCallbacks {
    // Gets a line that scrolls off the top of the screen and keeps it as text without trailing
    // spaces.
    static int pushLine(int columns, const VTermScreenCell* cells, void* user) {
        auto* self = static_cast<Session*>(user);
        self->scrollback_.push_back(trimRight(cellsText(columns, cells)));
        return 1;
    }
    static int setProperty(VTermProp prop, VTermValue* value, void* user) {
        auto* self = static_cast<Session*>(user);
        if (prop == VTERM_PROP_CURSORVISIBLE) self->cursorVisible_ = value->boolean;
        return 1;
    }
    // Only collects the bytes. This runs inside a libvterm call, and sending may read and feed the
    // emulator again, so flushReplies() sends them once that call has returned.
    static void output(const char* bytes, size_t length, void* user) {
        static_cast<Session*>(user)->pendingReplies_.append(bytes, length);
    }
};

namespace {

// The entries are matched by position, so their order must stay that of the libvterm struct. The
// library keeps the pointer, which is why the table is static.
const VTermScreenCallbacks kScreenCallbacks = {
    nullptr,                         // damage
    nullptr,                         // moverect
    nullptr,                         // movecursor
    TerminalCallbacks::setProperty,  // settermprop
    nullptr,                         // bell
    nullptr,                         // resize
    TerminalCallbacks::pushLine,     // sb_pushline
    nullptr,                         // sb_popline
};

// Variables handed on from the test's own environment; everything else starts clean.
const char* const kInherited[] = {"PATH",          "HOME",         "USER",
                                  "LOGNAME",       "TMPDIR",       "ASAN_OPTIONS",
                                  "UBSAN_OPTIONS", "LSAN_OPTIONS", "TZ"};

// Later settings replace earlier ones: inherited variables, then the fixed ones, then the drives,
// then the test's own. A test can therefore override anything, and a variable given without a
// value is removed.
std::vector<std::string> childEnvironment(const Options& options) {
    std::vector<std::pair<std::string, std::optional<std::string>>> vars;
    auto set = [&vars](const std::string& name, std::optional<std::string> value) {
        for (auto& var : vars) {
            if (var.first == name) {
                var.second = std::move(value);
                return;
            }
        }
        vars.emplace_back(name, std::move(value));
    };
    for (const char* name : kInherited) {
        if (const char* value = std::getenv(name)) set(name, value);
    }
    if (!std::getenv("PATH")) set("PATH", "/usr/local/bin:/usr/bin:/bin");
    set("TERM", options.termName);
    set("LANG", "C.UTF-8");
    // HOME is the user's own: shells and pagers the tests run keep no history there, so runs
    // in parallel share nothing and leave nothing behind.
    set("HISTFILE", "");
    set("LESSHISTFILE", "-");
    if (!options.drives.empty()) set("DOS_DRIVES", options.drives);
    for (const auto& [name, value] : options.environment) set(name, value);
    std::vector<std::string> out;
    for (const auto& [name, value] : vars) {
        // An empty value still counts as one and gives NAME=; only a missing value leaves the
        // variable out.
        if (value) out.push_back(name + "=" + *value);
    }
    return out;
}

}  // namespace

// Defined here because the unique_ptr member needs the complete Terminal type, which only this
// source file has.
Session::Session() = default;

Session::~Session() {
    // A failed check that read the screen itself (EXPECT_EQ on a row) says nothing of the rest
    // of it: a failing test shows each of its sessions' last screens.
    if (vt_ && testing::Test::HasFailure()) {
        poll();
        std::fprintf(stderr, "%s: the screen at the end of the test\n%s", program_.c_str(),
                     dump().c_str());
    }
    if (pid_ > 0 && !exited_) {
        // forkpty makes the child leader of its own process group, so the negative number also
        // reaches the processes it started in that group.
        kill(-pid_, SIGHUP);
        kill(pid_, SIGHUP);
        // Up to 100 rounds for the program to end by itself. Reading goes on meanwhile, since a
        // program blocked on a full terminal could not finish.
        for (int i = 0; i < 100 && !exited_; ++i) {
            readSome(10ms);
            reap(false);
        }
        if (!exited_) {
            kill(-pid_, SIGKILL);
            kill(pid_, SIGKILL);
            // SIGKILL cannot be caught, so a blocking wait is right here; it also leaves no zombie
            // behind.
            reap(true);
        }
    }
    if (master_ >= 0) close(master_);
}

bool Session::start(const Options& options) {
    // The process number stays set after the program has ended, so a session runs one program in
    // its lifetime.
    if (pid_ > 0) {
        error_ = "session already started";
        return false;
    }
    std::vector<std::string> args = {options.program};
    args.insert(args.end(), options.arguments.begin(), options.arguments.end());
    std::vector<std::string> env = childEnvironment(options);
    std::vector<char*> argv;
    // argv and envp point into the strings of args and env, so neither vector may change from here
    // until the exec.
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    std::vector<char*> envp;
    for (auto& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);

    // The child reports a failed chdir or exec through this pipe; a clean exec closes it.
    int report[2];
    if (pipe2(report, O_CLOEXEC) != 0) {
        error_ = std::string("pipe: ") + std::strerror(errno);
        return false;
    }
    // The size is set before the program runs, so its first query already gets the right rows and
    // columns.
    struct winsize size = {};
    size.ws_row = static_cast<unsigned short>(options.rows);
    size.ws_col = static_cast<unsigned short>(options.columns);
    int master = -1;
    pid_t pid = forkpty(&master, nullptr, nullptr, &size);
    if (pid < 0) {
        error_ = std::string("forkpty: ") + std::strerror(errno);
        close(report[0]);
        close(report[1]);
        return false;
    }
    if (pid == 0) {
        close(report[0]);
        // Descriptors of the test (other sessions' terminals among them) stay out of the child.
        close_range(3, ~0u, CLOSE_RANGE_CLOEXEC);
        // Tells the parent which step failed: 1 for the directory, 2 for the exec.
        int stage = 0;
        if (options.stdinFromNull) {
            int null = open("/dev/null", O_RDONLY);
            if (null > 0) {
                // Only standard input is replaced; output and errors still go to the terminal.
                dup2(null, STDIN_FILENO);
                close(null);
            }
        }
        if (!options.workingDirectory.empty() && chdir(options.workingDirectory.c_str()) != 0) {
            stage = 1;
        } else {
            execvpe(argv[0], argv.data(), envp.data());
            stage = 2;
        }
        // errno is saved right away, before another call can change it.
        int failure[2] = {stage, errno};
        ssize_t ignored = write(report[1], failure, sizeof failure);
        (void)ignored;
        // _exit skips the exit handlers and the stdio buffers copied from the test process, which
        // would otherwise run or be written twice.
        _exit(127);
    }
    // The parent must give up its own write end, or the read below would never see the end of the
    // pipe after a clean exec.
    close(report[1]);
    int failure[2] = {0, 0};
    ssize_t got;
    do {
        // Blocks until the child has either reported a failure or replaced itself, in which case
        // the read gives 0 bytes.
        got = read(report[0], failure, sizeof failure);
    } while (got < 0 && errno == EINTR);
    close(report[0]);
    pid_ = pid;
    master_ = master;
    program_ = options.program;
    // Without O_NONBLOCK a write to a program that does not read its input would hang the test;
    // sendRaw() relies on EAGAIN instead.
    fcntl(master_, F_SETFL, fcntl(master_, F_GETFL) | O_NONBLOCK);
    fcntl(master_, F_SETFD, FD_CLOEXEC);
    if (got == static_cast<ssize_t>(sizeof failure)) {
        // The failed child exits by itself after its report, so this wait is short, and the
        // destructor then has no process left to end.
        reap(true);
        error_ = (failure[0] == 1 ? "cannot change to " + options.workingDirectory
                                  : "cannot start " + options.program) +
                 ": " + std::strerror(failure[1]);
        return false;
    }

    // Created only after a successful start; the other methods take an empty vt_ as "not started".
    vt_ = std::make_unique<Terminal>();
    vt_->vt = vterm_new(options.rows, options.columns);
    vterm_set_utf8(vt_->vt, 1);
    // The callbacks hold the address of this session, so it must stay where it is while the
    // emulator lives.
    vterm_output_set_callback(vt_->vt, TerminalCallbacks::output, this);
    vt_->screen = vterm_obtain_screen(vt_->vt);
    vterm_screen_set_callbacks(vt_->screen, &kScreenCallbacks, this);
    // Switched on so that a full-screen program gets a separate alternate screen and the earlier
    // contents come back when it leaves.
    vterm_screen_enable_altscreen(vt_->screen, 1);
    vterm_screen_reset(vt_->screen, 1);
    return true;
}

void Session::sendRaw(std::string_view bytes) {
    if (master_ < 0) return;
    size_t done = 0;
    while (done < bytes.size()) {
        // The terminal may take only part of the bytes; done counts what went through, and the
        // loop sends the rest.
        ssize_t n = write(master_, bytes.data() + done, bytes.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            if (errno == EAGAIN) {
                readSome(10ms);  // the child is busy writing; let it go on
                continue;
            }
            return;  // the child is gone
        }
        done += static_cast<size_t>(n);
    }
}

// Sends the bytes untranslated. Keys whose codes depend on the terminal's mode, such as the
// arrows, go through press().
void Session::type(std::string_view text) {
    sendRaw(text);
}

void Session::resize(int rows, int columns) {
    if (!vt_) return;
    // The emulator changes size first: the ioctl signals the program, and its redraw must meet a
    // screen of the new size.
    vterm_set_size(vt_->vt, rows, columns);
    struct winsize size = {};
    size.ws_row = static_cast<unsigned short>(rows);
    size.ws_col = static_cast<unsigned short>(columns);
    ioctl(master_, TIOCSWINSZ, &size);
}

void Session::alt(char letter) {
    // Alt is sent as Esc and the letter, in one write so that the program is less likely to take
    // the Esc for a key of its own.
    char bytes[2] = {'\x1b', letter};
    sendRaw(std::string_view(bytes, 2));
}

void Session::ctrl(char letter) {
    // Keeps the low five bits: 'j' is 0x6A and gives 0x0A, and a capital J gives the same.
    char byte = static_cast<char>(letter & 0x1F);
    sendRaw(std::string_view(&byte, 1));
}

// Lets libvterm encode the key, so the bytes follow the modes the program has set, for example for
// the cursor keys. The result arrives in pendingReplies_ and is sent at the end.
void Session::press(Key key, int modifiers) {
    if (!vt_) return;
    VTermKey vk = VTERM_KEY_NONE;
    switch (key) {
        case Key::Enter:
            vk = VTERM_KEY_ENTER;
            break;
        case Key::Tab:
            vk = VTERM_KEY_TAB;
            break;
        case Key::BackTab:
            vk = VTERM_KEY_TAB;
            modifiers |= shift;
            break;
        case Key::Backspace:
            vk = VTERM_KEY_BACKSPACE;
            break;
        case Key::Esc:
            vk = VTERM_KEY_ESCAPE;
            break;
        case Key::Up:
            vk = VTERM_KEY_UP;
            break;
        case Key::Down:
            vk = VTERM_KEY_DOWN;
            break;
        case Key::Left:
            vk = VTERM_KEY_LEFT;
            break;
        case Key::Right:
            vk = VTERM_KEY_RIGHT;
            break;
        case Key::Ins:
            vk = VTERM_KEY_INS;
            break;
        case Key::Del:
            vk = VTERM_KEY_DEL;
            break;
        case Key::Home:
            vk = VTERM_KEY_HOME;
            break;
        case Key::End:
            vk = VTERM_KEY_END;
            break;
        case Key::PgUp:
            vk = VTERM_KEY_PAGEUP;
            break;
        case Key::PgDn:
            vk = VTERM_KEY_PAGEDOWN;
            break;
        default:
            // The remaining keys are taken as function keys by their distance from F1, so F1 gives
            // 1 and F3 gives 3. The enumerators must stay consecutive, and a new key of another
            // kind needs its own case above.
            vk = static_cast<VTermKey>(
                VTERM_KEY_FUNCTION(static_cast<int>(key) - static_cast<int>(Key::F1) + 1));
            break;
    }
    vterm_keyboard_key(vt_->vt, vk, static_cast<VTermModifier>(modifiers));
    flushReplies();
}

void Session::flushReplies() {
    if (pendingReplies_.empty()) return;
    std::string bytes;
    // Emptied before sending, because sendRaw() may read output and come back here; otherwise the
    // same replies would go out twice.
    bytes.swap(pendingReplies_);
    sendRaw(bytes);
}

// True only if output arrived. False can mean a timeout, an interrupted call or the end of the
// terminal, after which it returns at once without waiting.
bool Session::readSome(Millis wait) {
    if (master_ < 0 || eof_) return false;
    struct pollfd fd = {master_, POLLIN, 0};
    int ready = ::poll(&fd, 1, static_cast<int>(wait.count()));
    if (ready <= 0) return false;
    char buffer[65536];
    ssize_t n = read(master_, buffer, sizeof buffer);
    if (n < 0 && (errno == EINTR || errno == EAGAIN)) return false;
    if (n <= 0) {
        eof_ = true;  // EIO: every holder of the terminal's other end has closed it
        return false;
    }
    // The raw bytes are kept next to the emulated screen so that dump() can show what the program
    // really sent.
    raw_.append(buffer, static_cast<size_t>(n));
    vterm_input_write(vt_->vt, buffer, static_cast<size_t>(n));
    // Sent straight after parsing, since a program that has asked the terminal something may be
    // waiting for the answer.
    flushReplies();
    return true;
}

void Session::poll() {
    while (readSome(0ms)) {
    }
    reap(false);
}

void Session::reap(bool block) {
    // A process can be collected only once, so a second call must not reach waitpid again.
    if (pid_ <= 0 || exited_) return;
    int status = 0;
    pid_t done;
    do {
        done = waitpid(pid_, &status, block ? 0 : WNOHANG);
    } while (done < 0 && errno == EINTR);
    // Without blocking, waitpid returns 0 while the program is still running.
    if (done != pid_) return;
    exited_ = true;
    if (WIFEXITED(status)) {
        exitCode_ = WEXITSTATUS(status);
    } else if (WIFSIGNALED(status)) {
        // The shell's convention for a signal: SIGHUP, number 1, gives 129 and SIGKILL, number 9,
        // gives 137.
        exitCode_ = 128 + WTERMSIG(status);
    }
}

testing::AssertionResult Session::waitUntil(const std::function<bool(const Session&)>& condition,
                                            std::string_view what, Millis timeout) {
    if (!vt_) return testing::AssertionFailure() << "session not started: " << error_;
    auto deadline = std::chrono::steady_clock::now() + timeout;
    poll();
    while (!condition(*this)) {
        auto now = std::chrono::steady_clock::now();
        // The end of the program alone does not stop the wait: as long as output is still coming
        // in, the condition is tried again on the new screen.
        if (now >= deadline || (exited_ && !readSome(20ms))) {
            // One last look, as output may have arrived since the condition was last tried.
            poll();
            if (condition(*this)) break;
            return testing::AssertionFailure()
                   << "waited " << (exited_ ? "until the program ended" : "in vain") << " for "
                   << what << "\n"
                   << dump();
        }
        auto left = std::chrono::duration_cast<Millis>(deadline - now);
        // Returns as soon as there is output; the 50 ms limit makes sure that the program's end,
        // or a change outside the terminal such as a file, is noticed soon.
        readSome(std::min(left, Millis(50)));
        reap(false);
    }
    return testing::AssertionSuccess();
}

// Searches the rows joined by line ends with their trailing spaces cut, so a text cannot run over
// two rows, nor end in spaces that close a row.
testing::AssertionResult Session::waitForText(std::string_view text, Millis timeout) {
    std::string wanted(text);
    return waitUntil(
        [&wanted](const Session& s) { return s.screenText().find(wanted) != std::string::npos; },
        "\"" + wanted + "\" on the screen", timeout);
}

testing::AssertionResult Session::waitForText(int row, std::string_view text, Millis timeout) {
    std::string wanted(text);
    return waitUntil(
        [&wanted, row](const Session& s) {
            return s.rowText(row).find(wanted) != std::string::npos;
        },
        "\"" + wanted + "\" on row " + std::to_string(row), timeout);
}

// The row is compared without its trailing spaces, so a text that itself ends in a space never
// matches.
testing::AssertionResult Session::waitForRow(int row, std::string_view text, Millis timeout) {
    std::string wanted(text);
    return waitUntil(
        [&wanted, row](const Session& s) { return trimRight(s.rowText(row)) == wanted; },
        "row " + std::to_string(row) + " to read \"" + wanted + "\"", timeout);
}

// Gives -1 if nothing was started or the time runs out; otherwise the exit code, or 128 plus the
// signal number.
int Session::waitForExit(Millis timeout) {
    if (pid_ <= 0) return -1;
    auto deadline = std::chrono::steady_clock::now() + timeout;
    reap(false);
    while (!exited_) {
        auto now = std::chrono::steady_clock::now();
        if (now >= deadline) return -1;
        auto left = std::chrono::duration_cast<Millis>(deadline - now);
        // Output is read while waiting, because a program blocked on a full terminal would never
        // end.
        readSome(std::min(left, Millis(20)));
        reap(false);
    }
    // What the program wrote before it ended is still in the terminal's buffer.
    auto drainEnd = std::chrono::steady_clock::now() + 2s;
    // Stops at the first 20 ms without output, or after two seconds if another process keeps
    // writing to the terminal.
    while (std::chrono::steady_clock::now() < drainEnd && readSome(20ms)) {
    }
    return exitCode_;
}

// A position outside the screen, or a session not started, gives a default Cell instead of an
// error.
Cell Session::cell(int row, int column) const {
    Cell out;
    if (!vt_) return out;
    int rows = 0, columns = 0;
    vterm_get_size(vt_->vt, &rows, &columns);
    if (row < 0 || row >= rows || column < 0 || column >= columns) return out;
    VTermScreenCell c;
    if (!vterm_screen_get_cell(vt_->screen, VTermPos{row, column}, &c)) return out;
    if (c.chars[0] == 0xFFFFFFFFu) {
        // Zero marks the right half of a wide character, which cp437Row() leaves out.
        out.ch = 0;
    } else if (c.chars[0] != 0) {
        out.ch = c.chars[0];
    }
    out.fg = colourIndex(c.fg, true);
    out.bg = colourIndex(c.bg, false);
    out.bold = c.attrs.bold;
    out.reverse = c.attrs.reverse;
    out.underline = c.attrs.underline != 0;
    out.blink = c.attrs.blink;
    return out;
}

int Session::cp437At(int row, int column) const {
    return cp437FromUnicode(cell(row, column).ch);
}

// Keeps the trailing spaces. The text is UTF-8, so a byte offset is not a column once a
// line-drawing character comes before it.
std::string Session::rowText(int row) const {
    if (!vt_) return {};
    int rows = 0, columns = 0;
    vterm_get_size(vt_->vt, &rows, &columns);
    if (row < 0 || row >= rows) return {};
    std::vector<VTermScreenCell> cells(static_cast<size_t>(columns));
    for (int col = 0; col < columns; ++col) {
        vterm_screen_get_cell(vt_->screen, VTermPos{row, col}, &cells[static_cast<size_t>(col)]);
    }
    return cellsText(columns, cells.data());
}

std::string Session::screenText() const {
    if (!vt_) return {};
    int rows = 0, columns = 0;
    vterm_get_size(vt_->vt, &rows, &columns);
    std::string text;
    for (int row = 0; row < rows; ++row) text += trimRight(rowText(row)) + "\n";
    return text;
}

// One byte for each cell, so substr() offsets are columns as long as the row has no wide
// characters. A box line takes one byte here and three in rowText().
std::string Session::cp437Row(int row) const {
    if (!vt_) return {};
    int rows = 0, columns = 0;
    vterm_get_size(vt_->vt, &rows, &columns);
    std::string out;
    for (int col = 0; col < columns; ++col) {
        char32_t ch = cell(row, col).ch;
        if (ch == 0) continue;
        int byte = cp437FromUnicode(ch);
        out += static_cast<char>(byte < 0 ? '?' : byte);
    }
    return out;
}

std::pair<int, int> Session::cursor() const {
    if (!vt_) return {0, 0};
    VTermPos pos;
    // Row and column count from 0, as in cell() and rowText().
    vterm_state_get_cursorpos(vterm_obtain_state(vt_->vt), &pos);
    return {pos.row, pos.col};
}

std::string Session::dump() const {
    std::string out = "---- screen ";
    out += running() ? "(running)" : "(ended, exit code " + std::to_string(exitCode_) + ")";
    out += " ----\n";
    int rows = 0, columns = 0;
    if (vt_) vterm_get_size(vt_->vt, &rows, &columns);
    for (int row = 0; row < rows; ++row) {
        char number[16];
        std::snprintf(number, sizeof number, "%2d|", row);
        out += number + rowText(row) + "|\n";
    }
    const size_t tail = 600;
    std::string_view last(raw_);
    // Only the last 600 bytes are shown, which keeps the failure message short and still covers
    // what the program sent last.
    if (last.size() > tail) last = last.substr(last.size() - tail);
    out += "---- last output bytes ----\n" + escaped(last) + "\n";
    return out;
}

}  // namespace term
