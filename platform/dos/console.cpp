#include "platform/dos/console.h"

#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>

namespace dos::console {
namespace {

int cursorColumn = 1;  // where the next cell lands; beyond the width means the line is full
int cursorRow = 1;

// The terminal's size, asked again after a resize; rows 0 when unknown.
volatile sig_atomic_t sizeChanged = 1;
int width = screenColumns;
int height = 0;
int minimumRows = 0;

// The terminal's settings while a key is awaited; a signal that ends the program in the
// middle of that wait puts them back so the shell gets an echoing terminal.
termios savedSettings;
termios keySettings;  // unechoed single keys
volatile sig_atomic_t settingsSaved = 0;
// Set when the program went on after a stop: the next key read draws the screen again.
volatile sig_atomic_t resumed = 0;
std::function<void()> redrawScreen;
std::function<void()> redrawLine;  // readLine's text, after the screen

void restoreOnSignal(int signalNumber) {
    if (settingsSaved) tcsetattr(STDIN_FILENO, TCSANOW, &savedSettings);
    signal(signalNumber, SIG_DFL);
    raise(signalNumber);
}

void handle(int signalNumber, void (*handler)(int), int flags = 0) {
    struct sigaction action = {};
    action.sa_handler = handler;
    action.sa_flags = flags;
    sigemptyset(&action.sa_mask);
    sigaction(signalNumber, &action, nullptr);
}

// A resize: the width is asked again, and the next key read draws the screen anew. Output
// under way goes on (SA_RESTART); the key wait polls, which a signal always ends.
void resizeOnSignal(int) {
    sizeChanged = 1;
    resumed = 1;
}

// A stop (Ctrl-Z, kill -TSTP): the shell gets an echoing terminal while the program is
// stopped; on continuing, keys are unechoed again. Only async-signal-safe calls.
void stopOnSignal(int signalNumber) {
    const int savedErrno = errno;
    if (settingsSaved) tcsetattr(STDIN_FILENO, TCSANOW, &savedSettings);
    handle(signalNumber, SIG_DFL);
    sigset_t stop;
    sigemptyset(&stop);
    sigaddset(&stop, signalNumber);
    sigprocmask(SIG_UNBLOCK, &stop, nullptr);
    raise(signalNumber);
    // Continued.
    handle(signalNumber, stopOnSignal);
    if (settingsSaved) tcsetattr(STDIN_FILENO, TCSANOW, &keySettings);
    resumed = 1;
    errno = savedErrno;
}

// Continued after a stop the program could not catch (SIGSTOP).
void continueOnSignal(int) {
    const int savedErrno = errno;
    if (settingsSaved) tcsetattr(STDIN_FILENO, TCSANOW, &keySettings);
    resumed = 1;
    errno = savedErrno;
}

void installSignalHandlers() {
    static bool installed = false;
    if (installed) return;
    installed = true;
    for (int signalNumber : {SIGINT, SIGTERM, SIGHUP, SIGQUIT})
        handle(signalNumber, restoreOnSignal);
    handle(SIGTSTP, stopOnSignal);
    handle(SIGCONT, continueOnSignal);
    handle(SIGWINCH, resizeOnSignal, SA_RESTART);
}

void redrawAfterResume() {
    resumed = 0;
    if (redrawScreen) redrawScreen();
    if (redrawLine) redrawLine();
    flush();
}

bool inputOpen = false;

void askSize() {
    if (!sizeChanged) return;
    sizeChanged = 0;
    winsize size = {};
    const bool known = ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) == 0;
    width = known && size.ws_col > 0 ? size.ws_col : screenColumns;
    height = known ? size.ws_row : 0;
}

bool tooSmall() {
    if (minimumRows <= 0 || !isatty(STDIN_FILENO) || !isatty(STDOUT_FILENO)) return false;
    askSize();
    return height > 0 && height < minimumRows;
}

// Keys typed meanwhile are dropped, so none acts on a screen the user cannot see. The short
// poll also covers a resize that lands between the check and the wait. False at the end of
// input.
bool waitToGrow() {
    const std::string line = "\x1b[H\x1b[2JThe terminal is too small: make it at least " +
                             std::to_string(minimumRows) + " rows high.";
    std::fwrite(line.data(), 1, line.size(), stdout);
    flush();
    while (tooSmall()) {
        pollfd request = {STDIN_FILENO, POLLIN, 0};
        if (poll(&request, 1, 100) <= 0) continue;
        unsigned char byte = 0;
        const ssize_t got = ::read(STDIN_FILENO, &byte, 1);
        if (got == 0 || (got < 0 && errno != EINTR)) return false;
    }
    // A key typed while the line showed may still wait unread (the terminal grew before this
    // loop looked at it): it goes too.
    tcflush(STDIN_FILENO, TCIFLUSH);
    resumed = 1;
    return true;
}

void restoreAtExit() {
    close();
}

// Waits without limit when timeoutMs is negative. False at the end of input or on timeout.
bool readByte(unsigned char& byte, int timeoutMs) {
    for (;;) {
        if (tooSmall() && !waitToGrow()) return false;
        if (resumed) redrawAfterResume();
        pollfd request = {STDIN_FILENO, POLLIN, 0};
        int ready = poll(&request, 1, timeoutMs);
        if (ready == 0) return false;
        if (ready < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        ssize_t got = ::read(STDIN_FILENO, &byte, 1);
        if (got == 1) return true;
        if (got < 0 && errno == EINTR) continue;
        return false;
    }
}

// The bytes of a terminal's escape sequence arrive together; a lone Esc has nothing behind it.
constexpr int sequenceGapMs = 50;

// After an Esc: swallows the rest of a sequence. True when there was one.
bool swallowSequence() {
    unsigned char byte = 0;
    if (!readByte(byte, sequenceGapMs)) return false;
    if (byte == '[') {
        while (readByte(byte, sequenceGapMs)) {
            if (byte >= 0x40 && byte <= 0x7e) break;
        }
    } else if (byte == 'O') {
        readByte(byte, sequenceGapMs);
    }
    return true;
}

// Length of the UTF-8 sequence that starts at text[i] when it is valid and no C1 control
// (those would act on a terminal), else 0.
size_t validSequenceLength(const std::string& text, size_t i) {
    auto byte = [&](size_t k) { return static_cast<unsigned char>(text[k]); };
    unsigned char lead = byte(i);
    size_t length = 0;
    uint32_t codePoint = 0;
    if (lead >= 0xc2 && lead <= 0xdf) {
        length = 2;
        codePoint = lead & 0x1f;
    } else if (lead >= 0xe0 && lead <= 0xef) {
        length = 3;
        codePoint = lead & 0x0f;
    } else if (lead >= 0xf0 && lead <= 0xf4) {
        length = 4;
        codePoint = lead & 0x07;
    } else {
        return 0;
    }
    if (i + length > text.size()) return 0;
    for (size_t k = 1; k < length; ++k) {
        if ((byte(i + k) & 0xc0) != 0x80) return 0;
        codePoint = (codePoint << 6) | (byte(i + k) & 0x3f);
    }
    static constexpr uint32_t smallest[] = {0, 0, 0x80, 0x800, 0x10000};
    if (codePoint < smallest[length] || codePoint > 0x10ffff) return 0;
    if (codePoint >= 0xd800 && codePoint <= 0xdfff) return 0;
    if (codePoint < 0xa0) return 0;
    return length;
}

void emit(const std::string& bytes) {
    std::fwrite(bytes.data(), 1, bytes.size(), stdout);
}

}  // namespace

std::string showable(const std::string& text) {
    std::string shown;
    shown.reserve(text.size());
    for (size_t i = 0; i < text.size();) {
        unsigned char byte = static_cast<unsigned char>(text[i]);
        if (byte >= 0x20 && byte < 0x7f) {
            shown += text[i++];
            continue;
        }
        size_t length = byte >= 0x80 ? validSequenceLength(text, i) : 0;
        if (length == 0) {
            shown += '?';
            ++i;
        } else {
            shown.append(text, i, length);
            i += length;
        }
    }
    return shown;
}

int columns() {
    askSize();
    return width;
}

void setMinimumRows(int rows) {
    minimumRows = rows;
}

void gotoXY(int column, int row) {
    std::fprintf(stdout, "\x1b[%d;%dH", row, column);
    cursorColumn = column;
    cursorRow = row;
}

void clearScreen() {
    emit("\x1b[H\x1b[2J");
    cursorColumn = 1;
    cursorRow = 1;
}

void onResume(std::function<void()> redraw) {
    redrawScreen = std::move(redraw);
}

void clearToEndOfLine() {
    // With the last column written the cursor rests on it, and erasing would take that cell.
    if (cursorColumn > columns()) return;
    emit("\x1b[K");
}

void write(const std::string& text) {
    std::string shown = showable(text);
    std::string out;
    out.reserve(shown.size());
    const int last = columns();
    for (size_t i = 0; i < shown.size() && cursorColumn <= last; ++cursorColumn) {
        size_t length = 1;  // one cell: a character with its continuation bytes
        while (i + length < shown.size() &&
               (static_cast<unsigned char>(shown[i + length]) & 0xc0) == 0x80) {
            ++length;
        }
        bool cut = cursorColumn == last && i + length < shown.size();
        if (cut) {
            out += '~';
        } else {
            out.append(shown, i, length);
        }
        i += length;
    }
    emit(out);
}

void cprintf(const char* format, ...) {
    va_list arguments;
    va_start(arguments, format);
    va_list copy;
    va_copy(copy, arguments);
    int length = std::vsnprintf(nullptr, 0, format, copy);
    va_end(copy);
    std::string text;
    if (length > 0) {
        text.resize(static_cast<size_t>(length) + 1);
        std::vsnprintf(text.data(), text.size(), format, arguments);
        text.resize(static_cast<size_t>(length));
    }
    va_end(arguments);
    write(text);
}

void flush() {
    std::fflush(stdout);
}

void open() {
    if (inputOpen) return;
    inputOpen = true;
    termios settings;
    if (tcgetattr(STDIN_FILENO, &settings) != 0) return;
    savedSettings = settings;
    settingsSaved = 1;
    installSignalHandlers();
    std::atexit(restoreAtExit);
    settings.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO);
    settings.c_iflag &= ~static_cast<tcflag_t>(ICRNL);
    settings.c_cc[VMIN] = 1;
    settings.c_cc[VTIME] = 0;
    keySettings = settings;
    tcsetattr(STDIN_FILENO, TCSANOW, &settings);
}

void close() {
    flush();
    if (!settingsSaved) return;
    tcsetattr(STDIN_FILENO, TCSANOW, &savedSettings);
    settingsSaved = 0;
}

int readKey() {
    flush();
    open();
    unsigned char byte = 0;
    if (!readByte(byte, -1)) return keyEndOfInput;
    if (byte == 0x1b && swallowSequence()) return keyExtended;
    return byte;
}

std::string readLine(size_t maxBytes) {
    open();
    std::string line;
    size_t cells = 0;  // characters in the line, one cell each
    const int startColumn = cursorColumn, startRow = cursorRow;
    // Cells from the start to the right edge; the last one stays free for the cursor when the
    // line is longer than the room, so that the terminal never wraps it.
    auto room = [&] { return static_cast<size_t>(std::max(1, columns() - startColumn + 1)); };
    auto showField = [&] {
        size_t skip = cells < room() ? 0 : cells - (room() - 1);
        size_t from = 0;
        for (; skip > 0 && from < line.size(); --skip) {
            ++from;
            while (from < line.size() && (static_cast<unsigned char>(line[from]) & 0xc0) == 0x80)
                ++from;
        }
        gotoXY(startColumn, startRow);
        emit(line.substr(from));
        cursorColumn = startColumn + static_cast<int>(cells < room() ? cells : room() - 1);
        clearToEndOfLine();
    };
    redrawLine = showField;
    auto eraseLast = [&] {
        if (line.empty()) return;
        while (!line.empty() && (static_cast<unsigned char>(line.back()) & 0xc0) == 0x80) {
            line.pop_back();
        }
        if (!line.empty()) line.pop_back();
        const bool shownWhole = cells < room();
        --cells;
        if (shownWhole) {
            emit("\b \b");
            --cursorColumn;
        } else {
            showField();
        }
    };
    for (;;) {
        flush();
        unsigned char byte = 0;
        if (!readByte(byte, -1)) break;
        if (byte == '\r' || byte == '\n') break;
        if (byte == 0x08 || byte == 0x7f) {
            eraseLast();
            continue;
        }
        if (byte == 0x1b) {
            if (!swallowSequence()) {
                while (!line.empty()) eraseLast();
            }
            continue;
        }
        if (byte < 0x20) continue;
        std::string typed(1, static_cast<char>(byte));
        if (byte >= 0x80) {
            size_t expected = byte >= 0xf0 ? 4 : byte >= 0xe0 ? 3 : byte >= 0xc0 ? 2 : 1;
            unsigned char more = 0;
            while (typed.size() < expected && readByte(more, sequenceGapMs)) {
                typed += static_cast<char>(more);
            }
            if (validSequenceLength(typed, 0) != typed.size()) continue;
        }
        if (line.size() + typed.size() > maxBytes) {
            emit("\a");
            continue;
        }
        line += typed;
        ++cells;
        if (cells < room()) {
            emit(typed);
            ++cursorColumn;
        } else {
            showField();
        }
    }
    redrawLine = nullptr;
    flush();
    return line;
}

}  // namespace dos::console
