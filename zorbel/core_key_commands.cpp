// Commands of the key table that run an operation of the core or the settings on the active
// window.
#include "config/settings.h"
#include "core/core.h"
#include "zorbel/commands.h"

namespace core {

void viewFileCommand(Program& p) {
    viewFile(p, p.activeWindow);
}

void dosShellCommand(Program& p) {
    dosShell(p, p.activeWindow);
    drawEntriesLine(p, 0);
    drawEntriesLine(p, 1);
}

void tempAreaCommand(Program& p) {
    config::setTempArea(p.settings, settingsServices(p));
}

void configurationCommand(Program& p) {
    config::configurationScreen(p.settings, settingsServices(p), false);
}

}  // namespace core
