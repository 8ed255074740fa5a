#include "core/core.h"
#include "platform/kit/kit.h"

namespace core {

archive::ArchiveHooks archiveServices(Program& p) {
    archive::ArchiveHooks hooks;
    hooks.printHeaderText = [](const std::string& text) { kit::windowPuts(text); };
    // The file name is outside input: every byte a glyph, cut to the rest of its row so that
    // the header keeps its three rows.
    hooks.printHeaderName = [](const std::string& name) {
        int cells = kit::windowCols() - kit::windowCursorCol() - 1;
        if (cells < 1) return;
        kit::windowPutsGlyphs(kit::displayWidth(name) <= cells ? name : nameField(name, cells));
    };
    hooks.messageAndWait = [&p](const std::string& text) { messageAndWait(p, text); };
    hooks.reserveMemory = [](uint64_t bytes) { return reserveListMemory(bytes); };
    hooks.releaseMemory = [&p](uint64_t bytes) {
        guardedRelease(bytes);
        showFreeMemory(p);
    };
    return hooks;
}

}  // namespace core
