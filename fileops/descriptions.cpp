#include "core/core.h"
#include "core/files_bbs_list.h"
#include "fileops/fileops.h"

namespace fileops {

void carryDescriptions(core::Program& p, int w, const FileList& names, bool move) {
    int o = core::otherWindow(w);
    if (!p.sysopMode || !core::window(p, w).descriptionsShown ||
        !core::window(p, o).descriptionsShown)
        return;
    core::showStatus(p, "Moving file descriptions...");
    for (const FileName& name : names) {
        int i = sysop::findItem(p, w, name.text);
        if (i < 0) continue;
        // A copy leaves the file here, so its line stays in this list too.
        if (move)
            sysop::moveEntryToOtherWindow(p, w, i);
        else
            sysop::copyEntryToOtherWindow(p, w, i);
    }
}

}  // namespace fileops
