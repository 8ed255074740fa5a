/*
 * Checks how typed DOS paths become host paths and back, how drives keep their current directories
 * and which errors unusable drives give. The fixture mounts two host directories as three drives,
 * leaving gaps below and between them, and starts at the root of C. Drives, current directories
 * and the last error are state of the DOS layer shared by the calls, so the order of calls within
 * a test matters and errors are read right after the call that sets them. The process's own host
 * directory follows the current drive, which several tests check beside the DOS view.
 */
#include <functional>

#include "platform/dos/dos.h"
#include "tests/dos/temp_tree.h"

namespace {

using dostest::TempTree;

class Paths : public ::testing::Test {
  protected:
    void SetUp() override {
        tree.dir("c");
        tree.dir("c/Util");
        tree.dir("c/Util/Arc");
        tree.dir("c/CASE");
        tree.dir("c/case");  // the exact match must win over this one
        tree.dir("c/Mixed");
        // Begins with the same letters as Mixed but is longer, so looking up "MIXED" must compare
        // whole names.
        tree.dir("c/mixed_other");
        tree.file("c/Util/Arc/PkZip.EXE");
        tree.file("c/B.TXT");
        tree.file("c/b.Txt");
        tree.dir("d");
        tree.dir("d/Work");
        // D and F are the same host directory, which makes the way back from host to DOS
        // ambiguous. A, B and E stay unmapped while F sets the drive count to 6.
        dostest::mount("C=" + tree.path("c") + ";D=" + tree.path("d") + ";F=" + tree.path("d"),
                       tree.path("c"));
    }
    TempTree tree;
};

// One typed path with both of its expected forms: the DOS one carries the drive letter and the
// case found on disk.
struct ResolveCase {
    const char* typed;
    const char* dos;
    const char* host;  // below the tree
};

TEST_F(Paths, ResolveAgainstCurrentDriveAndDirectory) {
    // Paths without a leading backslash now start at C:\Util, and D stays at its root, so "D:WORK"
    // means D:\Work.
    ASSERT_TRUE(dos::changeDirectory("\\UTIL"));
    // Names that do not exist still resolve, keeping the typed case, and a ".." after them cancels
    // them without a look at the disk. So "NoSuch\\..\\..\\B.txt" goes from Util\NoSuch to Util,
    // then to the root, and there B.txt has no exact match and takes B.TXT, which sorts before
    // b.Txt.
    const ResolveCase cases[] = {
        {"ARC", "C:\\Util\\Arc", "c/Util/Arc"},
        {"arc\\pkzip.exe", "C:\\Util\\Arc\\PkZip.EXE", "c/Util/Arc/PkZip.EXE"},
        {"arc/PKZIP.exe", "C:\\Util\\Arc\\PkZip.EXE", "c/Util/Arc/PkZip.EXE"},
        {".\\ARC\\.\\", "C:\\Util\\Arc", "c/Util/Arc"},
        {"..", "C:\\", "c"},
        {"..\\..\\..\\MIXED", "C:\\Mixed", "c/Mixed"},  // ".." stops at the root
        {"\\..\\..", "C:\\", "c"},
        {"C:..\\..\\Util", "C:\\Util", "c/Util"},
        {"\\", "C:\\", "c"},
        {"", "C:\\Util", "c/Util"},
        {"c:", "C:\\Util", "c/Util"},
        {"\\CASE", "C:\\CASE", "c/CASE"},  // exact wins
        {"\\case", "C:\\case", "c/case"},
        {"\\Case", "C:\\CASE", "c/CASE"},  // else the first in byte order
        {"\\B.TXT", "C:\\B.TXT", "c/B.TXT"},
        {"\\b.txt", "C:\\B.TXT", "c/B.TXT"},
        {"New\\Sub.Dir", "C:\\Util\\New\\Sub.Dir", "c/Util/New/Sub.Dir"},  // typed case kept
        {"New\\..\\ARC", "C:\\Util\\Arc", "c/Util/Arc"},
        {"NoSuch\\..\\..\\B.txt", "C:\\B.TXT", "c/B.TXT"},
        {"D:WORK", "D:\\Work", "d/Work"},
        {"d:\\work\\x y;$(z).txt", "D:\\Work\\x y;$(z).txt", "d/Work/x y;$(z).txt"},
    };
    for (const ResolveCase& c : cases) {
        dos::ResolvedPath out;
        ASSERT_TRUE(dos::resolvePath(c.typed, out)) << c.typed;
        EXPECT_EQ(out.dosPath, c.dos) << c.typed;
        EXPECT_EQ(out.hostPath, tree.path(c.host)) << c.typed;
    }
}

// A host path is tidied before it is compared with the drives, so ".." and a trailing slash do no
// harm. The tree's root lies above the mounted directories and so belongs to no drive, which gives
// an empty string.
TEST_F(Paths, HostPathsShowBackAsDosPaths) {
    EXPECT_EQ(dos::dosPathFromHost(tree.path("c/Util/Arc")), "C:\\Util\\Arc");
    EXPECT_EQ(dos::dosPathFromHost(tree.path("c")), "C:\\");
    EXPECT_EQ(dos::dosPathFromHost(tree.path("c/Util/../Mixed/")), "C:\\Mixed");
    EXPECT_EQ(dos::dosPathFromHost(tree.path("d/Work")), "D:\\Work");  // first of D and F
    EXPECT_EQ(dos::dosPathFromHost(tree.root()), "");
    EXPECT_EQ(dos::dosPathFromHost("/"), "");
}

TEST_F(Paths, EachDriveKeepsItsOwnCurrentDirectory) {
    ASSERT_TRUE(dos::changeDirectory("util\\arc"));
    ASSERT_TRUE(dos::changeDirectory("D:\\WORK"));  // another drive: C stays current
    // Drives are numbered from A = 0, so 2 is C and 3 is D.
    EXPECT_EQ(dos::currentDrive(), 2);
    EXPECT_EQ(dos::currentDirectoryText(), "C:\\Util\\Arc");
    EXPECT_EQ(dostest::currentHostDirectory(), tree.path("c/Util/Arc"));

    std::string path;
    // The text has neither drive nor leading backslash, unlike currentDirectoryText.
    ASSERT_TRUE(dos::getCurrentDirectory(3, path));
    EXPECT_EQ(path, "Work");
    ASSERT_TRUE(dos::getCurrentDirectory(2, path));
    EXPECT_EQ(path, "Util\\Arc");

    // The return value is the drive count, not the drive chosen: F is the highest mapped drive,
    // number 5, so the count is 6.
    EXPECT_EQ(dos::selectDrive(3), 6);
    EXPECT_EQ(dos::currentDirectoryText(), "D:\\Work");
    EXPECT_EQ(dostest::currentHostDirectory(), tree.path("d/Work"));
    // D is current here, yet a path with "C:" and no backslash starts from the directory C
    // remembers, Util\Arc.
    EXPECT_EQ(dos::hostPath("C:PKZIP.EXE"), tree.path("c/Util/Arc/PkZip.EXE"));
    EXPECT_EQ(dos::selectDrive(2), 6);
    EXPECT_EQ(dostest::currentHostDirectory(), tree.path("c/Util/Arc"));
}

TEST_F(Paths, ChangeDirectoryFailsOnFilesAndMissingPaths) {
    // The three ways to fail are a file as the target, a missing name and a path leading through a
    // file; they share one error code.
    for (const char* bad : {"\\B.TXT", "\\NoSuch", "\\Util\\Arc\\PkZip.EXE\\X"}) {
        EXPECT_FALSE(dos::changeDirectory(bad)) << bad;
        EXPECT_EQ(dos::lastError(), dos::errPathNotFound) << bad;
    }
    EXPECT_EQ(dos::currentDirectoryText(), "C:\\");
}

TEST_F(Paths, UnmappedDriveBelowTheCountIsNotReadyAndBeyondItInvalid) {
    // Mapped: C, D, F; count 6. E is a gap, A and B lie below C.
    EXPECT_EQ(dos::driveCount(), 6);
    // The callback returns true when its operation failed, which brings results as different as an
    // empty string, false, a negative handle and -1 to one form.
    struct Operation {
        const char* what;
        std::function<bool(const std::string& drive)> fails;
    };
    const Operation operations[] = {
        {"resolve", [](const std::string& d) { return dos::hostPath(d + ":\\X").empty(); }},
        {"relative", [](const std::string& d) { return dos::hostPath(d + ":X").empty(); }},
        {"chdir", [](const std::string& d) { return !dos::changeDirectory(d + ":\\"); }},
        {"mkdir", [](const std::string& d) { return !dos::makeDirectory(d + ":\\NEW"); }},
        {"open",
         [](const std::string& d) { return dos::openFile(d + ":X", dos::OpenMode::read) < 0; }},
        {"create", [](const std::string& d) { return dos::createFile(d + ":X") < 0; }},
        {"find",
         [](const std::string& d) {
             dos::FindData data;
             return dos::findFirst(d + ":\\*.*", 0x10, data) != 0;
         }},
        {"current directory",
         [](const std::string& d) {
             std::string path;
             // Turns the letter into the drive number the call takes: 'E' - 'A' is 4.
             return !dos::getCurrentDirectory(d[0] - 'A', path);
         }},
        {"free space", [](const std::string& d) { return dos::freeSpace(d[0] - 'A') == -1; }},
    };
    struct DriveCase {
        const char* drive;
        int error;
        int critical;
    };
    // Below the count of 6 an unmapped drive acts like one with no disk in it and also raises a
    // critical error. G is number 6, the first one past the count, and is simply invalid.
    const DriveCase drives[] = {
        {"E", dos::errNotReady, dos::critNotReady},
        {"A", dos::errNotReady, dos::critNotReady},
        {"G", dos::errInvalidDrive, dos::critNone},
        {"Z", dos::errInvalidDrive, dos::critNone},
    };
    for (const DriveCase& drive : drives) {
        for (const Operation& operation : operations) {
            // The critical error would otherwise persist from an earlier operation, and the
            // critNone expected for G and Z could fail because of E or A.
            dos::clearCriticalError();
            EXPECT_TRUE(operation.fails(drive.drive)) << operation.what << " on " << drive.drive;
            // Read straight after the operation, since another DOS call could set a new code.
            EXPECT_EQ(dos::lastError(), drive.error) << operation.what << " on " << drive.drive;
            EXPECT_EQ(dos::criticalError(), drive.critical)
                << operation.what << " on " << drive.drive;
        }
    }
    EXPECT_EQ(dos::hostPath("1:\\"), "");
    EXPECT_EQ(dos::lastError(), dos::errInvalidDrive);

    // Selecting a drive that is not there keeps the current one and still reports the count.
    EXPECT_EQ(dos::selectDrive(4), 6);
    // Number 25 is Z, past the count, while 4 above is E, a gap within it; both requests are
    // ignored alike.
    EXPECT_EQ(dos::selectDrive(25), 6);
    EXPECT_EQ(dos::currentDrive(), 2);
    EXPECT_EQ(dostest::currentHostDirectory(), tree.path("c"));
}

TEST_F(Paths, MakeAndRemoveDirectory) {
    ASSERT_TRUE(dos::makeDirectory("\\Util\\NewOne"));
    EXPECT_TRUE(tree.exists("c/Util/NewOne"));
    // Differs from the existing directory only by case, which the host alone would have accepted
    // as a second one.
    EXPECT_FALSE(dos::makeDirectory("\\UTIL\\NEWONE"));  // the same name to DOS
    EXPECT_EQ(dos::lastError(), dos::errAccessDenied);
    EXPECT_FALSE(dos::makeDirectory("\\NoSuch\\Sub"));
    EXPECT_EQ(dos::lastError(), dos::errPathNotFound);

    EXPECT_FALSE(dos::removeDirectory("\\Util"));  // not empty
    EXPECT_EQ(dos::lastError(), dos::errAccessDenied);
    // Removing the current directory has its own error, so the test moves into NewOne first; it
    // must move out again before the removal below can succeed.
    ASSERT_TRUE(dos::changeDirectory("\\Util\\NewOne"));
    EXPECT_FALSE(dos::removeDirectory("."));
    EXPECT_EQ(dos::lastError(), dos::errCurrentDirectory);
    ASSERT_TRUE(dos::changeDirectory(".."));
    EXPECT_TRUE(dos::removeDirectory("newone"));
    EXPECT_FALSE(tree.exists("c/Util/NewOne"));
    // The root of a drive cannot be removed.
    EXPECT_FALSE(dos::removeDirectory("\\"));
}

}  // namespace
