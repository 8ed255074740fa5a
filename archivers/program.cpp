// Which program runs, and the arguments as zorbel passes them.
#include <string>
#include <vector>

#include "archivers/adapter.h"

namespace archivers {

namespace {

// Looks a program up by its exact name and runs it with the arguments sorted into an Invocation.
// The switch comes first where the program takes one, then the archive, then the member names.
// Four names share arcFamily, which can tell them apart by call.program.
struct Program {
    const char* name;
    int (*run)(const Invocation&);
    bool takesSwitch;
};

const Program programs[] = {
    {"PKZIP", pkzip, true},     {"PKUNZIP", pkunzip, true},  {"ZIP2EXE", zip2exe, false},
    {"LHARC", lharc, true},     {"ARC", arcFamily, true},    {"PAK", arcFamily, true},
    {"PKARC", arcFamily, true}, {"PKXARC", arcFamily, true}, {"ZOO", zoo, true},
    {"SEZ", sez, false},        {"README", readme, false},   {"ARJ", arj, true},
    {"RAR", rar, true},
};

}  // namespace

int runProgram(const std::string& program, const std::vector<std::string>& arguments) {
    for (const Program& entry : programs) {
        if (program != entry.name) continue;
        Invocation call;
        call.program = program;
        size_t next = 0;
        if (entry.takesSwitch) {
            if (arguments.size() < 2) return entry.run(call);  // the usage line
            call.command = arguments[next++];
        }
        // "-x A.ZIP B.TXT" gives command "-x", archive "A.ZIP" and one name; for a program without
        // a switch the first argument is already the archive.
        if (next < arguments.size()) call.archive = arguments[next++];
        call.names.assign(arguments.begin() + static_cast<long>(next), arguments.end());
        return entry.run(call);
    }
    complain(program, "not one of the archiver programs");
    return 2;
}

}  // namespace archivers
