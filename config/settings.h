// User settings kept in ZORBEL.DEF next to the program file, the screen that edits them, and
// the small path and line helpers other subsystems share.
#pragma once

#include <functional>
#include <string>

#include "config/text_file.h"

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
    bbsMaximus3 = 7,
    bbsHusky = 8,
};

// The names the "Select BBS Type" list shows, in BbsType order.
inline constexpr const char* bbsTypeNames[] = {"    None   ", " Opus 1.03 ", " Opus 1.10 ",
                                               " Maxi 1.00 ", " QBBS 2.64 ", " FLSEARCH  ",
                                               "  Generic  ", " Maximus 3 ", " Husky fidoconfig "};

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

// Only a capital Y as the first character means yes.
inline bool answeredYes(const std::string& answer) {
    return !answer.empty() && answer[0] == 'Y';
}

// The program file whose directory holds ZORBEL.DEF and ZORBEL.HLP.
inline constexpr const char* programFileName = "zorbel";
inline constexpr const char* defaultsFileName = "ZORBEL.DEF";
inline constexpr const char* helpFileName = "ZORBEL.HLP";

// What the settings screens need from the application's screen services.
struct Services {
    std::function<int(const std::string& text)> messageAndWait;
    std::function<void(const std::string& text)> showStatus;
    // Returns true with the typed text when something was typed.
    std::function<bool(int maxLength, const std::string& prompt, const std::string& title,
                       std::string& typed)>
        promptWithDefault;
    std::function<void()> risingSweep;
    std::function<void()> fallingSweep;
    std::function<void(const std::string& text)> fatalExit;
    // The program directory as start-up found it. Looked for again at every save, it would
    // follow the current directory into any browsed directory holding a file of the
    // program's name. Unset: looked for at the time.
    std::function<std::string()> programDirectory;
};

// Path helpers. normalisePath: a blank path becomes empty, any other loses its surrounding
// white space and ends in a backslash. appendBackslash leaves an empty path alone.
void normalisePath(std::string& path);
void appendBackslash(std::string& path);
void trimWhiteSpace(std::string& text);
void trimTrailingWhiteSpace(std::string& text);
bool isBlank(const std::string& text);

// The directory that holds the program file, as DOS text ending in a backslash; "" when
// neither the current directory nor a PATH directory holds it.
std::string locateProgramDirectory();

// Where this run keeps its settings and finds its help, as DOS paths (a place outside every
// drive is "//ZORBEL/NAME\", see dos::mapProgramPlace). The program directory holding
// ZORBEL.HLP or ZORBEL.DEF (the portable layout) keeps both; otherwise the settings live in
// $XDG_CONFIG_HOME/zorbel (~/.config/zorbel) and the help in the install's data directory.
struct ProgramPlaces {
    std::string programDirectory;   // as locateProgramDirectory found it
    std::string settingsDirectory;  // ends in a backslash; "" when there is none
    std::string helpFile;           // "" when there is none
};
ProgramPlaces locateProgramPlaces();

// Loads the settings from ZORBEL.DEF and applies the video numbers to the kit, or opens the
// configuration screen in its first-run form when there is no readable file.
void readDefaults(Settings& settings, const Services& services);

// Writes ZORBEL.DEF. Every failure is shown and returns false; the settings stay in memory.
bool saveDefaults(const Settings& settings, const Services& services);

// The configuration screen (Alt-F, or the first run without ZORBEL.DEF).
void configurationScreen(Settings& settings, const Services& services, bool firstRun);

// Alt-W: a new temporary work directory.
void setTempArea(Settings& settings, const Services& services);

}  // namespace config
