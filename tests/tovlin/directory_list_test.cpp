/*
 * Takes a directory list through its life: start, append, walk and release, also with too little
 * memory. Nodes hang together by next, and list.end points to a last node with an empty path that
 * the walk does not visit. startList must succeed before anything is appended, and releaseList
 * gives the nodes back.
 */
#include "tovlin/directory_list.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/dos/dos.h"

namespace {

// Collects the paths in the order of the walk, so a test can compare a whole list at once.
std::vector<std::string> paths(const tovlin::DirectoryList& list) {
    std::vector<std::string> found;
    tovlin::forEachDirectory(
        list, [&](const tovlin::DirectoryNode& node) { found.push_back(node.path); });
    return found;
}

TEST(DirectoryList, KeepsOrderAndEndsInOneEmptyNodeThatIsNeverVisited) {
    tovlin::DirectoryList list;
    ASSERT_TRUE(tovlin::startList(list));
    EXPECT_TRUE(paths(list).empty());
    for (const char* path : {"C:\\A\\B", "C:\\A", "C:\\C"}) {
        ASSERT_TRUE(tovlin::appendDirectory(list, path));
    }
    EXPECT_EQ(paths(list), (std::vector<std::string>{"C:\\A\\B", "C:\\A", "C:\\C"}));
    ASSERT_NE(list.end, nullptr);
    EXPECT_TRUE(list.end->path.empty());
    EXPECT_EQ(list.end->next, nullptr);
    tovlin::releaseList(list);
    EXPECT_EQ(list.first, nullptr);
}

// A skipped directory keeps its node (with an empty path) and does not end a walk.
TEST(DirectoryList, SkippedNodeStaysInTheWalk) {
    tovlin::DirectoryList list;
    ASSERT_TRUE(tovlin::startList(list));
    for (const char* path : {"C:\\A", "C:\\B", "C:\\C"}) tovlin::appendDirectory(list, path);
    // The walk has to stop at the end node itself; stopping at the first empty path would lose
    // C:\C here.
    list.first->next->path.clear();
    EXPECT_EQ(paths(list), (std::vector<std::string>{"C:\\A", "", "C:\\C"}));
    tovlin::releaseList(list);
}

TEST(DirectoryList, RunsOutOfMemoryCleanlyAndGivesTheBudgetBack) {
    const uint64_t before = dos::farMemoryFree();
    // Three records hold two directories: startList takes one for the end node and each append one
    // more, so the third append fails.
    dos::setFarBudget(3 * tovlin::nodeRecordBytes);
    tovlin::DirectoryList list;
    ASSERT_TRUE(tovlin::startList(list));
    EXPECT_TRUE(tovlin::appendDirectory(list, "C:\\A"));
    EXPECT_TRUE(tovlin::appendDirectory(list, "C:\\B"));
    EXPECT_FALSE(tovlin::appendDirectory(list, "C:\\C"));
    EXPECT_EQ(paths(list), (std::vector<std::string>{"C:\\A", "C:\\B"}));
    EXPECT_TRUE(list.end->path.empty());
    tovlin::releaseList(list);
    EXPECT_EQ(dos::farMemoryFree(), 3 * tovlin::nodeRecordBytes);

    // Without room for the end node there is no list at all.
    dos::setFarBudget(0);
    EXPECT_FALSE(tovlin::startList(list));
    dos::setFarBudget(before);
}

// A big list is released without one stack frame per node.
TEST(DirectoryList, ReleasesALongList) {
    tovlin::DirectoryList list;
    ASSERT_TRUE(tovlin::startList(list));
    for (int i = 0; i < 200000; ++i) ASSERT_TRUE(tovlin::appendDirectory(list, "C:\\D"));
    tovlin::releaseList(list);
    EXPECT_EQ(list.first, nullptr);
}

}  // namespace
