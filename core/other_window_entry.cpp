#include <memory>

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

void appendToOtherWindow(core::Program& p, int window, std::unique_ptr<core::FileEntry> entry) {
    // The comment lines in front of it belong to the place it came from.
    entry->lines.before.clear();
    // Tags and their sums are each window's own.
    entry->tag = core::tagBlank;
    core::FileWindow& target = core::window(p, core::otherWindow(window));
    target.entries.push_back(std::move(entry));
    target.lastIndex += 1;
    target.descriptionsChanged = true;
}

}  // namespace

void moveEntryToOtherWindow(core::Program& p, int window, int i) {
    core::FileWindow& fw = core::window(p, window);
    if (i < 0 || i > fw.lastIndex || !listEditable(p, window) || !roomInOtherWindow(p, window))
        return;
    auto copy = std::make_unique<core::FileEntry>(*fw.entries[static_cast<size_t>(i)]);
    removeEntry(p, window, i);
    appendToOtherWindow(p, window, std::move(copy));
}

bool copyEntryToOtherWindow(core::Program& p, int window, int i) {
    core::FileWindow& fw = core::window(p, window);
    if (i < 0 || i > fw.lastIndex || !roomInOtherWindow(p, window)) return false;
    appendToOtherWindow(p, window,
                        std::make_unique<core::FileEntry>(*fw.entries[static_cast<size_t>(i)]));
    return true;
}

}  // namespace sysop
