// The area lists of today's BBS packages, kept as text configuration files: Maximus 3's
// FILEAREA.CTL and Husky's fidoconfig. The readers take only the BBS path and give the areas;
// they show nothing and change nothing on disk.
#pragma once

#include <string>
#include <vector>

#include "sysop/sysop.h"

namespace sysop::areas {

struct AreaFiles {
    // The areas in the order found, at most maxAreas.
    std::vector<BbsArea> areas;
    // More areas followed the ones kept.
    bool more = false;
    // The name of the control file the BBS path leads to, as the messages give it.
    std::string controlName;
    // The control file itself could be read.
    bool controlRead = false;
    // An included file that could not be read (the first one), as the line named it.
    std::string missingInclude;
};

// Maximus 3: the BBS path names the directory holding FILEAREA.CTL, or the file itself.
AreaFiles readMaximusAreaFiles(const std::string& bbsPath);
// Husky: the BBS path names the fidoconfig file, or its directory holding `config`.
AreaFiles readHuskyAreaFiles(const std::string& bbsPath);

// ---------------------------------------------------------------------------------------------
// What the two share.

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
// include loop ends. False when the first file cannot be read.
using IncludeTest = bool (*)(const std::string& line, std::string& named);
bool readWithIncludes(const std::string& file, const std::string& directory, IncludeTest isInclude,
                      std::vector<std::string>& lines, std::string& missingInclude);

// Two keywords alike but for the case of ASCII letters.
bool sameKeyword(const std::string& a, const char* b);
// The text without its leading and trailing blanks and tabs.
std::string trimmed(const std::string& text);

}  // namespace sysop::areas
