#include <cstdlib>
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
};

TEST_F(ProgramDirectoryTest, CurrentDirectoryFirstThenPathInOrder) {
    const std::vector<SearchCase> cases = {
        {"current directory wins over PATH", {"work", "bin"}, "@/bin", "C:\\work\\"},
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
        startIn("work");
        std::string path = c.path;
        for (size_t at; (at = path.find('@')) != std::string::npos;)
            path.replace(at, 1, root.string());
        setenv("PATH", path.c_str(), 1);
        EXPECT_EQ(config::locateProgramDirectory(), c.expected);
    }
}

TEST_F(ProgramDirectoryTest, DirectoryNamedLikeTheProgramDoesNotCount) {
    std::filesystem::create_directories(host("work/zorbel"));
    writeHost("bin/zorbel", "binary");
    startIn("work");
    setenv("PATH", (root / "bin").c_str(), 1);
    EXPECT_EQ(config::locateProgramDirectory(), "C:\\bin\\");
}

TEST_F(ProgramDirectoryTest, UnsetPathCountsAsEmpty) {
    startIn("work");
    unsetenv("PATH");
    EXPECT_EQ(config::locateProgramDirectory(), "");
}

}  // namespace
}  // namespace config_test
