// Child programs: command lines through the interpreter, the viewer and the shell.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace core {

struct Program;

// The longest command line DOS hands to a program.
inline constexpr int commandLineRoom = 127;

// The longest command text the interpreter takes: a DOS command tail holds 127 bytes, and
// "/c ", in front, and the closing carriage return take four of them.
inline constexpr int commandTextRoom = 123;

// A command line as the user reads it: pieces joined by one blank. Command pieces are the
// user's own text (a viewer setting, an archiver and its switches, ">NUL") and are read by the
// interpreter; a name or a DOS path is data and reaches the program as one argument, whatever
// it holds, and is never read as command text.
struct CommandLine {
    enum class Kind { command, name, path };
    struct Piece {
        Kind kind;
        std::string text;
    };
    std::vector<Piece> pieces;

    CommandLine& command(std::string_view text);
    CommandLine& name(std::string_view text);     // passed exactly as it is
    CommandLine& path(std::string_view dosPath);  // passed as the host path
};
std::string shownCommandLine(const CommandLine& line);

// Runs the line through the command interpreter (COMSPEC, else /bin/sh) and waits. Returns 0
// when the interpreter was started, whatever the command did; -1 when it could not be started
// or its command pieces are longer than commandTextRoom (names and paths do not count).
int runCommandLine(Program& p, const CommandLine& line);
int runCommandLine(Program& p, std::string_view text);  // command text alone

void setViewer(Program& p);             // Alt-V
void viewFile(Program& p, int window);  // E
void dosShell(Program& p, int window);  // Alt-O

}  // namespace core
