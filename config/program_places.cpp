#include "config/settings.h"
#include "platform/dos/dos.h"

namespace config {

namespace {

bool fileIn(const std::string& directory, const char* name) {
    return !directory.empty() && dos::fileExists(directory + name);
}

// $XDG_CONFIG_HOME/zorbel, else ~/.config/zorbel; a relative XDG_CONFIG_HOME is ignored, as
// the XDG rules ask.
std::string userSettingsPlace() {
    std::string base = dos::getEnvironment("XDG_CONFIG_HOME");
    if (base.empty() || base[0] != '/') {
        std::string home = dos::getEnvironment("HOME");
        if (home.empty() || home[0] != '/') return "";
        base = home + "/.config";
    }
    return dos::mapProgramPlace("CONFIG", base + "/zorbel");
}

// The install's data directory, found from the running program: <prefix>/share/zorbel beside
// <prefix>/bin, wherever the prefix is.
std::string installedHelpFile() {
    std::string program = dos::runningProgramPath();
    size_t slash = program.rfind('/');
    if (slash == std::string::npos) return "";
    std::string data =
        dos::mapProgramPlace("DATA", program.substr(0, slash + 1) + ZORBEL_DATA_FROM_BIN);
    return fileIn(data, helpFileName) ? data + helpFileName : "";
}

}  // namespace

ProgramPlaces locateProgramPlaces() {
    ProgramPlaces places;
    places.programDirectory = locateProgramDirectory();
    const std::string& own = places.programDirectory;
    // The portable layout: program, help and settings in one directory on a drive.
    if (fileIn(own, helpFileName) || fileIn(own, defaultsFileName)) {
        places.settingsDirectory = own;
        places.helpFile = own + helpFileName;
        return places;
    }
    places.settingsDirectory = userSettingsPlace();
    if (places.settingsDirectory.empty()) places.settingsDirectory = own;
    places.helpFile = installedHelpFile();
    if (places.helpFile.empty() && !own.empty()) places.helpFile = own + helpFileName;
    return places;
}

}  // namespace config
