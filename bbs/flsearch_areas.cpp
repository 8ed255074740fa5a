// FLSEARCH: FLSEARCH.CTL, one area per line: the directory, a number that is not used here,
// and the name with '_' for its blanks ("%s%d%s"); further words are ignored.
#include "bbs/area_reader.h"
#include "bbs/control_lines.h"

namespace sysop::areas {

namespace {

bool splitFlsearchLine(const std::string& line, std::string& path, std::string& name) {
    LineScanner scan{line};
    if (!scan.word(path)) return false;
    // As with the format, a second word that is no number leaves the name empty.
    if (scan.number()) scan.word(name);
    underscoresToBlanks(name);
    return true;
}

}  // namespace

AreaList readFlsearchAreas(const std::string& bbsPath) {
    return readControlLines(bbsPath, "FLSEARCH.CTL", splitFlsearchLine);
}

}  // namespace sysop::areas
