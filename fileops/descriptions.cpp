#include "core/core.h"
#include "core/files_bbs_list.h"
#include "fileops/fileops.h"

namespace fileops {

void carryDescriptions(core::Program& p, int window, const FileList& names, bool move) {
    int other = core::otherWindow(window);
    if (!p.sysopMode || !core::window(p, window).descriptionsShown ||
        !core::window(p, other).descriptionsShown)
        return;
    core::showStatus(p, "Moving file descriptions...");
    for (const FileName& name : names) {
        int i = sysop::findItem(p, window, name.text);
        if (i < 0) continue;
        // A copy leaves the file here, so its line stays in this list too.
        if (move)
            sysop::moveEntryToOtherWindow(p, window, i);
        else
            sysop::copyEntryToOtherWindow(p, window, i);
    }
}

}  // namespace fileops
