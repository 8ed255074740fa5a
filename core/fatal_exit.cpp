#include "core/core.h"
#include "platform/kit/kit.h"
#include "platform/kit/palette.h"

namespace core {

void fatalExit(Program& p, std::string_view text) {
    if (p.ended) return;
    kit::closeAllWindows();
    kit::resetConsoleWindow();
    kit::textAttribute(kit::attrWhiteOnBlack);
    kit::clearScreen();
    beep(p);
    // Written to the user's own screen, so the reason stays after the program has gone.
    kit::leaveProgramMode();
    kit::cputs(text);
    p.ended = true;
    p.exitCode = 1;
    p.hooks.endProgram(1);
}

}  // namespace core
