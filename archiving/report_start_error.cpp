/*
 * Turns the DOS layer's last error into a message after a program failed to start.
 */
#include "archiving/argument_vector.h"
#include "core/screen_services.h"
#include "platform/dos/dos.h"

namespace archive {

void reportStartError(core::Program& p) {
    // The code is read here, not passed in, so call this before another DOS call can replace it.
    switch (dos::lastError()) {
        case dos::errFileNotFound:
        case dos::errPathNotFound:
            core::messageAndWait(p, "Path/file not found...press any key");
            return;
        case dos::errInsufficientMemory:
            core::messageAndWait(p, "Not enough memory...press any key");
            return;
        case dos::errInvalidFunction:
            core::messageAndWait(p, "Invalid argument...press any key");
            return;
        case dos::errBadEnvironment:
            core::messageAndWait(p, "Arg list too big...press any key");
            return;
        case dos::errBadFormat:
            core::messageAndWait(p, "Exec file error...press any key");
            return;
        // Any other code returns without a message or a wait.
        default:
            return;
    }
}

}  // namespace archive
