#include <cstdio>
#include <string>

#include "core/core.h"
#include "platform/dos/dos.h"
#include "zorbel/commands.h"

int main() {
    std::string error;
    if (!dos::initDrives(error)) {
        std::fprintf(stderr, "zorbel: %s\n", error.c_str());
        return 1;
    }
    static core::Program program;
    core::startUp(program);
    core::commandLoop(program);
}
