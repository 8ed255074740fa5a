#include "bbs/control_lines.h"

#include <vector>

#include "bbs/area_reader.h"
#include "platform/dos/dos.h"

namespace sysop::areas {

AreaList readControlLines(const std::string& bbsPath, const std::string& fileName,
                          LineSplitter split) {
    AreaList list;
    int handle = dos::openFile(bbsPath + fileName, dos::OpenMode::read);
    if (handle < 0) {
        list.stop = Stop::missingFile;
        list.missingFile = fileName;
        return list;
    }
    // Lines are taken whole, however long: a piece of a long line read as a line of its own
    // would be an area that the file does not name.
    std::vector<std::string> lines;
    bool read = readLines(handle, lines);
    dos::closeFile(handle);
    if (!read) {
        list.stop = Stop::unreadable;
        return list;
    }
    for (const std::string& line : lines) {
        std::string path, name;
        if (!split(line, path, name)) continue;
        if (!appendArea(list, std::move(path), std::move(name))) break;
    }
    return list;
}

void underscoresToBlanks(std::string& name) {
    for (char& c : name)
        if (c == '_') c = ' ';
}

}  // namespace sysop::areas
