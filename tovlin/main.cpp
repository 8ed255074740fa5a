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

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fputs("\n\aTovlin -- Make GENERIC.CTL file for use with Zorbel 1.51 and up\n", stdout);
        std::fputs("\nTovlin scans the designated drive(s) for all directories, then", stdout);
        std::fputs("\nprompts the Sysop for descriptions for each directory to be included\n",
                   stdout);
        std::fputs("\nUsage:  tovlin drive1: [drive2: drive3: ...]\n", stdout);
        return 1;
    }
    std::string driveError;
    // Comes before console::open, so its error can go out through plain printf without clearing a
    // screen.
    if (!dos::initDrives(driveError)) {
        std::printf("\n\aError: %s\n", driveError.c_str());
        return 1;
    }

    tovlin::DirectoryList list;
    if (!tovlin::startList(list)) failWith("Memory allocation failure...");

    console::open();
    console::clearScreen();
    console::gotoXY(23, 1);
    console::write("Tovlin -- An Zorbel Sysop Utility");

    tovlin::ScanState scan;
    // The scan only borrows the list. One ScanState serves all arguments, so leftOut gathers the
    // refusals of every drive for the report at the end.
    scan.list = &list;
    scan.progress = showProgress;
    int total = 0;
    for (int i = 1; i < argc; ++i) {
        // Restarts for each argument and is added to total below: drives with 12 and 5 listed
        // directories give 17, the figure the prompts count up to.
        scan.counter = 0;
        std::string argument = upperCase(argv[i]);
        console::gotoXY(10, 10);
        console::cprintf("Getting directory list from %s", argument.c_str());
        if (tovlin::scanArgument(scan, argument) == tovlin::ScanResult::outOfMemory) {
            failWith("Memory allocation failure...");
        }
        total += scan.counter;
    }

    // With nothing listed there is no question and no save, so an existing GENERIC.CTL stays as it
    // is.
    if (total != 0) {
        tovlin::askDescriptions(list, total);
        if (tovlin::offerSave(list) == tovlin::SaveResult::failed) {
            failWith("File open failure...");
        }
    }
    tovlin::releaseList(list);

    // Clearing and closing must come before the report, or the clear would wipe the text the sysop
    // is meant to read.
    console::clearScreen();
    console::close();
    reportLeftOut(scan.leftOut);
    std::printf("\nAll done...\n");
    return 0;
}
