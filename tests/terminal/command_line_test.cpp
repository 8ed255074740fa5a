// Both programs on their command line: --help and --version answer on standard output with
// status 0, anything else is refused with the usage on standard error and status 2, and tovlin
// refuses a drive that is not mapped.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "tests/terminal/harness.h"

namespace {

struct Outcome {
    int status = -1;
    std::string out;
    std::string err;
};

std::string readAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Runs the program with standard input from /dev/null and both outputs into files.
Outcome runProgram(term::Sandbox& box, const std::string& program, const std::string& arguments) {
    const std::string work = box.directory("work");
    const std::string command = "cd '" + work + "' && DOS_DRIVES='C=" + box.drive('C') + "' '" +
                                program + "' " + arguments + " </dev/null >out 2>err";
    Outcome run;
    const int status = std::system(command.c_str());
    if (WIFEXITED(status)) run.status = WEXITSTATUS(status);
    run.out = readAll(work + "/out");
    run.err = readAll(work + "/err");
    return run;
}

struct Case {
    const char* what;
    const char* arguments;
    int status;
    const char* out;  // what standard output starts with ("" for nothing at all)
    const char* err;
};

void check(const std::string& program, const Case& c) {
    SCOPED_TRACE(c.what);
    term::Sandbox box;
    Outcome run = runProgram(box, program, c.arguments);
    EXPECT_EQ(run.status, c.status);
    if (std::string(c.out).empty())
        EXPECT_EQ(run.out, "");
    else
        EXPECT_EQ(run.out.substr(0, std::string(c.out).size()), c.out) << run.out;
    if (std::string(c.err).empty())
        EXPECT_EQ(run.err, "");
    else
        EXPECT_EQ(run.err.substr(0, std::string(c.err).size()), c.err) << run.err;
}

TEST(CommandLine, ZorbelAnswersHelpAndVersionAndRefusesTheRest) {
    const std::vector<Case> cases = {
        {"--help", "--help", 0, "Usage: zorbel\n", ""},
        {"-h", "-h", 0, "Usage: zorbel\n", ""},
        {"--version", "--version", 0, "zorbel 1.51\n", ""},
        {"an unknown option", "--bogus", 2, "", "zorbel: unknown option\nUsage: zorbel\n"},
        {"an argument", "C:", 2, "", "zorbel: takes no arguments\nUsage: zorbel\n"},
        {"help with more", "--help x", 2, "", "zorbel: unknown option\nUsage: zorbel\n"},
    };
    for (const Case& c : cases) check(term::zorbelBinary(), c);
}

TEST(CommandLine, TovlinAnswersHelpAndVersionAndRefusesTheRest) {
    const std::vector<Case> cases = {
        {"--help", "--help", 0, "Usage: tovlin DRIVE: [DRIVE: ...]\n", ""},
        {"help after a drive", "C: --help", 0, "Usage: tovlin DRIVE: [DRIVE: ...]\n", ""},
        {"--version", "--version", 0, "tovlin 1.51\n", ""},
        {"an unknown option", "-x", 2, "",
         "tovlin: unknown option '-x'\nUsage: tovlin DRIVE: [DRIVE: ...]\n"},
        // Drive C is mapped, Z is not: nothing is scanned, nothing written, status 1.
        {"an unmapped drive", "C: Z:", 1, "\n\aError: Drive Z: is not mapped (see DOS_DRIVES)...\n",
         ""},
        {"an unmapped drive in lower case", "z:", 1,
         "\n\aError: Drive Z: is not mapped (see DOS_DRIVES)...\n", ""},
    };
    for (const Case& c : cases) check(term::tovlinBinary(), c);
}

// The help keeps its lines short enough for an 80-column terminal.
TEST(CommandLine, HelpLinesFitTheTerminal) {
    for (const std::string& program : {term::zorbelBinary(), term::tovlinBinary()}) {
        term::Sandbox box;
        Outcome run = runProgram(box, program, "--help");
        size_t start = 0;
        while (start < run.out.size()) {
            size_t end = run.out.find('\n', start);
            if (end == std::string::npos) end = run.out.size();
            EXPECT_LE(end - start, 79u) << run.out.substr(start, end - start);
            start = end + 1;
        }
    }
}

}  // namespace
