// The ncurses backend on a pseudo-terminal.
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <clocale>
#include <csignal>
#include <cstdlib>

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/kit/console.h"
#include "platform/kit/headless.h"
#include "platform/kit/keys.h"
#include "platform/kit/screen.h"
#include "platform/kit/video.h"
#include "platform/kit/window.h"

namespace {

// Runs the kit's ncurses backend on the slave end of a pseudo-terminal and judges it by the raw
// bytes that reach the master end. A test opens a pty, starts video on it, draws through windows
// and reads back what a refresh sent; keys go the other way, typed into the master and decoded by
// the kit. Reading empties the stream, so a test drains before the step it wants to measure. The
// locale is set before video starts, because the output is UTF-8 or plain ASCII according to it.
struct Pty {
    int master = -1, slave = -1;
    // The size goes in at opening, so the backend finds it when it starts. If openpty fails, both
    // ends are -1 and the destructor closes neither.
    Pty(int rows, int cols) {
        winsize ws{};
        ws.ws_row = static_cast<unsigned short>(rows);
        ws.ws_col = static_cast<unsigned short>(cols);
        if (openpty(&master, &slave, nullptr, nullptr, &ws) != 0) master = slave = -1;
        if (master >= 0) fcntl(master, F_SETFL, fcntl(master, F_GETFL) | O_NONBLOCK);
    }
    ~Pty() {
        kit::headless::start();  // lets go of the terminal before it closes
        if (master >= 0) close(master);
        if (slave >= 0) close(slave);
    }
    // Everything the program sent so far.
    std::string drain() const {
        std::string out;
        char buffer[4096];
        for (;;) {
            // Fifty milliseconds of silence count as the end of the output. An empty result means
            // nothing arrived in that time, which is how the tests show that a refresh sent
            // nothing.
            pollfd p{master, POLLIN, 0};
            if (poll(&p, 1, 50) <= 0) break;
            const ssize_t n = read(master, buffer, sizeof buffer);
            if (n <= 0) break;
            out.append(buffer, static_cast<size_t>(n));
        }
        return out;
    }
    void resize(int rows, int cols) const {
        winsize ws{};
        ws.ws_row = static_cast<unsigned short>(rows);
        ws.ws_col = static_cast<unsigned short>(cols);
        ioctl(master, TIOCSWINSZ, &ws);
        // A pty from openpty is not this process's controlling terminal, so the new size alone
        // brings no signal here; the test sends SIGWINCH itself.
        kill(getpid(), SIGWINCH);
    }
    void type(const std::string& bytes) const {
        // A failed ASSERT leaves this helper but not the test that called it.
        ASSERT_EQ(write(master, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
    }
};

TEST(Terminal, UnusableTerminalsGiveNoAdapterAndAreLeftAlone) {
    struct Case {
        const char* name;
        int rows, cols;
        const char* term;
    };
    // The smallest usable screen is 80x24, so the first two cases miss it by one column and by one
    // row. The others are large enough, which leaves the terminal type as the reason to refuse.
    const std::vector<Case> cases = {
        {"TooNarrow", 25, 79, "xterm-256color"},
        {"TooShort", 23, 80, "xterm-256color"},
        {"UnknownType", 25, 80, "no-such-terminal"},
        {"NoCursorAddressing", 25, 80, "dumb"},
        {"NoType", 25, 80, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Pty pty(c.rows, c.cols);
        ASSERT_GE(pty.master, 0);
        EXPECT_EQ(kit::startVideoOn(pty.slave, pty.slave, c.term), kit::adapterNone);
        EXPECT_EQ(pty.drain(), "");
    }
    int pipeFds[2];
    ASSERT_EQ(pipe(pipeFds), 0);
    // The type is a good one, so the refusal comes from the descriptors: a pipe is no terminal.
    EXPECT_EQ(kit::startVideoOn(pipeFds[0], pipeFds[1], "xterm-256color"), kit::adapterNone);
    close(pipeFds[0]);
    close(pipeFds[1]);
}

TEST(Terminal, SendsOnlyWhatChangedAndDecodesKeys) {
    std::setlocale(LC_CTYPE, "C.UTF-8");
    Pty pty(25, 80);
    ASSERT_GE(pty.master, 0);
    ASSERT_EQ(kit::startVideoOn(pty.slave, pty.slave, "xterm-256color"), kit::adapterVga);
    kit::openWindow(0, 0, 24, 79, kit::boxDouble, 0x1F, 0x17);
    kit::writeAt(3, 3, 0x1E, "Hello");
    kit::refreshScreen();
    const std::string first = pty.drain();
    EXPECT_NE(first.find("Hello"), std::string::npos);
    EXPECT_NE(first.find("\xe2\x95\x94"), std::string::npos);  // the frame corner in UTF-8

    kit::refreshScreen();
    EXPECT_EQ(pty.drain(), "");  // nothing changed, nothing sent

    // One letter differs from what is shown. Twenty bytes leave room for a cursor move, a colour
    // and that letter, but not for a repaint.
    kit::writeAt(3, 3, 0x1E, "Jello");
    kit::refreshScreen();
    const std::string change = pty.drain();
    EXPECT_NE(change.find('J'), std::string::npos);
    EXPECT_EQ(change.find("ello"), std::string::npos);
    EXPECT_LT(change.size(), 20u) << testing::PrintToString(change);

    // The function key and a letter arrive in one write: the decoder must take the sequence up to
    // its tilde and leave the x for the next call.
    pty.type("\x1b[17;2~x");
    EXPECT_EQ(kit::readKey(), kit::keyShiftF6);
    EXPECT_EQ(kit::readKey(), kit::charKey('x'));
    pty.type("\x1b");
    EXPECT_EQ(kit::readKey(), kit::keyEsc);  // after the short wait
    pty.type("\x1bx");
    EXPECT_EQ(kit::readKey(), kit::altKey('x'));
    pty.drain();

    kit::stopVideo();
    const std::string end = pty.drain();
    EXPECT_NE(end.find("\x1b[?1049l"), std::string::npos);  // the normal screen is back
}

TEST(Terminal, BlanksInsideARowGoOutAsOneErase) {
    std::setlocale(LC_CTYPE, "C.UTF-8");
    Pty pty(30, 100);
    ASSERT_GE(pty.master, 0);
    ASSERT_EQ(kit::startVideoOn(pty.slave, pty.slave, "xterm-256color"), kit::adapterVga);
    EXPECT_EQ(kit::screenRows(), 30);
    EXPECT_EQ(kit::screenCols(), 100);
    int list = kit::openWindow(3, 1, 10, 97, kit::boxNone, 0x0E, 0x0E);
    ASSERT_GT(list, 0);
    kit::refreshScreen();
    pty.drain();
    // A bar over a wide row: a name, seventy blanks, the figures.
    std::string row = "FILE1.DAT" + std::string(70, ' ') + "0 12-30-26 22:11:34";
    // The bar has its own attribute, so its blanks differ from the blanks already there and
    // something must be sent for them. The expected sequence erases 70 cells in place.
    kit::writeAt(2, 0, 0x70, row);
    kit::refreshScreen();
    const std::string sent = pty.drain();
    EXPECT_NE(sent.find("\x1b[70X"), std::string::npos) << testing::PrintToString(sent);
    EXPECT_EQ(sent.find("          "), std::string::npos) << testing::PrintToString(sent);
    EXPECT_LT(sent.size(), 60u) << testing::PrintToString(sent);
}

TEST(Terminal, ResizeRedrawsTheWholeScreen) {
    std::setlocale(LC_CTYPE, "C.UTF-8");
    Pty pty(25, 80);
    ASSERT_EQ(kit::startVideoOn(pty.slave, pty.slave, "xterm-256color"), kit::adapterVga);
    kit::openWindow(0, 0, 24, 79, kit::boxNone, 0x07, 0x07);
    kit::writeAt(3, 3, 0x0E, "Hello");
    kit::refreshScreen();
    pty.drain();

    pty.resize(30, 100);
    kit::refreshScreen();
    EXPECT_NE(pty.drain().find("Hello"), std::string::npos);

    // Below 80x24 a message replaces the picture. The window keeps its text meanwhile, so growing
    // back shows it without another write.
    pty.resize(20, 60);
    kit::refreshScreen();
    const std::string small = pty.drain();
    EXPECT_NE(small.find("too small: make it at least 80x24"), std::string::npos);
    EXPECT_EQ(small.find("Hello"), std::string::npos);

    pty.resize(25, 80);
    kit::refreshScreen();
    EXPECT_NE(pty.drain().find("Hello"), std::string::npos);
}

TEST(Terminal, PlainLocaleGetsAsciiLookalikesOnly) {
    const char* old = std::getenv("LC_ALL");
    // Copied before setenv, which may invalidate the pointer. Later the pointer is just compared
    // with null, to tell an unset variable from an empty one.
    const std::string saved = old != nullptr ? old : "";
    setenv("LC_ALL", "C", 1);
    std::setlocale(LC_CTYPE, "C");
    {
        // The inner block ends the pty, and with it the video, before the locale is put back.
        Pty pty(25, 80);
        ASSERT_EQ(kit::startVideoOn(pty.slave, pty.slave, "xterm-256color"), kit::adapterVga);
        kit::openWindow(0, 0, 4, 20, kit::boxDouble, 0x1F, 0x1F);
        kit::writeAt(0, 0, 0x1E, "caf\xc3\xa9 \xfb");
        kit::refreshScreen();
        const std::string out = pty.drain();
        EXPECT_NE(out.find("cafe *"), std::string::npos);
        EXPECT_NE(out.find("+==="), std::string::npos);
        // Taken as unsigned char: as a signed char, a byte above 0x7F would be negative and pass.
        for (unsigned char c : out) EXPECT_LT(c, 0x80);
    }
    if (old != nullptr)
        setenv("LC_ALL", saved.c_str(), 1);
    else
        unsetenv("LC_ALL");
    std::setlocale(LC_CTYPE, "C.UTF-8");
}

}  // namespace
