/*
 * Finds a window's entry by file name, walking from index 0 up to lastIndex: of duplicate names
 * the lowest index wins, and an empty window (lastIndex -1) gives -1. findItem adds a message and
 * a wait before its -1.
 */
#include "core/core.h"
#include "core/files_bbs_list.h"
#include "platform/dos/dos.h"

namespace sysop {

bool sameName(std::string_view a, std::string_view b) {
    return dos::sameNameBlind(a, b);
}

int entryNamed(core::Program& p, int window, const std::string& name) {
    const core::FileWindow& fw = core::window(p, window);
    for (int i = 0; i <= fw.lastIndex; ++i)
        if (sameName(core::entryName(fw, i), name)) return i;
    return -1;
}

int findItem(core::Program& p, int window, const std::string& name) {
    const core::FileWindow& fw = core::window(p, window);
    for (int i = 0; i <= fw.lastIndex; ++i)
        if (sameName(core::entryName(fw, i), name)) return i;
    core::messageAndWait(p, "Item not found in FINDITEM");
    return -1;
}

}  // namespace sysop
