/*
 * Toggles the tag at the cursor and clears a window's tags, changing the marks and the window's
 * three sums together.
 */
#include "core/core.h"
#include "platform/kit/kit.h"

namespace core {

void toggleTag(Program& p, int window) {
    FileWindow& fw = core::window(p, window);
    if (fw.lastIndex < 0) return;
    FileEntry& entry = fw.entries[static_cast<size_t>(fw.cursor)];
    if (isDirectory(entry)) return;
    // Must be the same share that setTag counts, since either may undo the other's tag.
    int share = static_cast<int>(entryName(fw, entry).size()) + 1;
    if (entry.tag == tagBlank) {
        ++fw.tagCount;
        fw.tagNameChars += share;
        fw.taggedBytes += entry.size;
        entry.tag = tagMark;
    } else {
        --fw.tagCount;
        fw.tagNameChars -= share;
        fw.taggedBytes -= entry.size;
        entry.tag = tagBlank;
    }
    drawTagStatus(p, window);
    drawLine(p, window, fw.cursorRow, fw.cursor, true);
    // The queued Down key moves on to the next entry, so repeated toggling runs down the list.
    kit::pushKey(kit::keyDown);
}

void clearTags(Program& p, int window) {
    FileWindow& fw = core::window(p, window);
    if (fw.tagCount == 0) return;
    for (FileEntry& entry : fw.entries) entry.tag = tagBlank;
    fw.tagCount = 0;
    fw.tagNameChars = 0;
    fw.taggedBytes = 0;
    drawTagStatus(p, window);
}

// clearTags draws only the sums, so the list is redrawn here, with its first row (cursor less
// cursorRow) unchanged.
void untagAll(Program& p, int window) {
    FileWindow& fw = core::window(p, window);
    if (fw.tagCount == 0) return;
    clearTags(p, window);
    redrawList(p, window, fw.cursor - fw.cursorRow, fw.cursorRow, fw.lastIndex);
}

}  // namespace core
