// Replacement files and path identity: what a copy relies on to keep old files whole.
#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/dos/dos.h"
#include "tests/dos/temp_tree.h"

namespace {

using dostest::TempTree;

// Mounts a small host tree as DOS drives and checks how a file is replaced through a handle:
// createReplacement opens a temporary beside the destination, writes go to that temporary, and
// commitReplacement puts it under the old name or discardReplacement drops it. The fixture builds
// a fresh tree for each test, and the tests look at the result from the host side, by contents,
// mode, link target and directory listing. Five names in "c" are the baseline, so a higher count
// means that a temporary is still there. pathIdentity is tested on the same tree, where several
// DOS names lead to one file.
class Replacement : public ::testing::Test {
  protected:
    void SetUp() override {
        tree.dir("c");
        tree.dir("c/Sub");
        tree.file("c/Old.txt", "old contents, longer than the new");
        tree.file("c/Locked.txt", "keep");
        // No write bit is left for anyone. The refusal expected later therefore holds for root
        // too, whom the kernel alone would let write.
        chmod(tree.path("c/Locked.txt").c_str(), 0444);
        tree.link("Old.txt", "c/Link.txt");
        tree.link("../nowhere", "c/dangling");
        tree.dir("d");
        // D lies inside C, so one host file has two DOS paths: C:\SUB\X and D:\X. Names without a
        // drive are looked up in "c".
        dostest::mount("C=" + tree.path("c") + ";D=" + tree.path("c/Sub"), tree.path("c"));
    }
    // Names in a host directory, the hidden ones included.
    std::vector<std::string> names(const std::string& relative) const {
        std::vector<std::string> found;
        DIR* dir = opendir(tree.path(relative).c_str());
        // A directory that cannot be opened gives an empty list, which the count checks then
        // report as a mismatch.
        if (dir == nullptr) return found;
        while (dirent* entry = readdir(dir)) {
            std::string name = entry->d_name;
            if (name != "." && name != "..") found.push_back(name);
        }
        closedir(dir);
        // readdir promises no order. Sorting goes by byte value, so "dangling" comes after the
        // capitalised names in the expected lists.
        std::sort(found.begin(), found.end());
        return found;
    }
    int write(int handle, const std::string& bytes) {
        return static_cast<int>(dos::writeFile(handle, bytes.data(), bytes.size()));
    }
    TempTree tree;
};

TEST_F(Replacement, TheOldFileStaysUntilTheCommit) {
    int handle = dos::createReplacement("OLD.TXT");
    ASSERT_GE(handle, 0);
    EXPECT_EQ(write(handle, "new"), 3);
    EXPECT_EQ(tree.read("c/Old.txt"), "old contents, longer than the new");
    EXPECT_EQ(names("c").size(), 6u);  // the temporary beside the five
    EXPECT_TRUE(dos::commitReplacement(handle));
    EXPECT_EQ(tree.read("c/Old.txt"), "new");
    EXPECT_EQ(names("c"),
              (std::vector<std::string>{"Link.txt", "Locked.txt", "Old.txt", "Sub", "dangling"}));
}

TEST_F(Replacement, TheReplacedFilesModeAndOwnerStay) {
    chmod(tree.path("c/Old.txt").c_str(), 0640);
    bool root = geteuid() == 0;
    // Giving a file to arbitrary ids needs privilege, so an ordinary user checks the mode alone.
    if (root) {
        ASSERT_EQ(chown(tree.path("c/Old.txt").c_str(), 1234, 5678), 0);
    }
    int handle = dos::createReplacement("OLD.TXT");
    ASSERT_GE(handle, 0);
    EXPECT_TRUE(dos::commitReplacement(handle));
    struct stat info;
    ASSERT_EQ(stat(tree.path("c/Old.txt").c_str(), &info), 0);
    // The mask strips the file type bits, which st_mode carries as well.
    EXPECT_EQ(info.st_mode & 07777, 0640u);
    if (root) {
        EXPECT_EQ(info.st_uid, 1234u);
        EXPECT_EQ(info.st_gid, 5678u);
    }
}

TEST_F(Replacement, DiscardLeavesTheOldFileAndNoTemporary) {
    int handle = dos::createReplacement("c:\\old.txt");
    ASSERT_GE(handle, 0);
    EXPECT_EQ(write(handle, "half"), 4);
    dos::discardReplacement(handle);
    EXPECT_EQ(tree.read("c/Old.txt"), "old contents, longer than the new");
    EXPECT_EQ(names("c").size(), 5u);
    // Discarding ends the handle: a later commit must fail with an error and not bring the
    // half-written file back.
    EXPECT_FALSE(dos::commitReplacement(handle));
    EXPECT_EQ(dos::lastError(), dos::errInvalidHandle);
}

TEST_F(Replacement, ANewNameIsMadeWithTheTypedCase) {
    int handle = dos::createReplacement("D:\\New.Bin");
    ASSERT_GE(handle, 0);
    EXPECT_EQ(write(handle, "x"), 1);
    EXPECT_TRUE(dos::commitReplacement(handle));
    EXPECT_EQ(names("c/Sub"), std::vector<std::string>{"New.Bin"});
    struct stat info;
    ASSERT_EQ(stat(tree.path("c/Sub/New.Bin").c_str(), &info), 0);
    EXPECT_NE(info.st_mode & S_IWUSR, 0u);
}

TEST_F(Replacement, ALinkKeepsPointingAtTheReplacedFile) {
    int handle = dos::createReplacement("LINK.TXT");
    ASSERT_GE(handle, 0);
    EXPECT_EQ(write(handle, "through"), 7);
    EXPECT_TRUE(dos::commitReplacement(handle));
    EXPECT_EQ(tree.read("c/Old.txt"), "through");
    char target[64] = {};
    // readlink adds no terminator. The zeroed buffer, with its last byte held back, keeps the
    // target a valid string.
    ASSERT_GT(readlink(tree.path("c/Link.txt").c_str(), target, sizeof target - 1), 0);
    EXPECT_STREQ(target, "Old.txt");
}

TEST_F(Replacement, RefusedWhereCreateIsRefused) {
    struct Case {
        const char* path;
        int error;
    };
    const Case cases[] = {
        {"LOCKED.TXT", dos::errAccessDenied}, {"SUB", dos::errAccessDenied},
        {"DANGLING", dos::errAccessDenied},   {"NOPE\\X.TXT", dos::errPathNotFound},
        {"C:\\", dos::errAccessDenied},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(dos::createReplacement(c.path), -1);
        EXPECT_EQ(dos::lastError(), c.error);
    }
    EXPECT_EQ(tree.read("c/Locked.txt"), "keep");
    // Still the five of SetUp: a refused create must leave no temporary behind.
    EXPECT_EQ(names("c").size(), 5u);
}

TEST_F(Replacement, OneFileThroughDrivesLinksAndCase) {
    tree.file("c/Sub/Inner.txt", "i");
    dos::FileIdentity a, b;
    ASSERT_TRUE(dos::pathIdentity("C:\\SUB\\INNER.TXT", a));
    ASSERT_TRUE(dos::pathIdentity("D:\\inner.txt", b));
    EXPECT_EQ(a, b);
    ASSERT_TRUE(dos::pathIdentity("LINK.TXT", a));
    ASSERT_TRUE(dos::pathIdentity("old.txt", b));
    EXPECT_EQ(a, b);
    // Only b is refilled; a still holds the identity of Old.txt, reached through the link.
    ASSERT_TRUE(dos::pathIdentity("LOCKED.TXT", b));
    EXPECT_NE(a, b);
    EXPECT_FALSE(dos::pathIdentity("MISSING.TXT", a));
    EXPECT_EQ(dos::lastError(), dos::errFileNotFound);
    EXPECT_FALSE(dos::pathIdentity("DANGLING", a));
}

}  // namespace

namespace {

// What a signal handler and the end of the program do: every temporary still open goes, the
// old files stay, and a commit afterwards renames nothing.
TEST_F(Replacement, OpenTemporariesAreRemovedForASignalOrTheEnd) {
    int first = dos::createReplacement("OLD.TXT");
    int second = dos::createReplacement("NEW.TXT");
    ASSERT_GE(first, 0);
    ASSERT_GE(second, 0);
    EXPECT_EQ(write(first, "new"), 3);
    // Five names and two temporaries, one for an existing file and one for a new name.
    EXPECT_EQ(names("c").size(), 7u);
    dos::removeOpenReplacements();
    EXPECT_EQ(names("c"),
              (std::vector<std::string>{"Link.txt", "Locked.txt", "Old.txt", "Sub", "dangling"}));
    EXPECT_FALSE(dos::commitReplacement(first));
    // Discarding a handle whose temporary is already removed must do no harm to the directory.
    dos::discardReplacement(second);
    EXPECT_EQ(tree.read("c/Old.txt"), "old contents, longer than the new");
    EXPECT_EQ(names("c").size(), 5u);
    // The table is free again for the next copy.
    int third = dos::createReplacement("OLD.TXT");
    EXPECT_EQ(write(third, "third"), 5);
    EXPECT_TRUE(dos::commitReplacement(third));
    EXPECT_EQ(tree.read("c/Old.txt"), "third");
}

// A link that leads out of every drive is replaced itself; its target is never written.
TEST_F(Replacement, ALinkOutOfTheDrivesIsReplacedItself) {
    // "d" is mounted as no drive, so a link to this file leads outside both C and D.
    tree.file("d/host.conf", "host file");
    tree.link(tree.path("d/host.conf"), "c/Out.txt");
    int handle = dos::createReplacement("OUT.TXT");
    ASSERT_GE(handle, 0);
    EXPECT_EQ(write(handle, "copied"), 6);
    EXPECT_TRUE(dos::commitReplacement(handle));
    EXPECT_EQ(tree.read("d/host.conf"), "host file");
    EXPECT_EQ(tree.read("c/Out.txt"), "copied");
    struct stat info;
    // lstat looks at the name itself; stat would follow a surviving link and report a regular file
    // either way.
    ASSERT_EQ(lstat(tree.path("c/Out.txt").c_str(), &info), 0);
    EXPECT_TRUE(S_ISREG(info.st_mode));
}

}  // namespace
