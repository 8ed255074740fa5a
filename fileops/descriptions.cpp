#include "core/core.h"
#include "core/files_bbs_list.h"
#include "fileops/fileops.h"
#include "platform/dos/dos.h"

namespace fileops {

namespace {

// A file that came without a line (from an upload directory with no list, or one the source
// list lacks) gets one in the destination list, from its archive or the default, unless that
// list names it already.
void describeArrival(core::Program& p, int window, const std::string& name) {
    if (sysop::entryNamed(p, window, name) >= 0) return;
    core::FileWindow& fw = core::window(p, window);
    if (fw.list.tooLong || !core::reserveListMemory(sizeof(core::FileEntry))) return;
    std::string path = core::buildFullName(fw.drive, fw.path, name);
    sysop::NewDescription made = sysop::newDescription(p, path, name, sysop::listLayout(p, window));
    core::FileEntry entry;
    dos::FindData found;
    if (dos::findFirst(path, 0, found) == 0) core::fillEntryFromDisk(entry, found);
    const int at = core::appendEntry(fw, name, entry);
    core::ListFields& fields = core::listFields(fw, at);
    fields.description = std::move(made.description);
    fields.lines.continuation = std::move(made.continuation);
    fw.lastIndex += 1;
    fw.descriptionsChanged = true;
}

}  // namespace

std::vector<CarriedName> carriedAs(const FileList& names, bool moved) {
    std::vector<CarriedName> carried;
    for (const FileName& name : names) carried.push_back({name, moved});
    return carried;
}

void carryDescriptions(core::Program& p, int window, const std::vector<CarriedName>& names) {
    int other = core::otherWindow(window);
    if (!p.sysopMode || !core::window(p, other).descriptionsShown) return;
    bool sourceList = core::window(p, window).descriptionsShown;
    core::showStatus(p, "Moving file descriptions...");
    for (const CarriedName& carried : names) {
        const std::string& name = carried.name.text;
        int i = sourceList ? sysop::entryNamed(p, window, name) : -1;
        if (i < 0) {
            describeArrival(p, other, name);
            continue;
        }
        // A file still here keeps its line in this list too.
        if (carried.moved)
            sysop::moveEntryToOtherWindow(p, window, i);
        else
            sysop::copyEntryToOtherWindow(p, window, i);
    }
}

}  // namespace fileops
