/*
 * Builds the same kind of argument list as buildFileArguments, but from the tagged members of an
 * archive listing, with the mask's default supplied by the caller.
 */
#include <algorithm>
#include <string>

#include "archiving/argument_vector.h"

namespace archive {

int buildMemberArguments(core::Program& p, ArgumentVector& args, const ArchiveListing& listing,
                         const std::string& program, const std::string& commandSwitch,
                         const std::string& archiveName, const std::string& defaultName) {
    if (!setCommandArguments(p, args, program, commandSwitch, archiveName)) return -1;
    // The blank after the archive is counted too: lengths 5, 2 and 8 start at 5+1+2+1+8+1 = 18,
    // where buildFileArguments starts at 17.
    int room =
        static_cast<int>(program.size() + 1 + commandSwitch.size() + 1 + archiveName.size() + 1);
    int taken = 0;
    int leftOut = 0;
    if (listing.taggedMemberCount == 0) {
        if (!setMaskArgument(p, args, defaultName, room)) return -1;
    } else {
        // The shorter list sets the bound, so neither vector is read past its end.
        size_t count = std::min(listing.memberNames.size(), listing.memberTags.size());
        for (size_t i = 0; i < count; ++i) {
            if (listing.memberTags[i] == memberUntagged) continue;
            if (!addNameArgument(p, args, listing.memberNames[i], taken, leftOut, room)) return -1;
        }
    }
    return checkCommandRoom(p, args, room, leftOut);
}

}  // namespace archive
