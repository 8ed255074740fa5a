/*
 * Tags, untags or inverts many files of a window at once, by a typed mask or over the whole list.
 * Every change goes through setTag, which keeps the window's count, name characters and byte sum
 * in step with the entries; the screen is redrawn once at the end.
 */
#include <string>

#include "core/core.h"
#include "core/help_topics.h"
#include "platform/dos/dos.h"
#include "platform/kit/kit.h"

namespace core {

namespace {

// An entry that already has the wanted tag is left alone, or it would be counted twice. A name
// costs its length plus one: tagging "README.TXT" adds 11 to tagNameChars.
void setTag(FileWindow& fw, FileEntry& entry, uint8_t tag) {
    if (isDirectory(entry) || entry.tag == tag) return;
    const int share = static_cast<int>(entryName(fw, entry).size()) + 1;
    const int sign = tag == tagMark ? 1 : -1;
    fw.tagCount += sign;
    fw.tagNameChars += sign * share;
    fw.taggedBytes += sign * entry.size;
    entry.tag = tag;
}

void redrawTags(Program& p, int window) {
    FileWindow& fw = core::window(p, window);
    drawTagStatus(p, window);
    redrawList(p, window, fw.cursor - fw.cursorRow, fw.cursorRow, fw.lastIndex);
}

// Tags (or untags) the files whose names match a typed DOS mask; directories never.
void tagByMask(Program& p, int window, bool tag) {
    FileWindow& fw = core::window(p, window);
    if (fw.lastIndex < 0) return;
    auto typed =
        promptWithDefault(p, 80, tag ? "Tag files matching ==> " : "Untag files matching ==> ",
                          defaultTitle("*.*"), helpTagMask);
    // Esc and an empty answer both come back without a value, so Esc must be sorted out before the
    // default mask applies.
    if (cancelledHere(p) || p.ended) return;
    const std::string mask = typed ? *typed : "*.*";
    for (FileEntry& entry : fw.entries)
        if (dos::matchWildcard(entryName(fw, entry), mask))
            setTag(fw, entry, tag ? tagMark : tagBlank);
    redrawTags(p, window);
}

}  // namespace

void tagMatching(Program& p, int window) {
    tagByMask(p, window, true);
}

void untagMatching(Program& p, int window) {
    tagByMask(p, window, false);
}

void invertTags(Program& p, int window) {
    FileWindow& fw = core::window(p, window);
    if (fw.lastIndex < 0) return;
    for (FileEntry& entry : fw.entries)
        setTag(fw, entry, entry.tag == tagMark ? tagBlank : tagMark);
    redrawTags(p, window);
}

}  // namespace core
