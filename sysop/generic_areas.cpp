// Generic: GENERIC.CTL as tovlin writes it, one area per line: the directory and the name
// with '_' for its blanks ("%s%s").
#include "core/core.h"
#include "sysop/area_reader.h"
#include "sysop/control_lines.h"

namespace sysop {

namespace {

bool splitGenericLine(const std::string& line, std::string& path, std::string& name) {
    areas::LineScanner scan{line};
    if (!scan.word(path)) return false;
    scan.word(name);
    areas::underscoresToBlanks(name);
    return true;
}

}  // namespace

int readGenericAreas(core::Program& p) {
    return areas::readControlLines(p, "GENERIC.CTL", splitGenericLine);
}

}  // namespace sysop
