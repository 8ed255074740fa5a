#include "sysop/control_lines.h"

#include <vector>

#include "core/core.h"
#include "platform/dos/dos.h"
#include "sysop/area_reader.h"

namespace sysop::areas {

int readControlLines(core::Program& p, const std::string& fileName, LineSplitter split) {
    startList(p);
    int handle = dos::openFile(p.settings.bbsPath + fileName, dos::OpenMode::read);
    if (handle < 0) {
        core::messageAndWait(p, fileName + " not found...press any key");
        return -1;
    }
    // Lines are taken whole, however long: a piece of a long line read as a line of its own
    // would be an area that the file does not name.
    std::vector<std::string> lines;
    bool read = readLines(handle, lines);
    dos::closeFile(handle);
    if (!read) return -1;
    for (const std::string& line : lines) {
        std::string path, name;
        if (!split(line, path, name)) continue;
        if (!appendArea(p, std::move(path), std::move(name))) break;
    }
    return finishList(p);
}

void underscoresToBlanks(std::string& name) {
    for (char& c : name)
        if (c == '_') c = ' ';
}

}  // namespace sysop::areas
