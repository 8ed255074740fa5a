// Runs a real program in an 80x25 pseudo-terminal and reads its screen back through libvterm.
//
// Usage in a GoogleTest test (see tests/terminal/CMakeLists.txt, add_terminal_test):
//
//     term::Sandbox box;                            // temp dir, removed at the end
//     ASSERT_TRUE(term::makeTree(box.drive('C'), {term::file("UTIL/A.TXT", 100)}));
//     term::Options o = term::zorbelOptions(box);   // zorbel_launch.h: C:\ZORBEL, ZORBEL.DEF
//     // or by hand: o.program = term::tovlinBinary(); o.drives = box.dosDrives();
//     //             o.workingDirectory = box.drive('C');
//     term::Session s;
//     ASSERT_TRUE(s.start(o)) << s.error();
//     ASSERT_TRUE(s.waitForText("Press any key"));  // never sleep: wait on the screen
//     s.type(" ");
//     s.alt('x');                                   // ESC x, as xterm sends Meta
//     s.press(term::Key::F6, term::shift);
//     EXPECT_EQ(s.rowText(0).substr(34, 10), "[ Zorbel ]");
//     EXPECT_EQ(s.cell(0, 0).ch, U'\u2552');        // or s.cp437At(0, 0) == 0xD5
//     EXPECT_EQ(s.waitForExit(), 0);
//     EXPECT_NE(s.screenText().find("Have a nice day!!"), std::string::npos);
//
// Rules of thumb: wait for what the program draws before typing (input typed before the
// program has set up its terminal may be flushed), and after a lone Esc wait for its effect
// before the next key (Esc followed at once by a letter reads as Alt+letter). All waits default
// to kTimeout, generous for sanitizer builds; a failed wait returns an AssertionResult that
// carries the screen, so ASSERT_TRUE(s.waitForText(...)) explains itself.
#pragma once

#include <gtest/gtest.h>
#include <sys/types.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace term {

using namespace std::chrono_literals;
using Millis = std::chrono::milliseconds;

// Long enough for a Java archiver (jlha) to start on a loaded machine; a wait that succeeds
// returns at once.
inline constexpr Millis kTimeout = 30s;
inline constexpr int kRows = 25;
inline constexpr int kColumns = 80;

// Programs built by this tree (absolute paths, set by the build).
std::string zorbelBinary();
std::string tovlinBinary();
std::string probeBinary();  // the harness's own test program

struct Options {
    std::string program;                 // path; a bare name is looked up along PATH
    std::vector<std::string> arguments;  // after argv[0]
    std::string drives;                  // DOS_DRIVES; left unset when empty
    std::string workingDirectory;        // empty: the test's own
    // Sets or overrides variables of the child; an entry with std::nullopt unsets one.
    std::vector<std::pair<std::string, std::optional<std::string>>> environment;
    std::string termName = "xterm-256color";
    int rows = kRows;
    int columns = kColumns;
    bool stdinFromNull = false;  // standard input from /dev/null instead of the terminal
};

enum class Key {
    Enter,
    Tab,
    BackTab,
    Backspace,
    Esc,
    Up,
    Down,
    Left,
    Right,
    Ins,
    Del,
    Home,
    End,
    PgUp,
    PgDn,
    F1,
    F2,
    F3,
    F4,
    F5,
    F6,
    F7,
    F8,
    F9,
    F10,
    F11,
    F12,
};

enum Modifier : int { none = 0, shift = 1, alt = 2, ctrl = 4 };

struct Cell {
    char32_t ch = U' ';  // first codepoint of the cell (blank when empty)
    int fg = -1;         // palette index 0..255; -1 = terminal default
    int bg = -1;
    bool bold = false;
    bool reverse = false;
    bool underline = false;
    bool blink = false;
};

// The CP437 byte whose usual Unicode glyph is `ch` (ASCII as itself), or -1.
int cp437FromUnicode(char32_t ch);
// The Unicode glyph of a CP437 byte.
char32_t unicodeFromCp437(uint8_t byte);
// PC text attribute of a cell, reading palette indexes 0..15 as PC colours (red and blue bits
// swapped), bold on a dark foreground as its bright form, default colours as 7 on 0.
int pcAttribute(const Cell& cell);

class Session {
  public:
    Session();
    // Hangs up and reaps a child that is still running; in a test that has failed, prints the
    // last screen first.
    ~Session();
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    // Starts the program in a fresh pseudo-terminal. False with error() when it cannot start.
    bool start(const Options& options);
    const std::string& error() const { return error_; }
    pid_t pid() const { return pid_; }

    // Input. Text goes as its bytes; keys as xterm sends them in the terminal's current modes
    // (cursor keys follow application-cursor mode). Alt sends the ESC prefix.
    void type(std::string_view text);
    void press(Key key, int modifiers = none);
    void alt(char letter);
    void ctrl(char letter);  // Ctrl-A is 0x01 ...
    void sendRaw(std::string_view bytes);
    // Resizes the terminal; the program gets SIGWINCH.
    void resize(int rows, int columns);

    // Waits; each reads output until the condition holds, the program ends or time runs out.
    testing::AssertionResult waitForText(std::string_view text, Millis timeout = kTimeout);
    testing::AssertionResult waitForText(int row, std::string_view text, Millis timeout = kTimeout);
    // The row, without trailing blanks, equals `text`.
    testing::AssertionResult waitForRow(int row, std::string_view text, Millis timeout = kTimeout);
    testing::AssertionResult waitUntil(const std::function<bool(const Session&)>& condition,
                                       std::string_view what, Millis timeout = kTimeout);
    // Exit code (128 + signal for a signal), -1 when still running after the timeout.
    int waitForExit(Millis timeout = kTimeout);
    // Reads whatever output is pending, without waiting.
    void poll();

    // The screen. Rows and columns are 0-based. After the program ends this is what it left on
    // the terminal's normal screen (the alternate screen is gone by then).
    Cell cell(int row, int column) const;
    int cp437At(int row, int column) const;  // cp437FromUnicode of the cell
    std::string rowText(int row) const;      // UTF-8, full width, trailing blanks kept
    std::string screenText() const;          // rows without trailing blanks, '\n' after each
    std::string cp437Row(int row) const;     // the row as CP437 bytes ('?' for others)
    // Lines scrolled off the top of the normal screen, oldest first.
    const std::vector<std::string>& scrollback() const { return scrollback_; }
    // Every byte the program wrote, as written.
    const std::string& rawOutput() const { return raw_; }
    std::pair<int, int> cursor() const;  // row, column
    bool cursorVisible() const { return cursorVisible_; }
    bool running() const { return pid_ > 0 && !exited_; }

    // Screen with row numbers, for failure messages.
    std::string dump() const;

  private:
    struct Terminal;
    bool readSome(Millis wait);
    void reap(bool block);
    void flushReplies();

    std::unique_ptr<Terminal> vt_;
    int master_ = -1;
    pid_t pid_ = -1;
    bool exited_ = false;
    int exitCode_ = -1;
    bool eof_ = false;
    bool cursorVisible_ = true;
    std::string error_;
    std::string program_;
    std::string raw_;
    std::string pendingReplies_;
    std::vector<std::string> scrollback_;

    friend struct TerminalCallbacks;
};

// A temporary directory for one test: drive roots below it, a HOME, removed on destruction.
class Sandbox {
  public:
    Sandbox();
    ~Sandbox();
    Sandbox(const Sandbox&) = delete;
    Sandbox& operator=(const Sandbox&) = delete;

    const std::string& root() const { return root_; }
    // Host directory of a drive's root, created on first use.
    std::string drive(char letter);
    // DOS_DRIVES for every drive made so far, in letter order: "C=/...;D=/...".
    std::string dosDrives() const;
    std::string home();  // created on first use
    // A directory below the root (not a drive), created on first use.
    std::string directory(const std::string& name);

  private:
    std::string root_;
    std::vector<char> drives_;
};

// One item of a fixture tree. Paths use '/' and are relative to the tree root; parents are
// made as needed.
struct TreeItem {
    std::string path;
    int64_t size = 0;        // bytes of filler; ignored when content is given
    std::string mtime;       // "YYYY-MM-DD HH:MM:SS" local time; empty keeps the current time
    std::string content;     // exact bytes
    bool directory = false;  // a directory instead of a file
    bool readOnly = false;   // mode 0444 (0555 for a directory)
};

inline TreeItem file(std::string path, int64_t size, std::string mtime = {}) {
    TreeItem item;
    item.path = std::move(path);
    item.size = size;
    item.mtime = std::move(mtime);
    return item;
}

inline TreeItem textFile(std::string path, std::string content, std::string mtime = {}) {
    TreeItem item;
    item.path = std::move(path);
    item.content = std::move(content);
    item.mtime = std::move(mtime);
    return item;
}

inline TreeItem dir(std::string path, std::string mtime = {}) {
    TreeItem item;
    item.path = std::move(path);
    item.mtime = std::move(mtime);
    item.directory = true;
    return item;
}

// Makes the items below `root`. Directory times are set after all files are written, so they
// survive. False with a message when something cannot be made.
testing::AssertionResult makeTree(const std::string& root, const std::vector<TreeItem>& items);

}  // namespace term
