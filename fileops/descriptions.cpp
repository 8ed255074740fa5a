#include "core/core.h"
#include "core/files_bbs_list.h"
#include "fileops/fileops.h"
#include "platform/dos/dos.h"

namespace fileops {

namespace {

// A file that came without a line (from an upload directory with no list, or one the source
// list lacks) gets one in the destination list, from its archive or the default, unless that
// list names it already.
void describeArrival(core::Program& p, int o, const std::string& name) {
    if (sysop::entryNamed(p, o, name) >= 0) return;
    core::FileWindow& other = core::window(p, o);
    if (other.list.tooLong || !core::reserveListMemory(sizeof(core::FileEntry))) return;
    std::string path = core::buildFullName(other.drive, other.path, name);
    sysop::NewDescription made = sysop::newDescription(p, path, name, sysop::listLayout(p, o));
    core::FileEntry entry;
    dos::FindData found;
    if (dos::findFirst(path, 0, found) == 0) core::fillEntryFromDisk(entry, found);
    const int at = core::appendEntry(other, name, entry);
    core::ListFields& fields = core::listFields(other, at);
    fields.description = std::move(made.description);
    fields.lines.continuation = std::move(made.continuation);
    other.lastIndex += 1;
    other.descriptionsChanged = true;
}

}  // namespace

void carryDescriptions(core::Program& p, int w, const FileList& names, bool move) {
    int o = core::otherWindow(w);
    if (!p.sysopMode || !core::window(p, o).descriptionsShown) return;
    bool sourceList = core::window(p, w).descriptionsShown;
    core::showStatus(p, "Moving file descriptions...");
    for (const FileName& name : names) {
        int i = sourceList ? sysop::entryNamed(p, w, name.text) : -1;
        if (i < 0) {
            describeArrival(p, o, name.text);
            continue;
        }
        // A copy leaves the file here, so its line stays in this list too.
        if (move)
            sysop::moveEntryToOtherWindow(p, w, i);
        else
            sysop::copyEntryToOtherWindow(p, w, i);
    }
}

}  // namespace fileops
