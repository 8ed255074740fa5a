#include "core/core.h"
#include "core/help_topics.h"
#include "fileops/fileops.h"
#include "platform/dos/dos.h"

namespace fileops {

namespace {
constexpr uint64_t workBytes = 80 + 120;  // the status text and the path
}

void makeDirectory(core::Program& p, int window) {
    Reservation work;
    if (!work.take(p, workBytes)) return;
    std::optional<std::string> name =
        core::promptWithDefault(p, 60, "Enter directory name to create ==>", "", core::helpNewName);
    if (p.ended || core::cancelledHere(p) || !name) return;
    core::showStatus(p, "Creating " + *name);
    // The typed name is DOS path text: a relative one is made in the window's directory.
    if (!dos::makeDirectory(*name)) {
        core::messageAndWait(p, "Error: Could not create directory...press any key");
        return;
    }
    core::rereadBothWindows(p, window);
}

}  // namespace fileops
