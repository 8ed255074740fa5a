// Alt-E, Alt-R, Alt-A and Alt-U: the commands that edit the active window's list.
#include "core/core.h"
#include "sysop/sysop.h"

namespace sysop {

namespace {

// The commands act only on a window that shows a list; elsewhere the key only beeps.
bool onList(core::Program& p) {
    if (p.sysopMode && core::window(p, p.activeWindow).descriptionsShown) return true;
    core::beep(p);
    return false;
}

void redrawKeepingCursor(core::Program& p, int window) {
    core::FileWindow& fw = core::window(p, window);
    core::redrawList(p, window, fw.cursor - fw.cursorRow, fw.cursorRow, fw.lastIndex);
}

// The active window when its list may change at the cursor entry; otherwise the reason was
// given (a beep, or listEditable's message) and the command ends.
core::FileWindow* listToChange(core::Program& p) {
    if (!onList(p)) return nullptr;
    core::FileWindow& fw = core::window(p, p.activeWindow);
    if (fw.lastIndex < 0) {
        core::beep(p);
        return nullptr;
    }
    if (!listEditable(p, p.activeWindow)) return nullptr;
    return &fw;
}

}  // namespace

void editDescriptionCommand(core::Program& p) {
    core::FileWindow* list = listToChange(p);
    if (list == nullptr) return;
    int window = p.activeWindow;
    core::FileWindow& fw = *list;
    const core::ListFields& entry = core::listFields(fw, fw.cursor);
    const std::string before = entry.description;
    const std::vector<std::string> linesBefore = entry.lines.continuation;
    editEntryDescription(p, window, fw.cursor);
    if (p.ended) return;
    if (entry.description != before || entry.lines.continuation != linesBefore)
        fw.descriptionsChanged = true;
    redrawKeepingCursor(p, window);
}

void removeEntryCommand(core::Program& p) {
    core::FileWindow* list = listToChange(p);
    if (list == nullptr) return;
    int window = p.activeWindow;
    core::FileWindow& fw = *list;
    removeEntry(p, window, fw.cursor);
    fw.descriptionsChanged = true;
    redrawKeepingCursor(p, window);
}

void addEntryCommand(core::Program& p) {
    if (!onList(p)) return;
    addEntry(p, p.activeWindow);
}

void addMissingEntriesCommand(core::Program& p) {
    if (!onList(p)) return;
    int window = p.activeWindow;
    if (!listEditable(p, window)) return;
    AddedCount count = addMissingEntries(p, window);
    if (count.full) core::messageAndWait(p, "FILES.BBS list is full...press any key");
    if (count.added > 0) {
        core::drawEntriesLine(p, window);
        redrawKeepingCursor(p, window);
        // Written at once, as the window would write it on leaving: a long run of reading is
        // not left to a later failure. Unless it is written already (a hang-up or a
        // termination during the run): once more, FILES.BAK would keep that list, not the one
        // read.
        if (core::window(p, window).descriptionsChanged && (!writeFilesBbs(p, window) || p.ended))
            return;
    }
    core::showStatus(p, addedCountText(count));
    // The count stays until the next key, rather than the command prompt over it.
    p.statusHeld = true;
}

}  // namespace sysop
