// Alt-U on a directory of ZIP archives (FILE_ID.DIZ in each) from the key to the written list,
// on the headless kit: the time and the peak memory of this process. bench/descriptions_vs_unzip.sh
// runs it against a shell loop of unzip -p over the same archives.
//   descriptions_bench DIRECTORY
#include <malloc.h>
#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <string>

#include "core/core.h"
#include "platform/dos/dos.h"
#include "platform/kit/headless.h"
#include "platform/kit/kit.h"
#include "zorbel/commands.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: descriptions_bench DIRECTORY\n");
        return 2;
    }
    std::string directory = argv[1];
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
    core::changePath(p, 0, std::string("C:\\"));
    if (!fw.descriptionsShown) {
        std::fprintf(stderr, "no FILES.BBS list in %s\n", directory.c_str());
        return 2;
    }
    auto start = std::chrono::steady_clock::now();
    core::runKey(p, kit::altKey('u'));
    auto end = std::chrono::steady_clock::now();
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    // The heap still in use after the list was written: what the window keeps of it.
    std::printf("entries %d ms %.1f maxrss_kib %ld heap_kib %zu\n", fw.lastIndex + 1,
                std::chrono::duration<double, std::milli>(end - start).count(), usage.ru_maxrss,
                mallinfo2().uordblks / 1024);
    return fw.descriptionsChanged ? 1 : 0;
}
