/*
 * Fills the argument slots for an archiver run on the files of a window: program, switch and
 * archive first, then the names. Tagged entries give the names in window order; with no tags, a
 * single mask is asked for. The length gathered in room and the number of names left out go to
 * checkCommandRoom, whose result is returned; a slot that cannot be set or an empty mask gives -1.
 */
#include <string>

#include "archive/argument_vector.h"

namespace archive {

int buildFileArguments(core::Program& p, ArgumentVector& args, int s, const std::string& program,
                       const std::string& commandSwitch, const std::string& archiveName) {
    const core::FileWindow& sw = core::window(p, s);
    if (!setArgument(p, args, 0, program) || !setArgument(p, args, 1, commandSwitch) ||
        !setArgument(p, args, 2, archiveName)) {
        return -1;
    }
    // The archive is counted without its blank here, as the names' room is reckoned.
    int room = static_cast<int>(program.size() + 1 + commandSwitch.size() + 1 + archiveName.size());
    int leftOut = 0;
    if (sw.tagCount == 0) {
        std::string cursorName = cursorEntryName(sw);
        auto typed =
            core::promptWithDefault(p, 80, "Enter file mask ==> ", core::defaultTitle(cursorName));
        std::string mask = typed ? *typed : cursorName;
        if (mask.empty()) {  // an empty window and nothing typed: nothing to name
            freeArguments(p, args);
            return -1;
        }
        if (!setArgument(p, args, firstNameSlot, mask)) return -1;
        // PKZIP, -a and X.ZIP start room at 14; the mask *.C and its blank make it 18.
        room += static_cast<int>(mask.size()) + 1;
    } else {
        int taken = 0;
        for (int i = 0; i <= sw.lastIndex; ++i) {
            if (sw.tags[static_cast<size_t>(i)] == core::tagBlank) continue;
            if (taken == maxArchiverNames) {
                // The loop runs on past the limit only to count the tagged names that get no slot.
                ++leftOut;
                continue;
            }
            const std::string& name = sw.entries[static_cast<size_t>(i)]->name;
            if (!setArgument(p, args, firstNameSlot + static_cast<size_t>(taken), name)) return -1;
            room += static_cast<int>(name.size()) + 1;
            ++taken;
        }
    }
    return checkCommandRoom(p, args, room, leftOut);
}

}  // namespace archive
