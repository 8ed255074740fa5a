// What the area lists of Maximus 3 (FILEAREA.CTL) and Husky (fidoconfig) share: text
// configuration files with includes, naming directories by Linux or DOS paths. Used only by
// those two readers.
#pragma once

#include <string>
#include <vector>

#include "bbs/bbs.h"

namespace sysop::areas {

// The control file a BBS path leads to: the path itself when it names a file, else
// `defaultName` in the directory it names. `directory` gets the directory relative paths are
// taken from, ending in a backslash.
void findControlFile(const std::string& bbsPath, const std::string& defaultName, std::string& file,
                     std::string& directory);

// The DOS path of a path text from a control file: a Linux path ("/srv/bbs/up") on the mapped
// drive that holds it, a DOS path with a drive as it stands, one from a drive's root on the
// drive of `directory`, any other taken from `directory`. False when no mapped drive holds it.
bool areaDosPath(const std::string& text, const std::string& directory, std::string& dosPath);

// The lines of a control file and, in their place, those of each file its include lines name
// (`isInclude` gives the named file's text). A file already read is not read again, so an
// include loop ends. False when the first file cannot be read; the first include that cannot
// be read is named in `missingInclude`.
using IncludeTest = bool (*)(const std::string& line, std::string& named);
bool readWithIncludes(const std::string& file, const std::string& directory, IncludeTest isInclude,
                      std::vector<std::string>& lines, std::string& missingInclude);

// Reads the control file behind the BBS path with its includes; a file that cannot be read
// is the list's stop (missingFile, named as the path gives it). False then.
bool readConfiguration(const std::string& bbsPath, const std::string& defaultName,
                       IncludeTest isInclude, AreaList& list, std::vector<std::string>& lines,
                       std::string& directory);

// Appends an area, charged as every area is. False when the list is full (`more` is set) or
// the budget has no room: the reader stops.
bool keepArea(AreaList& list, BbsArea area);

// Two keywords alike but for the case of ASCII letters.
bool sameKeyword(const std::string& a, const char* b);
// The text without its leading and trailing white space.
std::string trimmed(const std::string& text);

}  // namespace sysop::areas
