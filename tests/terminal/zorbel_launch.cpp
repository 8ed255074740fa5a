// A program directory for zorbel inside a sandbox.
#include "tests/terminal/zorbel_launch.h"

#include <unistd.h>

#include <cstdlib>
#include <fstream>

namespace term {

// The list is built on the first call, so it is ready whenever a ZorbelSetup is created, even
// during static initialization. Callers change their own copy by index, so the order of the lines
// matters.
const std::vector<std::string>& firstRunDefaults() {
    static const std::vector<std::string> lines = {"README", "",  "",  "",  "",  "",
                                                   "N",      "N", "0", "0", "0", "0"};
    return lines;
}

// Uses EXPECT because ASSERT cannot be used in a function that returns a value; a failed step is
// reported and the options are still returned. Call it once per sandbox and directory: symlink()
// fails if the link already exists.
Options zorbelOptions(Sandbox& box, const ZorbelSetup& setup) {
    std::string directory = box.drive('C');
    if (!setup.directory.empty()) {
        directory += "/" + setup.directory;
        EXPECT_TRUE(makeTree(box.drive('C'), {dir(setup.directory)}));
    }
    std::string binary = zorbelBinary();
    EXPECT_EQ(symlink(binary.c_str(), (directory + "/zorbel").c_str()), 0) << directory;
    std::string help = binary.substr(0, binary.rfind('/') + 1) + "ZORBEL.HLP";
    // The help file is optional, so it is linked only when it can be read beside the binary.
    if (access(help.c_str(), R_OK) == 0) {
        EXPECT_EQ(symlink(help.c_str(), (directory + "/ZORBEL.HLP").c_str()), 0);
    }
    if (setup.writeDefaults) {
        std::ofstream file(directory + "/ZORBEL.DEF", std::ios::binary);
        for (const std::string& line : setup.defaults) file << line << "\r\n";
        EXPECT_TRUE(file.good());
    }
    Options options;
    options.program = directory + "/zorbel";
    options.drives = box.dosDrives();
    options.workingDirectory = directory;
    const char* path = std::getenv("PATH");
    // The sandbox directory comes first, so its zorbel link is found ahead of another one. Without
    // a PATH in the test's environment, a plain system path follows it.
    options.environment.emplace_back("PATH", directory + ":" + (path ? path : "/usr/bin:/bin"));
    return options;
}

ZorbelSetup genericBbsSetup() {
    ZorbelSetup setup;
    // Indexes count from 0, so this replaces the fifth line of ZORBEL.DEF.
    setup.defaults[4] = "C:\\BBS\\";
    setup.defaults[8] = "6";
    return setup;
}

testing::AssertionResult passOpeningBox(Session& s) {
    if (auto shown = s.waitForText(24, "Press any key to continue"); !shown) return shown;
    s.type(" ");
    return s.waitForText(23, "Enter command, F1 for help");
}

testing::AssertionResult enterSysopMode(Session& s) {
    s.alt('s');
    if (auto mode = s.waitForText(0, "[ Sysop  Mode ]"); !mode) return mode;
    return s.waitForText(23, "Enter command, F1 for help");
}

testing::AssertionResult quitZorbel(Session& s) {
    s.alt('x');
    // The y is sent only once the question is on the screen, so it cannot be taken as a command
    // key.
    if (auto asked = s.waitForText(23, "Are you sure? (y/N)"); !asked) return asked;
    s.type("y");
    int code = s.waitForExit();
    if (code != 0) return testing::AssertionFailure() << "exit code " << code << s.dump();
    return testing::AssertionSuccess();
}

}  // namespace term
