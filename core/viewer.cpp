/*
 * Keeps the command for an external file viewer in the settings and runs it on the entry under the
 * cursor. setViewer stores and saves the command; viewFile reads it back and gives it the whole
 * screen while it runs.
 */
#include <string>

#include "core/core.h"
#include "core/help_topics.h"
#include "platform/kit/kit.h"
#include "platform/kit/palette.h"

namespace core {

namespace {

void removeTrailingBlanks(std::string& text) {
    while (!text.empty() && text.back() == ' ') text.pop_back();
}

}  // namespace

void setViewer(Program& p) {
    HelpCategoryScope help(p, helpViewerCommand);
    std::string& viewer = p.settings.viewerCommand;
    removeTrailingBlanks(viewer);
    auto typed = promptWithDefault(p, 15, "Enter file viewer ==> ", defaultTitle(viewer));
    cancelledHere(p);
    // Without an answer nothing is saved. An answer of blanks alone is trimmed to an empty
    // command, which viewFile then treats as no viewer set.
    if (typed) {
        viewer = *typed;
        removeTrailingBlanks(viewer);
        config::saveDefaults(p.settings, settingsServices(p));
    }
}

void viewFile(Program& p, int window) {
    const FileWindow& fw = core::window(p, window);
    if (fw.lastIndex < 0) return;  // "No files...": nothing to view
    // Trimmed as a copy, so viewing leaves the setting itself unchanged.
    std::string viewer = p.settings.viewerCommand;
    removeTrailingBlanks(viewer);
    // Without a viewer the name would stand where the interpreter looks for a program.
    if (viewer.empty()) {
        messageAndWait(p, "No file viewer set (Alt-V)...press any key");
        return;
    }
    CommandLine line;
    line.command(viewer).name(std::string(entryName(fw, fw.cursor)));

    if (!saveWholeScreen(p)) return;
    kit::clearScreenWith(kit::attrGreyOnBlack);
    kit::showCursor();
    int started = runCommandLine(p, line);
    kit::hideCursor();
    kit::waitKeyAfter("\n\nPress any key to continue...");
    restoreWholeScreen(p);
    // Held back until the screen is restored, since the restore would paint over the message.
    if (started < 0) messageAndWait(p, "Error in OS shell...press any key");
}

}  // namespace core
