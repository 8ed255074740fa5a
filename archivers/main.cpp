// One archiver program; ZORBEL_ARCHIVER names which (the name zorbel starts it by).
#include <string>
#include <vector>

#include "archivers/adapter.h"

int main(int argc, char** argv) {
    std::vector<std::string> arguments(argv + 1, argv + argc);
    return archivers::runProgram(ZORBEL_ARCHIVER, arguments);
}
