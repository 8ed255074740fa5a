// helpc SOURCE OUTPUT: builds the help file from its source; faults go to stderr, exit 1.
#include <cstdio>
#include <fstream>
#include <iterator>

#include "tools/help_compiler.h"

// Compiles the help source named by the first argument into the second, stopping at the first step
// that fails. A wrong argument count exits with 2, every later failure with 1.
int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: helpc SOURCE OUTPUT\n");
        return 2;
    }
    std::ifstream in(argv[1], std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "helpc: cannot read %s\n", argv[1]);
        return 1;
    }
    std::string source((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::string output;
    std::vector<std::string> errors;
    if (!helpc::compileHelp(source, argv[1], output, errors)) {
        for (const std::string& e : errors) std::fprintf(stderr, "%s\n", e.c_str());
        return 1;
    }
    // Opened only after a successful compile, because trunc empties an existing file: a faulty
    // source leaves the previous output as it was.
    std::ofstream out(argv[2], std::ios::binary | std::ios::trunc);
    out.write(output.data(), static_cast<std::streamsize>(output.size()));
    out.close();
    // Tested after close, which flushes the buffer, so a failed open, write or flush all end up
    // here.
    if (!out) {
        std::fprintf(stderr, "helpc: cannot write %s\n", argv[2]);
        return 1;
    }
    return 0;
}
