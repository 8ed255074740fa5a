// The description of an entry made here: what the file's archive carries, laid out as the
// list lays out its own descriptions; else the default description.
#include "archive/description_member.h"
#include "core/core.h"
#include "core/files_bbs_list.h"

namespace sysop {

ListLayout listLayout(core::Program& p, int window) {
    LayoutCount count;
    core::FileWindow& fw = core::window(p, window);
    for (const core::ListFields& fields : fw.listFields) {
        const EntryLines& lines = fields.lines;
        // Only lines as the list's own writer made them say how it lays them out.
        if (lines.lineText.empty()) continue;
        countEntry(count, lines.readName, lines.readDescription, lines.continuation);
    }
    return layoutOf(count);
}

NewDescription newDescription(core::Program& p, const std::string& dosPath, const std::string& name,
                              const ListLayout& layout) {
    NewDescription made;
    archive::ArchiveDescription carried = archive::readArchiveDescription(dosPath);
    if (carried.found == archive::DescriptionFound::unreadable)
        made.source = DescriptionSource::unreadable;
    if (carried.found == archive::DescriptionFound::found && !carried.lines.empty()) {
        MadeEntry entry = entryFromLines(layout, name, carried.lines);
        made.description = std::move(entry.description);
        made.continuation = std::move(entry.continuation);
        made.source = DescriptionSource::archive;
        return made;
    }
    made.description = p.settings.defaultDescription;
    return made;
}

}  // namespace sysop
