// Alt-U: every file of the directory that the list does not name becomes an entry at its end,
// described by its archive where it carries a description.
#include "core/core.h"
#include "platform/dos/dos.h"
#include "platform/kit/kit.h"
#include "sysop/sysop.h"

namespace sysop {

namespace {

// The normal files of the current directory the list lacks, in directory order.
std::vector<dos::FoundEntry> filesNotListed(core::Program& p, int window) {
    const core::FileWindow& fw = core::window(p, window);
    std::vector<dos::FoundEntry> missing;
    dos::FindData found;
    for (int status = dos::findFirst("*.*", 0, found); status == 0; status = dos::findNext(found)) {
        if (isListOwnFile(fw.list, found.name) || entryNamed(p, window, found.name) >= 0) continue;
        bool twice = false;  // a name that differs only in case is the same file on DOS
        for (const dos::FoundEntry& taken : missing)
            twice = twice || sameName(taken.name, found.name);
        if (!twice) missing.push_back(found);
    }
    return missing;
}

}  // namespace

AddedCount addMissingEntries(core::Program& p, int window) {
    AddedCount count;
    core::FileWindow& fw = core::window(p, window);
    std::vector<dos::FoundEntry> missing = filesNotListed(p, window);
    const ListLayout layout = listLayout(p, window);
    for (const dos::FoundEntry& file : missing) {
        core::showStatus(p, kit::formatText("Adding descriptions...%zu of %zu", count.added + 1,
                                            missing.size()));
        kit::refreshScreen();  // no key is read until the end: the count is seen as it goes
        if (!core::reserveListMemory(sizeof(core::FileEntry))) {
            count.full = true;
            break;
        }
        NewDescription made = newDescription(p, file.name, file.name, layout);
        // The program is to end (its lists are written): the rest, and this one, whose
        // reading may have been cut, wait for the next Alt-U.
        if (kit::endPending()) break;
        core::FileEntry entry;
        core::fillEntryFromDisk(entry, file);
        const int at = core::appendEntry(fw, file.name, entry);
        core::ListFields& fields = core::listFields(fw, at);
        fields.description = std::move(made.description);
        fields.lines.continuation = std::move(made.continuation);
        fw.lastIndex += 1;
        fw.descriptionsChanged = true;
        count.added += 1;
        if (made.source == DescriptionSource::archive) count.described += 1;
        if (made.source == DescriptionSource::unreadable) count.unreadable += 1;
    }
    core::showFreeMemory(p);
    return count;
}

std::string addedCountText(const AddedCount& count) {
    std::string text = kit::formatText("%zu added, %zu with a description of their own",
                                       count.added, count.described);
    if (count.unreadable > 0) text += kit::formatText(", %zu unreadable", count.unreadable);
    return text;
}

}  // namespace sysop
