/*
 * Wires the default hooks to the kit; video stops before std::exit, which unwinds no callers.
 */
#include <cstdlib>

#include "core/core.h"
#include "platform/kit/video.h"

namespace core {

Program::Program() {
    hooks.startVideo = [] { return kit::startVideo(); };
    hooks.endProgram = [](int code) {
        kit::stopVideo();
        std::exit(code);
    };
}

}  // namespace core
