// A tiny full-screen program for testing the terminal harness: it shows its environment, its
// open descriptors and a few coloured cells on the alternate screen, and echoes every input
// byte in hex.
//
//   term_probe [exit-code] [--app-keys] [--flood=N]
//
// Ctrl-R clears the echo row, Ctrl-T ends by SIGTERM, Ctrl-D leaves the alternate screen,
// writes "Goodbye from probe" and ends with the exit code. A resize shows the new size; the end
// of input ends the probe with 3.
#include <dirent.h>
#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

void put(const std::string& text) {
    size_t done = 0;
    while (done < text.size()) {
        ssize_t n = write(STDOUT_FILENO, text.data() + done, text.size() - done);
        if (n <= 0) return;
        done += static_cast<size_t>(n);
    }
}

std::string at(int row, int column) {
    return "\x1b[" + std::to_string(row + 1) + ";" + std::to_string(column + 1) + "H";
}

std::string env(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "(unset)";
}

volatile sig_atomic_t resized = 0;

std::string sizeText() {
    struct winsize size = {};
    ioctl(STDOUT_FILENO, TIOCGWINSZ, &size);
    return std::to_string(size.ws_col) + "x" + std::to_string(size.ws_row);
}

int openDescriptors() {
    int count = 0;
    if (DIR* fds = opendir("/proc/self/fd")) {
        while (dirent* entry = readdir(fds)) {
            if (entry->d_name[0] != '.') ++count;
        }
        closedir(fds);
        --count;  // the one reading the directory
    }
    return count;
}

void drawEcho(const std::string& input) {
    std::string line = "IN:";
    for (unsigned char c : input) {
        char hex[4];
        std::snprintf(hex, sizeof hex, " %02x", c);
        line += hex;
    }
    put(at(20, 0) + "\x1b[2K" + line + at(22, 10));
}

}  // namespace

int main(int argc, char** argv) {
    int exitCode = 0;
    bool appKeys = false;
    long flood = 0;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--app-keys") == 0) {
            appKeys = true;
        } else if (std::strncmp(argv[i], "--flood=", 8) == 0) {
            flood = std::atol(argv[i] + 8);
        } else {
            exitCode = std::atoi(argv[i]);
        }
    }

    struct termios saved;
    bool isTerminal = tcgetattr(STDIN_FILENO, &saved) == 0;
    if (isTerminal) {
        struct termios raw = saved;
        cfmakeraw(&raw);
        tcsetattr(STDIN_FILENO, TCSANOW, &raw);
    }
    for (long i = 0; i < flood; ++i) put("flood line " + std::to_string(i) + "\r\n");

    struct sigaction onResize = {};
    onResize.sa_handler = [](int) { resized = 1; };
    sigaction(SIGWINCH, &onResize, nullptr);
    char cwd[4096] = "?";
    if (!getcwd(cwd, sizeof cwd)) std::strcpy(cwd, "?");

    std::string screen = "\x1b[?1049h\x1b[H\x1b[2J\x1b[?25l";
    if (appKeys) screen += "\x1b[?1h\x1b=";
    screen += at(1, 0) + "TERM=" + env("TERM") + " SIZE=" + sizeText() +
              (isTerminal ? " STDIN=terminal" : " STDIN=other");
    screen += at(2, 0) + "DRIVES=" + env("DOS_DRIVES");
    screen += at(3, 0) + "CWD=" + cwd;
    screen += at(4, 0) + "EXTRA=" + env("PROBE_EXTRA");
    screen += at(7, 0) + "FDS=" + std::to_string(openDescriptors());
    screen += at(5, 0) +
              "\x1b[31;44mR\x1b[0m\x1b[1;33mB\x1b[0m\x1b[7mV\x1b[0m\x1b[93;100mH\x1b[0m"
              "\x1b[38;5;200;48;5;17mX\x1b[0m\x1b[5;4mK\x1b[0mD";
    screen += at(6, 0) + "\u2554\u2550\u2557\u2502\u2592\u00e9\u263a";
    screen += at(24, 79) + "Z";
    screen += at(0, 0) + "PROBE READY";
    put(screen);
    drawEcho("");

    // SIGWINCH is let in only while waiting, so that no resize is missed.
    sigset_t blocked, waiting;
    sigemptyset(&blocked);
    sigaddset(&blocked, SIGWINCH);
    sigprocmask(SIG_BLOCK, &blocked, &waiting);
    sigdelset(&waiting, SIGWINCH);

    std::string input;
    for (;;) {
        if (resized) {
            resized = 0;
            put(at(1, 0) + "\x1b[2KSIZE=" + sizeText() + at(22, 10));
        }
        struct pollfd in = {STDIN_FILENO, POLLIN, 0};
        if (ppoll(&in, 1, nullptr, &waiting) < 0) {
            if (errno == EINTR) continue;
            break;
        }
        unsigned char buffer[256];
        ssize_t n = read(STDIN_FILENO, buffer, sizeof buffer);
        if (n <= 0) break;
        for (ssize_t i = 0; i < n; ++i) {
            unsigned char c = buffer[i];
            if (c == 0x04) {
                put("\x1b[?1l\x1b>\x1b[?25h\x1b[?1049l");
                if (isTerminal) tcsetattr(STDIN_FILENO, TCSANOW, &saved);
                put("Goodbye from probe\r\nEXIT " + std::to_string(exitCode) + "\r\n");
                return exitCode;
            }
            if (c == 0x14) raise(SIGTERM);
            if (c == 0x12) {
                input.clear();
            } else {
                input += static_cast<char>(c);
            }
        }
        drawEcho(input);
    }
    return 3;
}
