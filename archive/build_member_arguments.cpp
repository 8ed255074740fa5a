/*
 * Fills the argument slots for an archiver run on members inside an archive, named by their stored
 * names with the path part. The listing's tag count chooses between its tagged members, in archive
 * order, and one mask asked for with defaultName to fall back on. As the names are placed, their
 * length is added up for checkCommandRoom, which settles the result.
 */
#include <string>

#include "archive/argument_vector.h"

namespace archive {

int buildMemberArguments(core::Program& p, ArgumentVector& args, const ArchiveListing& listing,
                         const std::string& program, const std::string& commandSwitch,
                         const std::string& archiveName, const std::string& defaultName) {
    if (!setArgument(p, args, 0, program) || !setArgument(p, args, 1, commandSwitch) ||
        !setArgument(p, args, 2, archiveName)) {
        return -1;
    }
    // The last 1 is the blank after the archive name: PKUNZIP, -x and X.ZIP give 17.
    int room =
        static_cast<int>(program.size() + 1 + commandSwitch.size() + 1 + archiveName.size() + 1);
    int leftOut = 0;
    if (listing.taggedMemberCount == 0) {
        auto typed =
            core::promptWithDefault(p, 80, "Enter file mask ==> ", core::defaultTitle(defaultName));
        std::string mask = typed ? *typed : defaultName;
        if (mask.empty()) {
            freeArguments(p, args);
            return -1;
        }
        if (!setArgument(p, args, firstNameSlot, mask)) return -1;
        room += static_cast<int>(mask.size()) + 1;
    } else {
        int taken = 0;
        // Emptying a listing leaves the tags to their owner, so the two vectors can differ in
        // length; the shorter one bounds both.
        size_t count = std::min(listing.memberNames.size(), listing.memberTags.size());
        for (size_t i = 0; i < count; ++i) {
            if (listing.memberTags[i] == memberUntagged) continue;
            if (taken == maxArchiverNames) {
                ++leftOut;
                continue;
            }
            const std::string& name = listing.memberNames[i];
            // The slot follows taken and not i, so untagged members leave no gaps between the
            // names.
            if (!setArgument(p, args, firstNameSlot + static_cast<size_t>(taken), name)) return -1;
            room += static_cast<int>(name.size()) + 1;
            ++taken;
        }
    }
    return checkCommandRoom(p, args, room, leftOut);
}

}  // namespace archive
