// Which file holds a window's list: the directory's own FILES.BBS, or the list an area of the
// BBS keeps elsewhere (a CD-ROM area's list on a writable disk).
#include "core/core.h"
#include "platform/dos/dos.h"

namespace sysop {

namespace {

size_t nameStart(const std::string& path) {
    size_t cut = path.find_last_of("\\/:");
    return cut == std::string::npos ? 0 : cut + 1;
}

}  // namespace

std::string outsideListFile(core::Program& p) {
    dos::FileIdentity here;
    bool known = false;
    for (const BbsArea& area : p.sysop.areaList) {
        if (area.listFile.empty() || !area.onDrive) continue;
        if (!known && !dos::directoryIdentity(".", here)) return std::string();
        known = true;
        dos::FileIdentity there;
        if (dos::directoryIdentity(area.path, there) && there == here) return area.listFile;
    }
    return std::string();
}

std::string listPath(const ListState& list) {
    return list.listFile.empty() ? std::string("FILES.BBS") : list.listFile;
}

std::string listName(const ListState& list) {
    return list.listFile.empty() ? std::string("FILES.BBS")
                                 : list.listFile.substr(nameStart(list.listFile));
}

std::string backupPath(const ListState& list) {
    if (list.listFile.empty()) return "FILES.BAK";
    // Named after its list: the lists of several areas often share one directory, and one
    // FILES.BAK there would keep only the last list written.
    size_t start = nameStart(list.listFile);
    size_t dot = list.listFile.find('.', start);
    std::string backup = list.listFile.substr(0, dot) + ".BAK";
    return sameName(backup, list.listFile) ? backup + "~" : backup;
}

bool isListOwnFile(const ListState& list, const std::string& name) {
    if (sameName(name, "FILES.BBS") || sameName(name, "FILES.BAK")) return true;
    if (list.listFile.empty()) return false;
    // A list kept here for an area is no file of it, nor is its backup; one kept elsewhere
    // is not looked at by name here.
    dos::FileIdentity here, there;
    std::string listDirectory = list.listFile.substr(0, nameStart(list.listFile));
    if (listDirectory.empty()) listDirectory = ".";
    if (listDirectory.size() > 3 && listDirectory.back() == '\\') listDirectory.pop_back();
    if (!dos::directoryIdentity(".", here) || !dos::directoryIdentity(listDirectory, there) ||
        !(here == there))
        return false;
    std::string backup = backupPath(list);
    return sameName(name, listName(list)) || sameName(name, backup.substr(nameStart(backup)));
}

}  // namespace sysop
