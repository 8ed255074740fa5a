/*
 * Makes the final decision for both argument builders: refuse a command that is too long, or
 * accept it and tell the user of names left out.
 */
#include <string>

#include "archiving/argument_vector.h"
#include "core/command_line.h"
#include "core/screen_services.h"

namespace archive {

int checkCommandRoom(core::Program& p, ArgumentVector& args, int room, int leftOut) {
    if (room > core::commandLineRoom) {
        core::messageAndWait(p, "Too many files selected...press any key");
        // Freed here because addFromOtherWindow sets up its release only after a successful build.
        freeArguments(p, args);
        return -1;
    }
    // Names past the seventeenth would otherwise be dropped without a word.
    if (leftOut > 0) {
        core::messageAndWait(p, "Only 17 names fit one command, " + std::to_string(leftOut) +
                                    " left out...press any key");
    }
    // Program, switch and archive count as well, so 17 names return 20.
    return static_cast<int>(args.slots.size());
}

}  // namespace archive
