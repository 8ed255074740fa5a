#include <string>
#include <vector>

#include "archiving/argument_vector.h"
#include "core/screen_services.h"
#include "platform/dos/dos.h"
#include "platform/kit/kit.h"
#include "platform/kit/palette.h"

namespace archive {

int startArchiver(const ArgumentVector& args, const std::string& keepPathsIn) {
    // Only the archive is a path; names from archives and disks reach the archiver as the
    // text they are, so a member called "C:X" or "\X" never becomes a host path.
    std::vector<std::string> argv = args.slots;
    if (args.archiveIsPath && argv.size() > 2) {
        std::string host = dos::hostPath(argv[2]);
        if (!host.empty()) argv[2] = host;
    }
    if (keepPathsIn.empty()) return dos::spawnProgramAsGiven(argv);
    return dos::spawnProgramAsGiven(argv, {"ZORBEL_KEEP_PATHS=" + keepPathsIn});
}

int runArchiver(core::Program& p, const ArgumentVector& args) {
    if (!core::saveWholeScreen(p)) return -1;
    kit::clearScreenWith(kit::attrGreyOnBlack);
    int result = startArchiver(args);
    kit::waitKeyAfter("\nPress any key...");
    core::restoreWholeScreen(p);
    return result;
}

}  // namespace archive
