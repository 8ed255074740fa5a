#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "config/settings.h"
#include "tests/support/drive_sandbox.h"

namespace config_test {

using test_support::DriveSandbox;
namespace {

class ProgramDirectoryTest : public DriveSandbox {
  protected:
    void SetUp() override {
        DriveSandbox::SetUp();
        // getenv returns null for an unset variable, and a std::string must not be built from
        // null. The value is copied, since a later setenv may invalidate the pointer.
        const char* old = std::getenv("PATH");
        savedPath = old ? old : "";
        hadPath = old != nullptr;
    }
    void TearDown() override {
        if (hadPath)
            setenv("PATH", savedPath.c_str(), 1);
        else
            unsetenv("PATH");
        DriveSandbox::TearDown();
    }

    // Starts the layer in a host directory below the drive root.
    void startIn(const std::string& relative) {
        std::filesystem::create_directories(host(relative));
        std::string error;
        ASSERT_TRUE(dos::initDrivesFrom("C=" + root.string(), host(relative).string(), error))
            << error;
    }

    std::string savedPath;
    bool hadPath = false;
};

struct SearchCase {
    const char* name;
    std::vector<std::string> programsIn;  // host directories below the root holding zorbel
    std::string path;                     // PATH, with @ for the sandbox root
    std::string expected;
    // The default lets cases that need no link leave this member out.
    std::vector<std::string> runningIn = {};  // ... holding a link to the running program
};

// A link named `name` in `directory` to the running program file (this test).
void linkRunningProgram(const std::filesystem::path& directory, const std::string& name) {
    // Here the running program is the test binary. A symbolic link leads to that same file, which
    // is what makes a directory count as the program's own. create_symlink throws if the name
    // exists, so callers clear the directory first.
    std::filesystem::create_directories(directory);
    std::filesystem::create_symlink(dos::runningProgramPath(), directory / name);
}

TEST_F(ProgramDirectoryTest, CurrentDirectoryFirstThenPathInOrder) {
    // In the second case "none" does not exist, and both b and a hold the program; b comes earlier
    // in PATH and wins. The relative "sub" is looked up below work, the current directory.
    const std::vector<SearchCase> cases = {
        {"current directory wins over PATH", {"bin"}, "@/bin", "C:\\work\\", {"work"}},
        {"first PATH element that holds it", {"a", "b"}, "@/none:@/b:@/a", "C:\\b\\"},
        {"trailing slash alike", {"bin"}, "@/bin/", "C:\\bin\\"},
        {"empty elements skipped", {"bin"}, "::@/none::@/bin:", "C:\\bin\\"},
        {"relative element against the current directory", {"work/sub"}, "sub", "C:\\work\\sub\\"},
        {"directory outside every drive skipped",
         {"bin"},
         "/nonexistent-zorbel:@/bin",
         "C:\\bin\\"},
        {"found nowhere", {}, "@/bin", ""},
        {"empty PATH", {}, "", ""},
    };
    for (const SearchCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove_all(root / "work");
        std::filesystem::remove_all(root / "bin");
        for (const char* d : {"a", "b", "none"}) std::filesystem::remove_all(root / d);
        for (const std::string& dir : c.programsIn) writeHost(dir + "/zorbel", "binary");
        for (const std::string& dir : c.runningIn) linkRunningProgram(host(dir), "zorbel");
        startIn("work");
        std::string path = c.path;
        // Replaces each @ in turn and ends when none is left, so the sandbox root must not contain
        // an @ itself.
        for (size_t at; (at = path.find('@')) != std::string::npos;)
            path.replace(at, 1, root.string());
        setenv("PATH", path.c_str(), 1);
        EXPECT_EQ(config::locateProgramDirectory(), c.expected);
    }
}

// PATH directories are searched as the shell does: the program under its own name.
TEST_F(ProgramDirectoryTest, APathDirectoryCountsForTheExactNameOnly) {
    // upper comes first in PATH, but ZORBEL is not the exact name there, so the search goes on to
    // lower. In the current directory the upper-case spelling does count.
    writeHost("upper/ZORBEL", "binary");
    writeHost("lower/zorbel", "binary");
    startIn("work");
    setenv("PATH", ((root / "upper").string() + ":" + (root / "lower").string()).c_str(), 1);
    EXPECT_EQ(config::locateProgramDirectory(), "C:\\lower\\");
}

TEST_F(ProgramDirectoryTest, DirectoryNamedLikeTheProgramDoesNotCount) {
    // The name alone is not enough: a directory called zorbel is passed over and the search moves
    // on to PATH.
    std::filesystem::create_directories(host("work/zorbel"));
    writeHost("bin/zorbel", "binary");
    startIn("work");
    setenv("PATH", (root / "bin").c_str(), 1);
    EXPECT_EQ(config::locateProgramDirectory(), "C:\\bin\\");
}

// An upload area holding a text file "Zorbel" and a ZORBEL.DEF whose viewer runs a command must
// not become the program directory: only the running program itself makes the current
// directory count.
TEST_F(ProgramDirectoryTest, CurrentDirectoryCountsOnlyForTheRunningProgram) {
    struct Case {
        const char* name;
        std::string inCurrent;  // "text", "copy" (the same bytes, another file) or "link"
        std::string fileName;
        std::string expected;
    };
    const std::vector<Case> cases = {
        {"a text file of the program's name", "text", "Zorbel", "C:\\bin\\"},
        {"a copy of the program", "copy", "zorbel", "C:\\bin\\"},
        {"a link to the running program", "link", "zorbel", "C:\\upload\\"},
        {"the running program in another case", "link", "ZORBEL", "C:\\upload\\"},
        // Only the two usual spellings are looked at, each directly: no listing of a
        // directory that may hold 100,000 files.
        {"the running program in a mixed case", "link", "Zorbel", "C:\\bin\\"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove_all(root / "upload");
        std::filesystem::remove_all(root / "bin");
        // Gives the search something to fall back on: a rejected current directory shows as
        // C:\bin\, not as an empty result.
        writeHost("bin/zorbel", "binary");
        // Written before the program file, as copy_file does not create a missing parent
        // directory.
        writeHost("upload/zorbel.def", "touch PWNED;true\r\n");
        if (c.inCurrent == "text") writeHost("upload/" + c.fileName, "just text\r\n");
        if (c.inCurrent == "copy")
            std::filesystem::copy_file(dos::runningProgramPath(), host("upload/" + c.fileName));
        if (c.inCurrent == "link") linkRunningProgram(host("upload"), c.fileName);
        startIn("upload");
        setenv("PATH", (root / "bin").c_str(), 1);
        EXPECT_EQ(config::locateProgramDirectory(), c.expected);
    }
}

TEST_F(ProgramDirectoryTest, UnsetPathCountsAsEmpty) {
    // With no PATH and no program in work there is nowhere left to look, and the result is empty.
    startIn("work");
    unsetenv("PATH");
    EXPECT_EQ(config::locateProgramDirectory(), "");
}

}  // namespace
}  // namespace config_test

namespace config_test {
namespace {

class ProgramPlacesTest : public test_support::DriveSandbox {
  protected:
    void SetUp() override {
        DriveSandbox::SetUp();
        for (const char* name : {"PATH", "HOME", "XDG_CONFIG_HOME"}) {
            const char* value = std::getenv(name);
            // nullopt records that the variable was unset, which TearDown must tell apart from one
            // set to an empty string.
            saved.push_back({name, value ? std::optional<std::string>(value) : std::nullopt});
        }
    }
    void TearDown() override {
        for (const auto& [name, value] : saved) {
            if (value)
                setenv(name.c_str(), value->c_str(), 1);
            else
                unsetenv(name.c_str());
        }
        DriveSandbox::TearDown();
    }
    // An empty string in the case table stands for an unset variable, not for one set to nothing.
    void setOrUnset(const char* name, const std::string& value) {
        if (value.empty())
            unsetenv(name);
        else
            setenv(name, value.c_str(), 1);
    }
    std::vector<std::pair<std::string, std::optional<std::string>>> saved;
};

// The portable layout keeps settings and help with the program; otherwise the settings go to
// the user's configuration directory, wherever that is.
TEST_F(ProgramPlacesTest, PortableLayoutOrTheUsersConfigurationDirectory) {
    struct Case {
        const char* name;
        std::vector<std::string> inProgramDirectory;  // besides zorbel; none: no program dir
        std::string xdgConfig, home;                  // "@" for the sandbox root
        std::string settingsHost;                     // "@..." or "" for none
        std::string help;                             // DOS path
    };
    // Either ZORBEL.HLP or ZORBEL.DEF beside the program keeps the settings there. Otherwise an
    // absolute XDG_CONFIG_HOME comes before HOME, with zorbel added below it. The help path
    // follows the program directory even when no help file exists there, and is empty only without
    // a program.
    const std::vector<Case> cases = {
        {"help beside the program",
         {"ZORBEL.HLP"},
         "@/xdg",
         "@/home",
         "@/bin",
         "C:\\bin\\ZORBEL.HLP"},
        {"settings beside the program",
         {"ZORBEL.DEF"},
         "@/xdg",
         "@/home",
         "@/bin",
         "C:\\bin\\ZORBEL.HLP"},
        {"the program alone: XDG_CONFIG_HOME",
         {},
         "@/xdg",
         "@/home",
         "@/xdg/zorbel",
         "C:\\bin\\ZORBEL.HLP"},
        {"the program alone: ~/.config",
         {},
         "",
         "@/home",
         "@/home/.config/zorbel",
         "C:\\bin\\ZORBEL.HLP"},
        {"a relative XDG_CONFIG_HOME is ignored",
         {},
         "xdg",
         "@/home",
         "@/home/.config/zorbel",
         "C:\\bin\\ZORBEL.HLP"},
        {"no program directory", {"none"}, "", "@/home", "@/home/.config/zorbel", ""},
        {"nowhere at all", {"none"}, "", "", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Also removes the ZORBEL.HLP or ZORBEL.DEF of the previous case, which would otherwise
        // make the next one look portable.
        std::filesystem::remove_all(root / "bin");
        bool program = c.inProgramDirectory.empty() || c.inProgramDirectory[0] != "none";
        if (program) writeHost("bin/zorbel", "binary");
        for (const std::string& name : c.inProgramDirectory)
            if (name != "none") writeHost("bin/" + name, "x");
        // Only a leading @ is replaced, so "" and the relative "xdg" pass through unchanged.
        auto at = [this](std::string text) {
            if (!text.empty() && text[0] == '@') text.replace(0, 1, root.string());
            return text;
        };
        setenv("PATH", (root / "bin").c_str(), 1);
        setOrUnset("XDG_CONFIG_HOME", at(c.xdgConfig));
        setOrUnset("HOME", at(c.home));
        config::ProgramPlaces places = config::locateProgramPlaces();
        EXPECT_EQ(places.programDirectory, program ? "C:\\bin\\" : "");
        // The result is a DOS path while the table holds host paths, so it is converted first. An
        // empty one means no settings directory and is compared as it is.
        EXPECT_EQ(places.settingsDirectory.empty() ? "" : dos::hostPath(places.settingsDirectory),
                  at(c.settingsHost));
        EXPECT_EQ(places.helpFile, c.help);
    }
}

}  // namespace
}  // namespace config_test
