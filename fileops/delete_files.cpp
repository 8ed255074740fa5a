#include <cctype>

#include "core/core.h"
#include "core/files_bbs_list.h"
#include "core/help_topics.h"
#include "fileops/fileops.h"
#include "platform/dos/dos.h"

namespace fileops {

namespace {

constexpr uint64_t statusTextBytes = 80;

// In sysop mode a file that is not there afterwards (deleted now, or missing before) leaves
// its list; one whose delete failed keeps its description.
void dropDescription(core::Program& p, int window, const FileName& name, const std::string& path) {
    if (!p.sysopMode || !core::window(p, window).descriptionsShown) return;
    if (!path.empty() && dos::getAttributes(path) >= 0) return;
    int i = sysop::findItem(p, window, name.text);
    if (i >= 0) sysop::removeEntry(p, window, i);
}

}  // namespace

void deleteFiles(core::Program& p, int window) {
    Reservation work;
    if (!work.take(p, statusTextBytes)) return;
    std::optional<std::string> answer =
        core::promptWithDefault(p, 2, "Do you really want to do this? ", "", core::helpQuestion);
    if (p.ended) return;
    // Only Y deletes: Enter, N and every other answer keep the files.
    if (!core::yesAnswer(answer)) {
        core::showCancelled(p);
        return;
    }
    FileList names;
    if (!collectFileNames(p, window, names)) return;
    for (const FileName& name : names) {
        core::showStatus(p, "Deleting " + name.text + "...");
        std::string path = sourcePath(name);
        if (!path.empty()) dos::deleteFile(path);  // a failure is not reported
        dropDescription(p, window, name, path);
    }
    core::rereadBothWindows(p, window);
    core::clearViewArea(p);
    core::FileWindow& fw = core::window(p, window);
    if (p.sysopMode && fw.descriptionsShown) fw.descriptionsChanged = true;
}

}  // namespace fileops
