#include "core/core.h"
#include "fileops/fileops.h"
#include "platform/dos/dos.h"

namespace fileops {

namespace {
constexpr uint64_t workBytes = 80 + 120;  // the status text and the path
}

void removeDirectory(core::Program& p, int window) {
    Reservation work;
    if (!work.take(p, workBytes)) return;
    core::FileWindow& fw = core::window(p, window);
    if (fw.lastIndex < 0 || !core::isDirectory(fw.entries[static_cast<size_t>(fw.cursor)])) {
        core::messageAndWait(p, "Error: Item selected must be directory...press any key");
        return;
    }
    const std::string name(core::entryName(fw, fw.cursor));
    core::showStatus(p, "Removing " + name);
    // The entry is one component of the current directory, whatever its name holds.
    bool removed =
        name.find_first_of("\\/") == std::string::npos && dos::removeDirectory(".\\" + name);
    if (!removed) {
        core::messageAndWait(p, "Error: Could not remove directory...press any key");
        return;
    }
    core::rereadBothWindows(p, window);
}

}  // namespace fileops
