#include "config/defaults_file.h"
#include "config/settings.h"
#include "config/video_choices.h"
#include "platform/dos/dos.h"
#include "platform/kit/palette.h"
#include "platform/kit/window.h"

namespace config {

bool saveDefaults(const Settings& settings, const Services& services) {
    std::string name =
        services.programDirectory ? services.programDirectory() : locateProgramDirectory();
    if (name.empty()) {
        services.messageAndWait("Could not locate ZORBEL.EXE...press any key");
        return false;
    }
    appendBackslash(name);
    // The user's settings directory is made at the first save, not by merely running.
    if (name.rfind("//", 0) == 0) dos::makeProgramPlace(name);
    name += defaultsFileName;
    int window = -1;
    WriteResult result = writeDefaultsFile(name, settings, currentVideoNumbers(), [&] {
        window = kit::openCentredWindow({9, 24, 13, 57}, kit::boxSingle, kit::attrWhiteOnCyan,
                                        kit::attrWhiteOnCyan);
        if (window < 0) services.fatalExit("\r\nMemory allocation failure in window...\r\n");
        kit::writeCentred(1, kit::attrWhiteOnCyan, "Saving Program Defaults");
    });
    if (window > 0) kit::closeWindow(window);
    // A failed write or close is told like a failed creation: the file cannot be trusted.
    if (result != WriteResult::written) {
        services.messageAndWait("Error creating defaults file...press any key");
        return false;
    }
    return true;
}

}  // namespace config
