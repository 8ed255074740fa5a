// The two text control files, FLSEARCH.CTL and GENERIC.CTL: one area per line.
#pragma once

#include <string>

#include "bbs/bbs.h"

namespace sysop::areas {

// Splits one line into the area's path and name; false when the line names no area.
using LineSplitter = bool (*)(const std::string& line, std::string& path, std::string& name);

// Reads the text control file behind bbsPath, one area per line; a file that does not open
// stops the list with Stop::missingFile and its name.
AreaList readControlLines(const std::string& bbsPath, const std::string& fileName,
                          LineSplitter split);

// Every '_' of a name stands for a blank.
void underscoresToBlanks(std::string& name);

}  // namespace sysop::areas
