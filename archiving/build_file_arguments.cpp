/*
 * Builds an archiver's arguments from a file window: program, switch and archive, then the tagged
 * entries in list order, or one mask when nothing is tagged. The helpers add each name's length to
 * room, and checkCommandRoom judges the total at the end.
 */
#include <string>

#include "archiving/archive_window.h"
#include "archiving/argument_vector.h"
#include "core/file_window.h"
#include "core/program.h"

namespace archive {

int buildFileArguments(core::Program& p, ArgumentVector& args, int window,
                       const std::string& program, const std::string& commandSwitch,
                       const std::string& archiveName) {
    const core::FileWindow& fw = core::window(p, window);
    if (!setCommandArguments(p, args, program, commandSwitch, archiveName)) return -1;
    // The archive is counted without its blank here, as the names' room is reckoned.
    int room = static_cast<int>(program.size() + 1 + commandSwitch.size() + 1 + archiveName.size());
    int taken = 0;
    int leftOut = 0;
    if (fw.tagCount == 0) {
        if (!setMaskArgument(p, args, cursorEntryName(fw), room)) return -1;
    } else {
        // lastIndex is an index and not a count, hence the <=.
        for (int i = 0; i <= fw.lastIndex; ++i) {
            const core::FileEntry& entry = fw.entries[static_cast<size_t>(i)];
            if (entry.tag == core::tagBlank) continue;
            const std::string name(core::entryName(fw, entry));
            // Names past the limit still return true, so the loop runs on and counts them: 20
            // tagged files give 17 names and a leftOut of 3.
            if (!addNameArgument(p, args, name, taken, leftOut, room)) return -1;
        }
    }
    return checkCommandRoom(p, args, room, leftOut);
}

}  // namespace archive
