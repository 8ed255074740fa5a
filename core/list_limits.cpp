/*
 * Edits of a window's list ask here first: one marked tooLong is refused after a message.
 */
#include "core/core.h"
#include "core/files_bbs_list.h"

namespace sysop {

bool listEditable(core::Program& p, int window) {
    if (!core::window(p, window).list.tooLong) return true;
    core::messageAndWait(p, "FILES.BBS too large for memory...list not changed...press any key");
    return false;
}

}  // namespace sysop
