/*
 * Keeps a window's tag marks in step with its running count, name characters and bytes, so the
 * status fields need no recount.
 */
#include "core/core.h"
#include "platform/kit/kit.h"

namespace core {

void toggleTag(Program& p, int w) {
    FileWindow& fw = window(p, w);
    if (fw.lastIndex < 0) return;
    size_t at = static_cast<size_t>(fw.cursor);
    const FileEntry& entry = *fw.entries[at];
    if (isDirectory(entry)) return;
    // One more than the name's length: README.TXT takes 11 from the command room.
    int share = static_cast<int>(entry.name.size()) + 1;
    if (fw.tags[at] == tagBlank) {
        ++fw.tagCount;
        fw.tagNameChars += share;
        fw.taggedBytes += entry.size;
        fw.tags[at] = tagMark;
    } else {
        --fw.tagCount;
        fw.tagNameChars -= share;
        fw.taggedBytes -= entry.size;
        fw.tags[at] = tagBlank;
    }
    drawTagStatus(p, w);
    drawLine(p, w, fw.cursorRow, fw.cursor, true);
    kit::pushKey(kit::keyDown);
}

void clearTags(Program& p, int w) {
    FileWindow& fw = window(p, w);
    // No tags means the totals are already zero.
    if (fw.tagCount == 0) return;
    fw.tags.fill(tagBlank);
    fw.tagCount = 0;
    fw.tagNameChars = 0;
    fw.taggedBytes = 0;
    drawTagStatus(p, w);
}

void untagAll(Program& p, int w, int n) {
    FileWindow& fw = window(p, w);
    if (fw.tagCount == 0) return;
    clearTags(p, w);
    // Cursor 25 on row 5 gives top entry 20, so the list keeps its place.
    redrawList(p, w, fw.cursor - fw.cursorRow, fw.cursorRow, n);
}

}  // namespace core
