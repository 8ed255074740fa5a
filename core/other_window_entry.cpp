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

// The other window's entry `at` takes the text and the lines of a carried entry: the file there
// now is the one that text describes. Its place and the comment lines in front of it stay.
void describeListed(core::FileWindow& there, int at, const core::FileEntry& entry,
                    const core::ListFields& fields) {
    // The file's facts; its name, place and tag are that window's own.
    core::FileEntry& facts = there.entries[static_cast<size_t>(at)];
    facts.size = entry.size;
    facts.time = entry.time;
    facts.date = entry.date;
    facts.attributes = entry.attributes;
    core::ListFields& kept = core::listFields(there, at);
    std::vector<std::string> before = std::move(kept.lines.before);
    kept = fields;
    kept.lines.before = std::move(before);
    there.descriptionsChanged = true;
}

// `window`'s entry i into the other window's list: in place of the entry of that name there,
// as one file has one line, else at its end. False after saying why there is no place.
bool carryToOtherWindow(core::Program& p, int window, int i) {
    core::FileWindow& fw = core::window(p, window);
    const core::FileEntry& entry = fw.entries[static_cast<size_t>(i)];
    const std::string name(core::entryName(fw, i));
    const int other = core::otherWindow(window);
    const int at = entryNamed(p, other, name);
    if (at >= 0) {
        if (!listEditable(p, other)) return false;
        describeListed(core::window(p, other), at, entry, core::listFields(fw, i));
        return true;
    }
    if (!roomInOtherWindow(p, window)) return false;
    appendToOtherWindow(p, window, entry, name, core::listFields(fw, i));
    return true;
}

}  // namespace

void moveEntryToOtherWindow(core::Program& p, int window, int i) {
    core::FileWindow& fw = core::window(p, window);
    if (i < 0 || i > fw.lastIndex || !listEditable(p, window)) return;
    // Its comment lines stay behind.
    if (carryToOtherWindow(p, window, i)) removeEntry(p, window, i);
}

bool copyEntryToOtherWindow(core::Program& p, int window, int i) {
    core::FileWindow& fw = core::window(p, window);
    if (i < 0 || i > fw.lastIndex) return false;
    return carryToOtherWindow(p, window, i);
}

}  // namespace sysop
