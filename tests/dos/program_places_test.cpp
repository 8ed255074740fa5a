// The program's own places outside every drive, the running program's identity and the file
// that tells the shell function where the program ended.
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "tests/dos/temp_tree.h"

namespace {

using dostest::TempTree;

// Mounts one drive and, beside it, a host directory that no drive covers. A file of the same name
// lies in both, so a path that ends up in the wrong one is noticed.
class ProgramPlacesTest : public ::testing::Test {
  protected:
    void SetUp() override {
        tree.dir("bbs");
        tree.dir("bbs/area");
        tree.dir("config");
        tree.dir("config/sub");
        tree.file("config/ZORBEL.DEF", "settings\r\n");
        tree.file("config/sub/deep.txt", "deep");
        tree.file("bbs/area/ZORBEL.DEF", "the area's own\r\n");
        dostest::mount("C=" + tree.path("bbs"), tree.path("bbs/area"));
        // The mapping returns the DOS spelling of the place with its trailing backslash, so tests
        // append a file name directly.
        place = dos::mapProgramPlace("config", tree.path("config"));
    }

    TempTree tree;
    std::string place;
};

TEST_F(ProgramPlacesTest, APlaceIsReachedByItsNameAndIsNoDrive) {
    EXPECT_EQ(place, "//ZORBEL/CONFIG\\");
    struct Case {
        const char* name;
        std::string dosPath;
        std::string host;  // below the tree; "" when it does not resolve
    };
    // A place is recognised only by its leading double slash and its whole name, in any case.
    // Anything that fails this is an ordinary path from the root of the current drive, which is
    // why the misses land below bbs and not below bbs/area. The ".." steps stop at the place, so
    // they cannot reach the rest of the host disk.
    const std::vector<Case> cases = {
        {"a file of the place", place + "ZORBEL.DEF", "config/ZORBEL.DEF"},
        {"any case, both separators", "//zorbel/Config/sub/DEEP.TXT", "config/sub/deep.txt"},
        {".. stops at the place", place + "..\\..\\ZORBEL.DEF", "config/ZORBEL.DEF"},
        {"the place itself", place, "config"},
        {"an unknown place is a path on the current drive", "//ZORBEL/OTHER\\ZORBEL.DEF",
         "bbs/ZORBEL/OTHER/ZORBEL.DEF"},
        // No host name holds a slash: a name read from a disk never becomes a place.
        {"backslashes only are a path on the drive", "\\\\ZORBEL\\CONFIG\\ZORBEL.DEF",
         "bbs/ZORBEL/CONFIG/ZORBEL.DEF"},
        {"a longer name is another place", "//ZORBEL/CONFIGS\\X", "bbs/ZORBEL/CONFIGS/X"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(dos::hostPath(c.dosPath), c.host.empty() ? "" : tree.path(c.host));
    }

    std::vector<std::string> lines;
    // Line ends are removed on reading and written as carriage return and line feed, as the two
    // files show.
    ASSERT_TRUE(dos::readTextLines(place + "ZORBEL.DEF", lines));
    EXPECT_EQ(lines, std::vector<std::string>{"settings"});
    ASSERT_TRUE(dos::writeTextLines(place + "NEW.DEF", {"one"}));
    EXPECT_EQ(tree.read("config/NEW.DEF"), "one\r\n");
    dos::FindData found;
    ASSERT_EQ(dos::findFirst(place + "*.DEF", 0, found), 0);

    // No current directory: a window can never be sent there.
    EXPECT_FALSE(dos::changeDirectory(place + "sub"));
    // The refusal looks like a missing directory to the caller, and the current directory stays
    // what it was.
    EXPECT_EQ(dos::lastError(), dos::errPathNotFound);
    EXPECT_EQ(dos::currentDirectoryText(), "C:\\area");
    // Only A to C are counted; the place adds no drive.
    EXPECT_EQ(dos::driveCount(), 3);
}

// An empty result means that nothing was mapped. A separator inside the name would blur where the
// name ends, and a relative host directory would change its meaning with the current directory.
TEST_F(ProgramPlacesTest, NamesAndDirectoriesThatAreRefused) {
    EXPECT_EQ(dos::mapProgramPlace("A\\B", tree.path("config")), "");
    EXPECT_EQ(dos::mapProgramPlace("A/B", tree.path("config")), "");
    EXPECT_EQ(dos::mapProgramPlace("", tree.path("config")), "");
    EXPECT_EQ(dos::mapProgramPlace("REL", "relative/dir"), "");
    // Mapping a name again moves it.
    EXPECT_EQ(dos::mapProgramPlace("CONFIG", tree.path("config/sub")), place);
    // The DOS spelling is the same as before, but it now leads to config/sub.
    EXPECT_EQ(dos::hostPath(place + "deep.txt"), tree.path("config/sub/deep.txt"));
}

TEST_F(ProgramPlacesTest, MakingAPlaceMakesItsParentsForTheUserAlone) {
    // Neither this directory nor its parents exist yet. Mapping only records the path, so it
    // succeeds, and the files below are just not found.
    std::string made = dos::mapProgramPlace("CONFIG", tree.path("home/.config/zorbel"));
    EXPECT_FALSE(dos::fileExists(made + "ZORBEL.DEF"));
    ASSERT_TRUE(dos::makeProgramPlace(made));
    struct stat info;
    ASSERT_EQ(stat(tree.path("home/.config/zorbel").c_str(), &info), 0);
    // Only the owner may read, write or enter the directory; the mask keeps the permission bits
    // and drops the file type.
    EXPECT_EQ(info.st_mode & 0777, 0700u);
    EXPECT_TRUE(dos::makeProgramPlace(made)) << "already there";
    ASSERT_TRUE(dos::writeTextLines(made + "ZORBEL.DEF", {"README"}));
    EXPECT_EQ(tree.read("home/.config/zorbel/ZORBEL.DEF"), "README\r\n");

    // Only a place itself can be made this way: a directory on a drive and a directory below a
    // place are both refused.
    EXPECT_FALSE(dos::makeProgramPlace("C:\\area"));
    EXPECT_FALSE(dos::makeProgramPlace(made + "sub"));
    // A regular file stands where a parent directory is needed, so the directories cannot be made.
    tree.file("blocked", "a file where a directory should be");
    std::string blocked = dos::mapProgramPlace("CONFIG", tree.path("blocked/zorbel"));
    EXPECT_FALSE(dos::makeProgramPlace(blocked));
}

TEST_F(ProgramPlacesTest, RunningProgramIsKnownByItsIdentity) {
    std::string running = dos::runningProgramPath();
    ASSERT_FALSE(running.empty());
    EXPECT_EQ(running[0], '/');
    // The name plays no part in the answer: this link leads to the running executable, while the
    // file made next differs from it only by case and is no program at all.
    tree.link(running, "bbs/area/zorbel");
    tree.file("bbs/area/Zorbel", "a text file");
    tree.file("bbs/area/copy", "");
    // An exact match comes before one that ignores case, so this finds the link and the next line
    // the text file.
    EXPECT_TRUE(dos::isRunningProgram("C:\\area\\zorbel"));
    EXPECT_FALSE(dos::isRunningProgram("C:\\area\\Zorbel"));
    EXPECT_FALSE(dos::isRunningProgram("C:\\area\\copy"));
    EXPECT_FALSE(dos::isRunningProgram("C:\\area\\missing"));
    EXPECT_FALSE(dos::isRunningProgram("C:\\area"));
}

TEST_F(ProgramPlacesTest, FinalDirectoryIsToldOnlyToAnAbsoluteFile) {
    struct Case {
        const char* name;
        std::string variable;  // below the tree, "" unset; "rel:" a relative path
        std::string written;   // the file below the tree and what it must hold; "" none
    };
    // The mount made bbs/area the host directory of the process, and that path is what the file
    // must receive.
    const std::string here = dostest::currentHostDirectory();
    const std::vector<Case> cases = {
        {"unset: nothing written", "", ""},
        {"an absolute file gets the directory, no line end", "cwd", "cwd"},
        {"a relative name is refused", "rel:cwd-relative", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.variable.empty()) {
            unsetenv("ZORBEL_CWD_FILE");
        } else if (c.variable.rfind("rel:", 0) == 0) {
            setenv("ZORBEL_CWD_FILE", c.variable.substr(4).c_str(), 1);
        } else {
            setenv("ZORBEL_CWD_FILE", tree.path(c.variable).c_str(), 1);
        }
        dos::tellFinalDirectory();
        if (!c.written.empty()) {
            // Comparing the whole content also shows that no line end follows the path.
            EXPECT_EQ(tree.read(c.written), here);
        }
    }
    // A relative name would be taken from the process's directory, bbs/area, so that is where a
    // wrongly written file would turn up.
    EXPECT_FALSE(tree.exists("bbs/area/cwd-relative"));
    // A link planted where the file should be is not followed.
    tree.file("target", "untouched");
    tree.link(tree.path("target"), "planted");
    setenv("ZORBEL_CWD_FILE", tree.path("planted").c_str(), 1);
    dos::tellFinalDirectory();
    EXPECT_EQ(tree.read("target"), "untouched");
    // The environment belongs to the whole test process, so the variable is cleared for the tests
    // that run after this one.
    unsetenv("ZORBEL_CWD_FILE");
}

}  // namespace
