#include "bbs/files_bbs_text.h"
#include "core/core.h"
#include "core/files_bbs_list.h"
#include "core/help_topics.h"
#include "platform/dos/dos.h"
#include "platform/kit/kit.h"

namespace sysop {

namespace {

// A new entry at the end of `window`'s list, filled from the directory when the file is there;
// false when the far-memory budget holds no more entries.
bool appendEntry(core::Program& p, int window, ListedEntry listed, const dos::NormalFiles& files) {
    if (!core::reserveListMemory(sizeof(core::FileEntry))) return false;
    core::FileEntry entry;
    // A listed name is looked up, never searched for: no name from the list acts as a
    // pattern or a path.
    dos::FoundEntry onDisk;
    if (files.find(listed.name, onDisk))
        core::fillEntryFromDisk(entry, onDisk);
    else
        entry.time = core::missingTime;
    core::FileWindow& fw = core::window(p, window);
    const int at = core::appendEntry(fw, listed.name, entry);
    core::ListFields& fields = core::listFields(fw, at);
    fields.description = std::move(listed.description);
    fields.lines = std::move(listed.lines);
    return true;
}

// The far-memory budget held only the first entries of the list.
std::string shownPartText(size_t shown) {
    return kit::formatText("FILES.BBS too large for memory...the first %zu shown...press any key",
                           shown);
}

int lastIndexOf(core::Program& p, int window) {
    core::FileWindow& fw = core::window(p, window);
    fw.lastIndex = static_cast<int>(fw.entries.size()) - 1;
    return fw.lastIndex;
}

// The name part of a typed mask: a mask with a directory in front would list files of
// another directory as if they were this one's.
std::string maskName(const std::string& typed) {
    size_t cut = typed.find_last_of("\\/:");
    return cut == std::string::npos ? typed : typed.substr(cut + 1);
}

int makeNewList(core::Program& p, int window) {
    core::beep(p);
    core::showStatus(p, listName(core::window(p, window).list) + " not found...make one (y/N) ? ");
    int key = kit::readConsoleKey();
    if (kit::keyChar(key) != 'Y' && kit::keyChar(key) != 'y') return -1;
    auto mask = core::promptWithDefault(p, 13, "Enter file mask, <Enter> for none ==> ", "",
                                        core::helpNewList);
    if (core::cancelledHere(p)) return -1;  // no list made: the plain directory

    core::FileWindow& fw = core::window(p, window);
    ListState& state = fw.list;
    // Without a mask every file of the area is listed; never the list's own files.
    std::string pattern = mask && !mask->empty() ? maskName(*mask) : std::string("*.*");
    std::vector<std::string> names;
    dos::FindData found;
    for (int status = dos::findFirst(pattern, 0, found); status == 0;
         status = dos::findNext(found)) {
        if (!isListOwnFile(state, found.name)) names.push_back(found.name);
    }
    // An area without files has nothing to list yet: the plain directory, as without a list.
    if (names.empty()) return -1;
    dos::NormalFiles files;
    files.read("");
    const ListLayout layout;  // a new list: descriptions at the usual column
    fw.descriptionsChanged = true;
    fw.descriptionsShown = true;
    for (size_t n = 0; n < names.size(); ++n) {
        core::showStatus(p,
                         kit::formatText("Reading descriptions...%zu of %zu", n + 1, names.size()));
        kit::refreshScreen();  // no key is read until the end: the count is seen as it goes
        NewDescription made = newDescription(p, names[n], names[n], layout);
        // The program is to end: the files listed so far make the list, the rest are left
        // for Alt-U, and this one's reading may have been cut.
        if (kit::endPending()) break;
        ListedEntry listed;
        listed.name = names[n];
        listed.description = std::move(made.description);
        listed.lines.continuation = std::move(made.continuation);
        if (!appendEntry(p, window, std::move(listed), files)) {
            // Written, a list of part of the files would pass for the whole area.
            state.tooLong = true;
            break;
        }
    }
    core::showFreeMemory(p);
    if (state.tooLong) core::messageAndWait(p, shownPartText(fw.entries.size()));
    return lastIndexOf(p, window);
}

}  // namespace

int readFilesBbs(core::Program& p, int window) {
    ListState& state = core::window(p, window).list;
    std::string shownList = std::move(state.listFile);
    state = ListState();
    state.listFile = outsideListFile(p);
    // The path line names the list when it lies outside the directory.
    if (state.listFile != shownList) core::writePathField(p, window, dos::currentDirectoryText());
    int handle = dos::openFile(listPath(state), dos::OpenMode::read);
    if (handle < 0) return makeNewList(p, window);

    core::showStatus(p, "Reading " + listName(state) + "...");
    std::string text;
    bool read = dos::readText(handle, text);
    dos::closeFile(handle);
    if (!read) {
        // Part of a list shown would be written back as the whole of it.
        core::messageAndWait(p, "Error reading " + listName(state) + "...press any key");
        return -1;
    }
    state.onDisk = markOf(text);
    state.wasOnDisk = true;
    ListText list = parseFilesBbs(dos::splitTextLines(text));
    if (list.entries.empty()) return -1;
    state.utf8 = isUtf8(text);
    state.trailing = std::move(list.trailing);

    dos::NormalFiles files;
    files.read("");
    core::window(p, window).entries.reserve(list.entries.size());
    core::window(p, window).listFields.reserve(list.entries.size());
    for (ListedEntry& listed : list.entries) {
        if (!appendEntry(p, window, std::move(listed), files)) {
            state.tooLong = true;
            break;
        }
    }
    core::showFreeMemory(p);
    if (state.tooLong)
        core::messageAndWait(p, shownPartText(core::window(p, window).entries.size()));
    return lastIndexOf(p, window);
}

}  // namespace sysop
