#include "bbs/files_bbs_text.h"
#include "core/core.h"
#include "core/files_bbs_list.h"
#include "platform/dos/dos.h"
#include "platform/kit/kit.h"

namespace sysop {

namespace {

std::vector<std::string> composeFilesBbs(core::FileWindow& fw,
                                         const std::vector<std::string>& trailing,
                                         const ListLayout& layout) {
    std::vector<std::string> lines;
    for (int i = 0; i < static_cast<int>(fw.entries.size()); ++i) {
        const core::ListFields& fields = core::listFields(fw, i);
        const EntryLines& own = fields.lines;
        lines.insert(lines.end(), own.before.begin(), own.before.end());
        // An edited or added line takes the column of the list's other descriptions.
        const std::string name(core::entryName(fw, i));
        lines.push_back(entryLine(name, fields.description, own, alignmentBlanks(layout, name)));
        lines.insert(lines.end(), own.continuation.begin(), own.continuation.end());
    }
    lines.insert(lines.end(), trailing.begin(), trailing.end());
    return lines;
}

// The bytes of a file as they stand, or false when it cannot be read.
bool readBytes(const std::string& name, std::string& bytes) {
    int handle = dos::openFile(name, dos::OpenMode::read);
    if (handle < 0) return false;
    bytes.clear();
    char buffer[65536];
    int64_t got;
    while ((got = dos::readFile(handle, buffer, sizeof buffer)) > 0)
        bytes.append(buffer, static_cast<size_t>(got));
    dos::closeFile(handle);
    return got == 0;
}

// The old list under its backup name, byte for byte. A failure here costs only the backup.
// Written as a replacement: a link planted under the name (or under the name in another case)
// is never written through to a file outside the drives.
void keepBackup(const std::string& backup, const std::string& bytes) {
    int handle = dos::createReplacement(backup);
    if (handle < 0) return;
    if (dos::writeFile(handle, bytes.data(), bytes.size()) != static_cast<int64_t>(bytes.size())) {
        dos::discardReplacement(handle);
        return;
    }
    dos::commitReplacement(handle);
}

// The text of a list file as the reader takes it (up to its first Ctrl-Z), marked.
ListMark listMark(std::string_view bytes) {
    return markOf(bytes.substr(0, bytes.find('\x1a')));
}

enum class Written { yes, failed, changedMeanwhile };

// The list as FILES.BBS in the current directory and the old one as FILES.BAK, with nothing
// shown: also for the last moments of a lost terminal.
Written writeListFile(core::Program& p, int window) {
    core::FileWindow& fw = core::window(p, window);
    ListState& state = core::window(p, window).list;
    // The window holds only part of that list (said when it was read); written, the rest
    // would be gone.
    if (state.tooLong) {
        fw.descriptionsChanged = false;
        return Written::yes;
    }
    std::string old;
    const std::string list = listPath(state);
    bool hadOld = readBytes(list, old);
    // Written over, the lines someone else put there since this list was read would be gone.
    if (hadOld != state.wasOnDisk || (hadOld && listMark(old) != state.onDisk))
        return Written::changedMeanwhile;
    // The new list goes beside the old one and takes its name only when complete, so a
    // failure leaves the old FILES.BBS as it was.
    if (!dos::writeTextLines(list, composeFilesBbs(fw, state.trailing, listLayout(p, window))))
        return Written::failed;
    if (hadOld) keepBackup(backupPath(state), old);
    std::string now;
    state.wasOnDisk = readBytes(list, now);
    state.onDisk = listMark(now);
    fw.descriptionsChanged = false;
    return Written::yes;
}

}  // namespace

bool writeFilesBbs(core::Program& p, int window) {
    const std::string name = listName(core::window(p, window).list);
    core::showStatus(p, "Writing new " + name + "...");
    switch (writeListFile(p, window)) {
        case Written::yes:
            return true;
        case Written::changedMeanwhile:
            core::messageAndWait(p, name + " was changed since it was read...press any key");
            return false;
        case Written::failed:
            break;
    }
    core::messageAndWait(p, "Error making " + name + "...press any key");
    return false;
}

void writeListsOnLoss(core::Program& p) {
    // Also run while a child runs, after which the program goes on until its end: the current
    // drive and the directories of the drives passed through are put back as they were.
    const int drive = dos::currentDrive();
    std::vector<std::pair<int, std::string>> directories;
    for (int window : {p.activeWindow, core::otherWindow(p.activeWindow)}) {
        core::FileWindow& fw = core::window(p, window);
        if (!fw.descriptionsChanged) continue;
        std::string directory;
        if (dos::getCurrentDirectory(fw.driveNumber, directory))
            directories.emplace_back(fw.driveNumber, directory);
        // Each list is written in its own window's directory, as quitting does.
        dos::selectDrive(fw.driveNumber);
        if (dos::changeDirectory(fw.drive + "\\" + fw.path)) writeListFile(p, window);
    }
    for (auto it = directories.rbegin(); it != directories.rend(); ++it)
        dos::changeDirectory(std::string(1, static_cast<char>('A' + it->first)) + ":\\" +
                             it->second);
    dos::selectDrive(drive);
}

bool dropChangesAsked(core::Program& p, int window) {
    core::FileWindow& fw = core::window(p, window);
    core::beep(p);
    core::showStatus(p, listName(fw.list) + " not written...drop the changes (y/N) ? ");
    int key = kit::readConsoleKey();
    core::showStatus(p, " ");
    if (kit::keyChar(key) != 'Y' && kit::keyChar(key) != 'y') return false;
    fw.descriptionsChanged = false;
    return true;
}

bool writeChangedList(core::Program& p, int window) {
    core::FileWindow& fw = core::window(p, window);
    if (!fw.descriptionsChanged) return true;
    if (writeFilesBbs(p, window) || p.ended) return true;
    // The changes live only in the window now: they go only when the sysop says so.
    return dropChangesAsked(p, window);
}

}  // namespace sysop
