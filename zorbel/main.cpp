/*
 * Answers the command line or prepares the DOS drives, then hands one Program to start-up and the
 * command loop.
 */
#include <cstdio>
#include <string>

#include "core/core.h"
#include "platform/dos/dos.h"
#include "zorbel/commands.h"

namespace {

constexpr const char* usageText =
    "Usage: zorbel\n"
    "Two-window file manager and archive front end for BBS operators.\n"
    "zorbel takes no arguments: the drives come from DOS_DRIVES (for example\n"
    "'C=/srv/bbs;D=/home/sysop'), the settings from ZORBEL.DEF. Inside, F1 shows\n"
    "help and Alt-X ends the program.\n"
    "\n"
    "  --help     show this help and exit\n"
    "  --version  show the version and exit\n";

// Returns the exit code when the command line answers by itself, -1 to start the program.
int answerCommandLine(int argc, char** argv) {
    // Also covers an argc of 0, so argv[1] is read only when it exists.
    if (argc < 2) return -1;
    const std::string argument = argv[1];
    // Help followed by a further argument, as in --help x, falls through to the unknown option
    // message and exit code 2.
    if (argc == 2 && (argument == "--help" || argument == "-h")) {
        std::fputs(usageText, stdout);
        return 0;
    }
    if (argc == 2 && (argument == "--version" || argument == "-V")) {
        std::fputs("zorbel 1.51\n", stdout);
        return 0;
    }
    if (!argument.empty() && argument[0] == '-')
        std::fputs("zorbel: unknown option\n", stderr);
    else
        std::fputs("zorbel: takes no arguments\n", stderr);
    std::fputs(usageText, stderr);
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    if (int answered = answerCommandLine(argc, argv); answered >= 0) return answered;
    std::string error;
    if (!dos::initDrives(error)) {
        std::fprintf(stderr, "zorbel: %s\n", error.c_str());
        return 1;
    }
    // Static, because the terminal-lost hook set in startUp keeps a reference to it, which must
    // stay valid until the process ends.
    static core::Program program;
    core::startUp(program);
    // Does not return, so no exit code is given here.
    core::commandLoop(program);
}
