#include <algorithm>

#include "core/core.h"
#include "core/files_bbs_list.h"

namespace sysop {

void removeEntry(core::Program& p, int window, int i) {
    core::FileWindow& fw = core::window(p, window);
    if (i < 0 || i > fw.lastIndex) return;
    // The comment lines in front of the entry stay where they stand: in front of the next
    // entry, or at the end of the list.
    std::vector<std::string>& before = core::listFields(fw, i).lines.before;
    if (!before.empty()) {
        std::vector<std::string>& next = (i < fw.lastIndex)
                                             ? core::listFields(fw, i + 1).lines.before
                                             : core::window(p, window).list.trailing;
        next.insert(next.begin(), before.begin(), before.end());
    }
    // A tagged entry takes its share of the sums along.
    const core::FileEntry& entry = fw.entries[static_cast<size_t>(i)];
    if (entry.tag == core::tagMark) {
        fw.tagCount -= 1;
        fw.tagNameChars -= static_cast<int>(core::entryName(fw, entry).size()) + 1;
        fw.taggedBytes -= entry.size;
        core::drawTagStatus(p, window);
    }

    core::eraseEntry(fw, i);
    core::guardedRelease(sizeof(core::FileEntry));
    fw.lastIndex -= 1;
    // The cursor stays on an entry: the window is read or redrawn from it (its description
    // shown) before the list is drawn again.
    if (fw.cursor > fw.lastIndex) {
        fw.cursor = std::max(fw.lastIndex, 0);
        fw.cursorRow = std::max(fw.cursorRow - 1, 0);
    }
    core::drawEntriesLine(p, window);
    fw.descriptionsChanged = true;
}

}  // namespace sysop
