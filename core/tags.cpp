#include "core/core.h"
#include "platform/kit/kit.h"

namespace core {

void toggleTag(Program& p, int w) {
    FileWindow& fw = window(p, w);
    if (fw.lastIndex < 0) return;
    FileEntry& entry = fw.entries[static_cast<size_t>(fw.cursor)];
    if (isDirectory(entry)) return;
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
    drawTagStatus(p, w);
    drawLine(p, w, fw.cursorRow, fw.cursor, true);
    kit::pushKey(kit::keyDown);
}

void clearTags(Program& p, int w) {
    FileWindow& fw = window(p, w);
    if (fw.tagCount == 0) return;
    for (FileEntry& entry : fw.entries) entry.tag = tagBlank;
    fw.tagCount = 0;
    fw.tagNameChars = 0;
    fw.taggedBytes = 0;
    drawTagStatus(p, w);
}

void untagAll(Program& p, int w, int n) {
    FileWindow& fw = window(p, w);
    if (fw.tagCount == 0) return;
    clearTags(p, w);
    redrawList(p, w, fw.cursor - fw.cursorRow, fw.cursorRow, n);
}

}  // namespace core
