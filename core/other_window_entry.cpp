#include <memory>

#include "core/core.h"
#include "core/files_bbs_list.h"

namespace sysop {

namespace {

// A place at the end of the other window's list, or false after saying why there is none.
bool roomInOtherWindow(core::Program& p, int w) {
    int o = core::otherWindow(w);
    if (!listEditable(p, o)) return false;
    if (!core::reserveListMemory(sizeof(core::FileEntry))) {
        core::messageAndWait(p, "FILES.BBS list is full...press any key");
        return false;
    }
    core::showFreeMemory(p);
    return true;
}

void appendToOtherWindow(core::Program& p, int w, std::unique_ptr<core::FileEntry> entry) {
    // The comment lines in front of it belong to the place it came from.
    entry->lines.before.clear();
    // Tags and their sums are each window's own.
    entry->tag = core::tagBlank;
    core::FileWindow& other = core::window(p, core::otherWindow(w));
    other.entries.push_back(std::move(entry));
    other.lastIndex += 1;
    other.descriptionsChanged = true;
}

}  // namespace

void moveEntryToOtherWindow(core::Program& p, int w, int i) {
    core::FileWindow& fw = core::window(p, w);
    if (i < 0 || i > fw.lastIndex || !listEditable(p, w) || !roomInOtherWindow(p, w)) return;
    auto copy = std::make_unique<core::FileEntry>(*fw.entries[static_cast<size_t>(i)]);
    removeEntry(p, w, i);
    appendToOtherWindow(p, w, std::move(copy));
}

bool copyEntryToOtherWindow(core::Program& p, int w, int i) {
    core::FileWindow& fw = core::window(p, w);
    if (i < 0 || i > fw.lastIndex || !roomInOtherWindow(p, w)) return false;
    appendToOtherWindow(p, w,
                        std::make_unique<core::FileEntry>(*fw.entries[static_cast<size_t>(i)]));
    return true;
}

}  // namespace sysop
