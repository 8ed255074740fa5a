// tovlin drive1: [drive2: ...] -- scans the drives for directories, asks the sysop for their
// descriptions and writes GENERIC.CTL for zorbel's Generic BBS type.
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/dos/console.h"
#include "platform/dos/dos.h"
#include "tovlin/directory_list.h"
#include "tovlin/prompting.h"
#include "tovlin/scan.h"

namespace {

namespace console = dos::console;

// std::exit does not destroy main's locals, so on this path the list is not released node by node;
// the end of the process reclaims it.
[[noreturn]] void failWith(const std::string& text) {
    console::clearScreen();
    std::printf("\n\aError: %s", text.c_str());
    std::fflush(stdout);
    std::exit(1);
}

std::string upperCase(std::string text) {
    for (char& c : text) {
        // Only a to z change, whatever the locale; other bytes stay as they are. For 'd' the sum
        // is 100 - 97 + 65 = 68, which is 'D'.
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    }
    return text;
}

void showProgress(const std::string& path) {
    console::gotoXY(10, 12);
    console::write(path);
    // Removes the tail that a longer path shown before would leave on the row.
    console::clearToEndOfLine();
}

// What was left out stays on the terminal with the end text, so the sysop can act on it.
void reportLeftOut(const std::vector<tovlin::LeftOut>& leftOut) {
    if (leftOut.empty()) return;
    std::printf("\nNot in the list:\n");
    for (const tovlin::LeftOut& entry : leftOut) {
        std::printf("  %s -- %s\n", console::showable(entry.path).c_str(),
                    tovlin::leftOutText(entry.reason));
    }
}

constexpr const char* helpText =
    "Usage: tovlin DRIVE: [DRIVE: ...]\n"
    "Scans the drives (or directories) for all directories, asks for a\n"
    "description of each and writes GENERIC.CTL, the area list of Zorbel's\n"
    "Generic BBS type, in the current directory.\n"
    "\n"
    "  --help     show this help and exit\n"
    "  --version  show the version and exit\n";

// Options come before the scan: --help and --version answer and end; any other argument
// beginning with '-' is refused (no drive or DOS path begins so). Returns -1 to go on.
int answerOptions(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        const std::string argument = argv[i];
        if (argument == "--help" || argument == "-h") {
            std::fputs(helpText, stdout);
            return 0;
        }
        if (argument == "--version" || argument == "-V") {
            std::fputs("tovlin 1.51\n", stdout);
            return 0;
        }
        if (argument == "--") return -1;
        if (!argument.empty() && argument[0] == '-') {
            std::fprintf(stderr, "tovlin: unknown option '%s'\n%s",
                         console::showable(argument).c_str(), helpText);
            return 2;
        }
    }
    return -1;
}

// A drive letter that DOS_DRIVES does not map would be scanned as nothing and end in
// "All done...", as though the drive had no directories.
bool drivesMapped(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        const std::string argument = argv[i];
        if (argument == "--") continue;
        if (argument.size() < 2 || argument[1] != ':') continue;
        const unsigned char letter = static_cast<unsigned char>(argument[0]);
        if (!std::isalpha(letter)) continue;
        if (!dos::driveMapped(std::toupper(letter) - 'A')) {
            std::printf("\n\aError: Drive %c: is not mapped (see DOS_DRIVES)...\n",
                        std::toupper(letter));
            return false;
        }
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (int answered = answerOptions(argc, argv); answered >= 0) return answered;
    if (argc < 2) {
        std::fputs("\n\aTovlin -- Make GENERIC.CTL file for use with Zorbel 1.51 and up\n", stdout);
        std::fputs("\nTovlin scans the designated drive(s) for all directories, then", stdout);
        std::fputs("\nprompts the Sysop for descriptions for each directory to be included\n",
                   stdout);
        std::fputs("\nUsage:  tovlin drive1: [drive2: drive3: ...]\n", stdout);
        return 1;
    }
    std::string driveError;
    if (!dos::initDrives(driveError)) {
        std::printf("\n\aError: %s\n", driveError.c_str());
        return 1;
    }
    if (!drivesMapped(argc, argv)) return 1;

    tovlin::DirectoryList list;
    if (!tovlin::startList(list)) failWith("Memory allocation failure...");

    console::open();
    // The prompting screen's question is on row 15.
    console::setMinimumRows(15);
    console::clearScreen();
    console::gotoXY(23, 1);
    console::write("Tovlin -- An Zorbel Sysop Utility");

    tovlin::ScanState scan;
    scan.list = &list;
    scan.progress = showProgress;
    int total = 0;
    for (int i = 1; i < argc; ++i) {
        if (std::string(argv[i]) == "--") continue;
        scan.counter = 0;
        std::string argument = upperCase(argv[i]);
        console::gotoXY(10, 10);
        console::cprintf("Getting directory list from %s", argument.c_str());
        if (tovlin::scanArgument(scan, argument) == tovlin::ScanResult::outOfMemory) {
            failWith("Memory allocation failure...");
        }
        total += scan.counter;
    }

    if (total != 0) {
        tovlin::askDescriptions(list, total);
        if (tovlin::offerSave(list) == tovlin::SaveResult::failed) {
            failWith("File open failure...");
        }
    }
    tovlin::releaseList(list);

    console::clearScreen();
    console::close();
    reportLeftOut(scan.leftOut);
    std::printf("\nAll done...\n");
    return 0;
}
