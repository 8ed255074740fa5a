// Generic: GENERIC.CTL as tovlin writes it, one area per line: the directory and the name
// with '_' for its blanks ("%s%s").
#include "bbs/area_reader.h"
#include "bbs/control_lines.h"

namespace sysop::areas {

namespace {

bool splitGenericLine(const std::string& line, std::string& path, std::string& name) {
    LineScanner scan{line};
    if (!scan.word(path)) return false;
    scan.word(name);
    underscoresToBlanks(name);
    return true;
}

}  // namespace

AreaList readGenericAreas(const std::string& bbsPath) {
    return readControlLines(bbsPath, "GENERIC.CTL", splitGenericLine);
}

}  // namespace sysop::areas
