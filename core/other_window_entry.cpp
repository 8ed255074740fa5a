#include <string>
#include <string_view>

#include "core/core.h"
#include "core/files_bbs_list.h"

namespace sysop {

namespace {

// A place at the end of the other window's list, or false after saying why there is none.
bool roomInOtherWindow(core::Program& p, int window) {
    int other = core::otherWindow(window);
    if (!listEditable(p, other)) return false;
    if (!core::reserveListMemory(sizeof(core::FileEntry))) {
        core::messageAndWait(p, "FILES.BBS list is full...press any key");
        return false;
    }
    core::showFreeMemory(p);
    return true;
}

// A copy of `window`'s entry i at the end of the other window's list, with its FILES.BBS
// fields.
void appendToOtherWindow(core::Program& p, int window, const core::FileEntry& entry,
                         std::string_view name, core::ListFields fields) {
    // The comment lines in front of it belong to the place it came from.
    fields.lines.before.clear();
    core::FileWindow& other = core::window(p, core::otherWindow(window));
    core::FileEntry copy = entry;
    // Tags and their sums are each window's own.
    copy.tag = core::tagBlank;
    const int at = core::appendEntry(other, name, copy);
    core::listFields(other, at) = std::move(fields);
    other.lastIndex += 1;
    other.descriptionsChanged = true;
}

}  // namespace

void moveEntryToOtherWindow(core::Program& p, int window, int i) {
    core::FileWindow& fw = core::window(p, window);
    if (i < 0 || i > fw.lastIndex || !listEditable(p, window) || !roomInOtherWindow(p, window))
        return;
    const core::FileEntry entry = fw.entries[static_cast<size_t>(i)];
    const std::string name(core::entryName(fw, i));
    core::ListFields fields = core::listFields(fw, i);  // its comment lines stay behind
    removeEntry(p, window, i);
    appendToOtherWindow(p, window, entry, name, std::move(fields));
}

bool copyEntryToOtherWindow(core::Program& p, int window, int i) {
    core::FileWindow& fw = core::window(p, window);
    if (i < 0 || i > fw.lastIndex || !roomInOtherWindow(p, window)) return false;
    appendToOtherWindow(p, window, fw.entries[static_cast<size_t>(i)], core::entryName(fw, i),
                        core::listFields(fw, i));
    return true;
}

}  // namespace sysop
