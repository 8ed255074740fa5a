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

}  // namespace sysop
