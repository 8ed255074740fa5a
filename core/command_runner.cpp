#include <string>

#include "core/core.h"
#include "platform/dos/dos.h"

namespace core {

CommandLine& CommandLine::command(std::string_view text) {
    pieces.push_back({Kind::command, std::string(text)});
    return *this;
}

CommandLine& CommandLine::name(std::string_view text) {
    pieces.push_back({Kind::name, std::string(text)});
    return *this;
}

CommandLine& CommandLine::path(std::string_view dosPath) {
    pieces.push_back({Kind::path, std::string(dosPath)});
    return *this;
}

std::string shownCommandLine(const CommandLine& line) {
    std::string shown;
    for (const CommandLine::Piece& piece : line.pieces) {
        if (&piece != &line.pieces.front()) shown += ' ';
        shown += piece.text;
    }
    return shown;
}

namespace {

// The room of a DOS command line holds what the interpreter reads: the command pieces. Names
// and paths go to the program as parameters of their own, whatever their length.
int commandTextLength(const CommandLine& line) {
    int length = 0;
    for (const CommandLine::Piece& piece : line.pieces)
        if (piece.kind == CommandLine::Kind::command)
            length += static_cast<int>(piece.text.size()) + (length > 0 ? 1 : 0);
    return length;
}

}  // namespace

int runCommandLine(Program& p, const CommandLine& line) {
    (void)p;
    if (commandTextLength(line) > commandTextRoom) return -1;
    // The interpreter reads only the command pieces; every name and path is a positional
    // parameter, quoted where it is expanded.
    std::string text;
    std::vector<std::string> data;
    for (const CommandLine::Piece& piece : line.pieces) {
        if (&piece != &line.pieces.front()) text += ' ';
        if (piece.kind == CommandLine::Kind::command) {
            text += piece.text;
            continue;
        }
        std::string number = std::to_string(data.size() + 1);
        text += "\"${" + number + "}\"";
        if (piece.kind == CommandLine::Kind::path) {
            std::string host = dos::hostPath(piece.text);
            data.push_back(host.empty() ? piece.text : host);
        } else {
            data.push_back(piece.text);
        }
    }
    return dos::runCommand(text, data) < 0 ? -1 : 0;
}

int runCommandLine(Program& p, std::string_view text) {
    return runCommandLine(p, CommandLine{}.command(text));
}

}  // namespace core
