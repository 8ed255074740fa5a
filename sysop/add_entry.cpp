#include "core/core.h"
#include "platform/dos/dos.h"
#include "platform/kit/file_picker.h"
#include "platform/kit/kit.h"
#include "platform/kit/palette.h"
#include "sysop/sysop.h"

namespace sysop {

void addEntry(core::Program& p, int window) {
    core::FileWindow& fw = core::window(p, window);
    if (!listEditable(p, window)) return;
    if (!core::listMemoryLeft(sizeof(core::FileEntry))) {
        core::messageAndWait(p, "FILES.BBS list is full...press any key");
        return;
    }
    core::showStatus(p, "Select file to enter, <Esc> exits");
    kit::PickListStyle style;
    style.top = 10;
    style.left = 30;
    style.bottom = 17;
    style.right = 50;
    style.boxStyle = kit::boxDouble;
    style.borderAttr = kit::attrBlueOnBlack;
    style.textAttr = kit::attrWhiteOnBlack;
    style.barAttr = kit::attrYellowOnBlack;
    std::optional<std::string> chosen = kit::pickFile("", "*.*", style, kit::attrBlueOnBlack);
    kit::activateWindow(fw.listHandle);
    if (!chosen) return;
    if (!core::reserveListMemory(sizeof(core::FileEntry))) {
        core::messageAndWait(p, "FILES.BBS list is full...press any key");
        return;
    }
    core::showFreeMemory(p);

    core::FileEntry entry;
    std::string name = chosen->substr(chosen->find_last_of('\\') + 1);
    dos::FoundEntry found;
    // The normal file of that name in the current directory, ignoring case, as reading finds it.
    if (dos::findNormalFile("", name, found)) {
        core::fillEntryFromDisk(entry, found);
    } else {
        // A file of another directory is listed here, but is not here.
        entry.time = core::missingTime;
    }
    // The editor opens on what the file's archive says of itself; the lines after the first
    // go with it.
    NewDescription carried = newDescription(p, *chosen, name, listLayout(p, window));
    const int at = core::appendEntry(fw, name, entry);
    fw.lastIndex += 1;
    if (carried.source == DescriptionSource::archive) {
        core::ListFields& fields = core::listFields(fw, at);
        fields.description = carried.description;
        fields.lines.continuation = std::move(carried.continuation);
    }
    editDescription(p, core::listFields(fw, at).description, fw.list.utf8);
    if (p.ended) return;
    // Left empty (Esc on the empty field too), it takes the default description, and the
    // archive's further lines do not stand alone under it.
    core::ListFields& added = core::listFields(fw, at);
    if (added.description.find_first_not_of(" \t") == std::string::npos) {
        added.description = p.settings.defaultDescription;
        added.lines.continuation.clear();
    }
    core::drawEntriesLine(p, window);
    fw.descriptionsChanged = true;
    core::redrawList(p, window, fw.cursor - fw.cursorRow, fw.cursorRow, fw.lastIndex);
}

}  // namespace sysop
