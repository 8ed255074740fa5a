/*
 * Checks how a drive table of the form letter=directory, with entries separated by semicolons,
 * becomes the set of mapped drives. Tables are either refused with a message or mounted, after
 * which the current drive, directory, roots and free space are queried. Drive numbers count from 0
 * for A, so C is 2 and E is 4.
 */
#include "platform/dos/dos.h"
#include "tests/dos/temp_tree.h"

namespace {

using dostest::TempTree;

struct BadTable {
    std::string table;
    const char* mentions;  // part of the message
};

TEST(Drives, MalformedTablesAreRefusedWithAMessage) {
    TempTree tree;
    const std::string root = tree.root();
    tree.file("plain");
    // Letters are compared without regard to case, so C and c collide. Blank entries are skipped,
    // which leaves the table " ; " with no drive at all. A two-byte UTF-8 letter is refused like
    // any other name that is not a single drive letter.
    const BadTable cases[] = {
        {"C" + root, "no '='"},
        {"C=" + root + ";D" + root, "no '='"},
        {"1=" + root, "not a drive letter"},
        {"CD=" + root, "not a drive letter"},
        {"=" + root, "not a drive letter"},
        {"\xc3\x89=" + root, "not a drive letter"},
        {"C=" + root + "/missing", "not an existing directory"},
        {"C=" + root + "/plain", "not an existing directory"},
        {"C=", "not an existing directory"},
        {"C=" + root + ";c=" + root, "mapped twice"},
        {"", "no drive"},
        {" ; ", "no drive"},
    };
    for (const BadTable& c : cases) {
        std::string error;
        EXPECT_FALSE(dos::initDrivesFrom(c.table, root, error)) << c.table;
        EXPECT_NE(error.find(c.mentions), std::string::npos) << c.table << ": " << error;
        // The message must also name the variable the user has to correct.
        EXPECT_NE(error.find("DOS_DRIVES"), std::string::npos) << error;
    }
}

TEST(Drives, StartUpDriveIsTheLongestRootAroundTheWorkingDirectory) {
    TempTree tree;
    tree.dir("bbs");
    tree.dir("bbs/Files");
    tree.dir("bbs/Files/Up");
    tree.dir("other");
    const std::string table =
        "c=" + tree.root() + ";E=" + tree.path("bbs/Files") + "; d=" + tree.path("other");
    struct Start {
        std::string working;
        int drive;
        const char* directory;
    };
    // E lies inside C, so a directory below bbs/Files fits both roots and the longer one wins. The
    // path with ".." and a trailing slash must be resolved before it is matched.
    const Start cases[] = {
        {tree.path("bbs/Files/Up"), 4, "E:\\Up"},
        {tree.path("bbs/Files"), 4, "E:\\"},
        {tree.path("bbs"), 2, "C:\\bbs"},
        {tree.path("bbs/Files/../Files/Up/"), 4, "E:\\Up"},
        {tree.path("other"), 3, "D:\\"},
        {"/", 2, "C:\\"},  // on no drive: the first mapped one, at its root
    };
    for (const Start& c : cases) {
        dostest::mount(table, c.working);
        EXPECT_EQ(dos::currentDrive(), c.drive) << c.working;
        EXPECT_EQ(dos::currentDirectoryText(), c.directory) << c.working;
        // The count runs from A up to the highest mapped letter, so E gives 5 although A and B
        // have no root.
        EXPECT_EQ(dos::driveCount(), 5);
        EXPECT_EQ(dos::driveRoot(4), tree.path("bbs/Files"));
        EXPECT_EQ(dos::driveRoot(0), "");
    }
    dostest::mount(table, tree.path("bbs/Files/Up"));
    EXPECT_EQ(dostest::currentHostDirectory(), tree.path("bbs/Files/Up"));
}

TEST(Drives, UnsetTableMeansTheWholeFileSystemAsC) {
    const char* saved = std::getenv("DOS_DRIVES");
    // Copied before unsetenv, which may invalidate the pointer getenv returned.
    std::string keep = saved != nullptr ? saved : "";
    unsetenv("DOS_DRIVES");
    std::string error;
    EXPECT_TRUE(dos::initDrives(error)) << error;
    EXPECT_EQ(dos::driveCount(), 3);
    EXPECT_EQ(dos::driveRoot(2), "/");
    EXPECT_EQ(dos::hostPath("C:\\"), "/");
    if (saved != nullptr) setenv("DOS_DRIVES", keep.c_str(), 1);
}

TEST(Drives, FreeSpaceOfAMappedDrive) {
    TempTree tree;
    dostest::mount("C=" + tree.root(), tree.root());
    EXPECT_GT(dos::freeSpace(2), 0);
    // Drive 7 is H, which the table does not map.
    EXPECT_EQ(dos::freeSpace(7), -1);
    EXPECT_EQ(dos::lastError(), dos::errInvalidDrive);
}

}  // namespace
