/*
 * Finds the program and switch for an operation on an archive type. Every type but ArcPak is a
 * direct lookup with archiverCommand. ArcPak covers several programs, so chooseArcFamily asks the
 * user first and the chosen row goes to arcFamilyCommand.
 */
#include <string>
#include <vector>

#include "archive/archive.h"
#include "archiving/archive_commands.h"
#include "core/screen_services.h"
#include "platform/kit/palette.h"
#include "platform/kit/pick_list.h"

namespace archive {

int chooseArcFamily(core::Program& p) {
    core::risingSweep(p);
    std::vector<std::string> items(arcFamilyMenu.begin(), arcFamilyMenu.end());
    kit::PickListStyle style;
    style.top = 5;
    style.left = 20;
    style.bottom = 10;
    style.right = 35;
    style.boxStyle = 3;
    style.borderAttr = kit::attrWhiteOnBlue;
    style.textAttr = kit::attrYellowOnBlack;
    style.barAttr = kit::attrBlackOnGrey;
    style.firstItem = 0;
    int row = kit::pickList(items, style);
    // Runs before the row is judged, so leaving the list with Esc closes the sweep too.
    core::fallingSweep(p);
    return row >= 0 && row < static_cast<int>(arcFamilyMenu.size()) ? row : -1;
}

int chooseArchiver(core::Program& p, ArchiveType type, ArchiverOperation operation,
                   std::string& program, std::string& commandSwitch) {
    // Cleared first, so a caller that gets archiverAbort or archiverMissing finds empty strings
    // and not an earlier choice.
    program.clear();
    commandSwitch.clear();
    if (type == ArchiveType::ArcPak) {
        int row = chooseArcFamily(p);
        if (row < 0) return archiverAbort;
        ArchiverCommand c = arcFamilyCommand(row, operation);
        program = c.program;
        commandSwitch = c.commandSwitch;
        return archiverChosen;
    }
    const std::optional<ArchiverCommand> c = archiverCommand(type, operation);
    // Kept apart from archiverAbort: here the lookup has no command to give, and the user was not
    // asked anything.
    if (!c) return archiverMissing;
    program = c->program;
    commandSwitch = c->commandSwitch;
    return archiverChosen;
}

}  // namespace archive
