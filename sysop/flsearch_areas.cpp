// FLSEARCH: FLSEARCH.CTL, one area per line: the directory, a number that is not used here,
// and the name with '_' for its blanks ("%s%d%s"); further words are ignored.
#include "core/core.h"
#include "sysop/area_reader.h"
#include "sysop/control_lines.h"

namespace sysop {

namespace {

bool splitFlsearchLine(const std::string& line, std::string& path, std::string& name) {
    areas::LineScanner scan{line};
    if (!scan.word(path)) return false;
    // As with the format, a second word that is no number leaves the name empty.
    if (scan.number()) scan.word(name);
    areas::underscoresToBlanks(name);
    return true;
}

}  // namespace

int readFlsearchAreas(core::Program& p) {
    return areas::readControlLines(p, "FLSEARCH.CTL", splitFlsearchLine);
}

}  // namespace sysop
