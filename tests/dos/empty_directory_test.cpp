// Emptying a work directory: everything below it goes, and nothing a link leads to.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/dos/dos.h"
#include "tests/dos/temp_tree.h"

namespace {

// Entries of several kinds are placed in WORK, including a hidden file, a FIFO and nested
// directories. Links have to be removed as entries, not followed: one leads to KEEP and another to
// the file inside it, so following either could destroy PRECIOUS.TXT. The emptied directory itself
// must remain.
TEST(EmptyDirectory, RemovesFilesDirectoriesAndLinksButNothingTheyLeadTo) {
    dostest::TempTree tree;
    tree.dir("C");
    tree.dir("C/WORK");
    tree.dir("C/WORK/SUB");
    tree.dir("C/WORK/SUB/DEEP");
    tree.dir("C/KEEP");
    tree.file("C/KEEP/PRECIOUS.TXT", "mine");
    tree.file("C/WORK/A.TXT");
    tree.file("C/WORK/.hidden");
    tree.file("C/WORK/SUB/DEEP/B.TXT");
    tree.fifo("C/WORK/PIPE");
    tree.link(tree.path("C/KEEP"), "C/WORK/TODIR");                // a link out, to a directory
    tree.link(tree.path("C/KEEP/PRECIOUS.TXT"), "C/WORK/TOFILE");  // and to a file
    tree.link("/nowhere", "C/WORK/DANGLING");
    dostest::mount("C=" + tree.path("C"), tree.path("C"));

    std::vector<std::string> stayed;
    // The list must come back empty here, since nothing in WORK resists removal.
    EXPECT_TRUE(dos::emptyDirectory("C:\\WORK", stayed));
    EXPECT_TRUE(stayed.empty());
    for (const char* gone : {"C/WORK/A.TXT", "C/WORK/.hidden", "C/WORK/SUB", "C/WORK/PIPE",
                             "C/WORK/TODIR", "C/WORK/TOFILE", "C/WORK/DANGLING"})
        EXPECT_FALSE(tree.exists(gone)) << gone;
    EXPECT_TRUE(tree.exists("C/WORK"));
    EXPECT_EQ(tree.read("C/KEEP/PRECIOUS.TXT"), "mine");
}

// Here WORK itself is a link to KEEP, so emptying it would wipe a directory elsewhere. The call
// must refuse before it removes anything, and it refuses a missing directory too.
TEST(EmptyDirectory, ALinkIsNeverTheDirectoryToEmpty) {
    dostest::TempTree tree;
    tree.dir("C");
    tree.dir("C/KEEP");
    tree.file("C/KEEP/PRECIOUS.TXT", "mine");
    tree.link(tree.path("C/KEEP"), "C/WORK");
    dostest::mount("C=" + tree.path("C"), tree.path("C"));
    std::vector<std::string> stayed;
    EXPECT_FALSE(dos::emptyDirectory("C:\\WORK", stayed));
    EXPECT_FALSE(dos::emptyDirectory("C:\\MISSING", stayed));
    EXPECT_EQ(tree.read("C/KEEP/PRECIOUS.TXT"), "mine");
}

}  // namespace
