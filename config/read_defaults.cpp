/*
 * Loads the settings and passes the video numbers to the kit; a missing directory, a missing file
 * or one that cannot be opened leads to the first-run configuration screen.
 */
#include "config/defaults_file.h"
#include "config/settings.h"
#include "config/video_choices.h"
#include "platform/dos/dos.h"

namespace config {

void readDefaults(Settings& settings, const Services& services) {
    std::string name =
        services.programDirectory ? services.programDirectory() : locateProgramDirectory();
    if (!name.empty()) {
        appendBackslash(name);
        name += defaultsFileName;
        dos::FindData found;
        // An emptied name stands for "no file" in the test below.
        if (dos::findFirst(name, 0, found) != 0) name.clear();
    }
    VideoNumbers video;
    if (name.empty() || !readDefaultsFile(name, settings, video)) {
        configurationScreen(settings, services, true);
        return;
    }
    applyVideoNumbers(video);
}

}  // namespace config
