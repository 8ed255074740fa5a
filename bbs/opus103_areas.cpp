// Opus 1.03: one SYSTEMnn.BBS per area, the area's directory at offset 164; the area's name is
// the first line of the DIR.BBS in that directory.
#include "bbs/area_reader.h"
#include "platform/dos/dos.h"

namespace sysop::areas {

namespace {

constexpr size_t systemBbsBytes = 212;
constexpr size_t pathOffset = 164;

// The first line of the area's DIR.BBS, whole; empty when there is none.
std::string dirBbsName(const std::string& areaPath) {
    std::string file = areaPath;
    // The path names the directory: DIR.BBS is inside it, not beside it.
    if (!file.empty() && file.back() != '\\' && file.back() != '/' && file.back() != ':')
        file += '\\';
    file += "DIR.BBS";
    int handle = dos::openFile(file, dos::OpenMode::read);
    if (handle < 0) return "";
    std::vector<std::string> lines;
    bool read = readLines(handle, lines);
    dos::closeFile(handle);
    return read && !lines.empty() ? lines[0] : "";
}

bool takeSystemBbs(AreaList& list, const std::vector<uint8_t>& record) {
    std::string path = fieldText(record, pathOffset);
    if (isBlankText(path)) return true;
    std::string name = dirBbsName(path);
    return appendArea(list, std::move(path), std::move(name));
}

}  // namespace

AreaList readOpus103Areas(const std::string& bbsPath) {
    return readSystemFiles(bbsPath, "SYSTEM??.BBS", systemBbsBytes, takeSystemBbs);
}

}  // namespace sysop::areas
