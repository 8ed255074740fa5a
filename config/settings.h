// User settings kept in ZORBEL.DEF next to the program file.
#pragma once

#include <string>

namespace config {

// BBS kinds whose control files list the file areas.
enum BbsType : int {
    bbsNone = 0,
    bbsOpus103 = 1,
    bbsOpus110 = 2,
    bbsMaxi100 = 3,
    bbsQbbs264 = 4,
    bbsFlsearch = 5,
    bbsGeneric = 6,
};

struct Settings {
    std::string viewerCommand;       // at most 80 characters
    std::string tempPath;            // at most 80
    std::string leftStartPath;       // at most 80; empty = current directory
    std::string rightStartPath;      // at most 80
    std::string bbsPath;             // at most 80; empty = no BBS system
    std::string defaultDescription;  // at most 74
    std::string autosave = "N";      // only the first character counts, against 'Y'
    std::string returnToStartPath = "N";
    int bbsType = bbsNone;
    // The video choices live in the window kit (its video-method flags), not here.
};

}  // namespace config
