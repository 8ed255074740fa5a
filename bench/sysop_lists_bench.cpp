// A FILES.BBS area on the headless kit: the time to read its list into a sysop window (each
// listed name looked up in the directory), then Alt-A of one file RUNS times (the picker's
// first file, the default description), its median time, and the heap taken per entry read and
// per entry added (from the second on). bench/sysop_lists.sh makes a directory of 100,000 files
// with a list of 10,000 lines and runs it.
//   sysop_lists_bench DIRECTORY [RUNS]
#include <malloc.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "core/core.h"
#include "platform/dos/dos.h"
#include "platform/kit/headless.h"
#include "platform/kit/kit.h"
#include "zorbel/commands.h"

namespace {

double msSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
        .count();
}

size_t heapInUse() {
    return mallinfo2().uordblks;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: sysop_lists_bench DIRECTORY [RUNS]\n");
        return 2;
    }
    const std::string directory = argv[1];
    const int runs = argc > 2 ? std::max(1, std::atoi(argv[2])) : 15;
    kit::headless::start();
    core::Program p;
    p.hooks.startVideo = [] { return kit::adapterCode(); };
    std::string error;
    if (!dos::initDrivesFrom("C=" + directory, directory, error)) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 2;
    }
    core::drawMainScreen(p);
    core::openFileWindows(p);
    p.sysopMode = true;
    core::FileWindow& fw = core::window(p, 0);
    const size_t heapBefore = heapInUse();
    auto start = std::chrono::steady_clock::now();
    core::changePath(p, 0, std::string("C:\\"));
    const double readMs = msSince(start);
    if (!fw.descriptionsShown) {
        std::fprintf(stderr, "no FILES.BBS list in %s\n", directory.c_str());
        return 2;
    }
    const int listed = fw.lastIndex + 1;
    const size_t heapRead = heapInUse();

    // The first entry added grows the window's tables to twice the list (their capacity was
    // the list's size): the heap per entry is counted from the second on.
    std::vector<double> addMs;
    size_t heapFirst = heapRead;
    for (int i = 0; i < runs; ++i) {
        kit::headless::typeKeys({kit::keyEnter, kit::keyEnter});
        start = std::chrono::steady_clock::now();
        core::runKey(p, kit::altKey('a'));
        addMs.push_back(msSince(start));
        if (i == 0) heapFirst = heapInUse();
    }
    const size_t heapAdded = heapInUse();
    if (fw.lastIndex + 1 != listed + runs) {
        std::fprintf(stderr, "Alt-A added %d entries, not %d\n", fw.lastIndex + 1 - listed, runs);
        return 1;
    }
    std::sort(addMs.begin(), addMs.end());
    std::printf("read ms %.1f entries %d heap_per_entry_read %.0f\n", readMs, listed,
                (static_cast<double>(heapRead) - static_cast<double>(heapBefore)) / listed);
    std::printf(
        "alt_a_median_ms %.2f runs %d heap_per_entry_added %.0f\n", addMs[addMs.size() / 2], runs,
        runs > 1 ? (static_cast<double>(heapAdded) - static_cast<double>(heapFirst)) / (runs - 1)
                 : 0.0);
    return 0;
}
