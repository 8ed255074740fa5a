// A window shown beside one that was just read from the same directory takes that window's
// entries instead of reading the disk a second time (at start and when both are reread).
#include "core/core.h"

namespace core {

namespace {

bool showsSameDirectory(const FileWindow& a, const FileWindow& b) {
    return a.drive == b.drive && a.path == b.path && a.mask == b.mask;
}

}  // namespace

bool takeFreshEntries(Program& p, int window) {
    int other = otherWindow(window);
    // A read that left entries out said so in a message, which ended `other`'s freshness. A
    // sysop-mode window holds its FILES.BBS list, which its own reader builds.
    if (p.freshWindow != other || p.sysopMode) return false;
    const FileWindow& from = core::window(p, other);
    FileWindow& fw = core::window(p, window);
    if (!showsSameDirectory(fw, from)) return false;

    // What a plain read leaves behind: no list state and no description box from sysop mode.
    emptyList(p, window);
    leaveSysopView(p, window);
    // Charged at once: a budget that cannot hold them all leaves `window` to a read of its own,
    // which shows what fits and says so.
    if (!reserveListMemory(from.entries.size() * sizeof(FileEntry))) return false;
    showFreeMemory(p);
    // The records are the window's own (tags, order); the names are shared, never copied.
    fw.entries = from.entries;
    for (FileEntry& entry : fw.entries) entry.tag = tagBlank;
    fw.names = from.names;
    showStatus(p, "Sorting directory...");
    fw.lastIndex = static_cast<int>(fw.entries.size()) - 1;
    sortEntries(fw, 0, fw.lastIndex);  // `window` may keep another order than `other`
    return true;
}

}  // namespace core
