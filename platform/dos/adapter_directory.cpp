// Where the archiver adapters installed with the program live.
#include <unistd.h>

#include <string>

#include "platform/dos/internal.h"

namespace dos {

std::string runningProgramDirectory() {
    std::string path = runningProgramPath();
    size_t slash = path.rfind('/');
    if (slash == std::string::npos) return "";
    // The root keeps its slash: "/prog" gives "/", "/usr/bin/prog" gives "/usr/bin".
    return slash == 0 ? "/" : path.substr(0, slash);
}

std::string installedAdapterDirectory(const std::string& programDirectory) {
    if (programDirectory.empty() || programDirectory[0] != '/') return "";
    // Emptied for the root, so the candidate starts with one slash, not two.
    std::string base = programDirectory == "/" ? "" : programDirectory;
    struct stat info;
    // The first directory found wins, so one beside the program hides the one under libexec.
    for (const char* below : {"/archivers", "/../libexec/zorbel/archivers"}) {
        std::string candidate = base + below;
        if (stat(candidate.c_str(), &info) == 0 && S_ISDIR(info.st_mode)) return candidate;
    }
    return "";
}

}  // namespace dos
