// Reading both windows again after a child program changed their directories.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "core/core.h"
#include "platform/dos/dos.h"
#include "platform/kit/kit.h"
#include "tests/core/core_fixture.h"

namespace {

using coretest::CoreTest;

class RereadTest : public CoreTest, public testing::WithParamInterface<int> {
  protected:
    // Window 0 on C:\, window 1 on C:\SUB, each scrolled down, window `active` active.
    void twoDirectories(int active) {
        for (const std::string& name : numberedNames(12)) tree.file('C', name);
        for (const std::string& name : numberedNames(12)) tree.file('C', "SUB/" + name);
        startOnDriveC();
        p.activeWindow = core::switchWindow(p, p.activeWindow);
        core::changePath(p, 1, "SUB");
        for (int w : {0, 1}) {
            core::FileWindow& fw = core::window(p, w);
            core::redrawList(p, w, 4, 3, fw.lastIndex);
        }
        if (active == 0) p.activeWindow = core::switchWindow(p, p.activeWindow);
        ASSERT_EQ(p.activeWindow, active);
    }
};

TEST_P(RereadTest, BothWindowsShowTheirNewEntriesAndTheActiveOneStays) {
    {
        const int active = GetParam();
        twoDirectories(active);
        const std::string names[2] = {std::string(core::entryName(core::window(p, 0), 7)),
                                      std::string(core::entryName(core::window(p, 1), 7))};
        tree.file('C', "AAA.NEW");
        tree.file('C', "SUB/AAB.NEW");
        tree.file('C', "SUB/AAC.NEW");
        core::rereadBothWindows(p, active);

        EXPECT_EQ(p.activeWindow, active);
        EXPECT_EQ(kit::activeWindow(), core::window(p, active).listHandle);
        EXPECT_EQ(dos::currentDirectoryText(), active == 0 ? "C:\\" : "C:\\SUB");
        // The active-window marker is where it was.
        EXPECT_EQ(kit::cellAt(1, active == 0 ? 2 : 43).ch, 0x11);
        EXPECT_EQ(kit::cellAt(1, active == 0 ? 43 : 2).ch, ' ');
        struct Expect {
            int w;
            int lastIndex;
            int cursor;  // the same entry, moved down by the new names before it
        };
        // SUB holds "." and ".." before its files.
        for (const Expect& e : {Expect{0, 13, 8}, Expect{1, 15, 9}}) {
            SCOPED_TRACE(e.w);
            const core::FileWindow& fw = core::window(p, e.w);
            EXPECT_EQ(fw.lastIndex, e.lastIndex);
            EXPECT_EQ(fw.cursor, e.cursor);
            EXPECT_EQ(fw.cursorRow, 3);
            EXPECT_EQ(core::entryName(fw, fw.cursor), names[e.w]);
            EXPECT_EQ(listRow(e.w, 3).substr(0, names[e.w].size()), names[e.w]);
            EXPECT_EQ(listAttr(e.w, 3), 112);
            EXPECT_EQ(listAttr(e.w, 2), 14);
        }
    }
}

// The highlight stays on the entry of the same name; when that one is gone, on the entry that
// now stands in its place, with as many rows above it as the list has.
TEST_P(RereadTest, TheHighlightKeepsItsPlace) {
    const int active = GetParam();
    twoDirectories(active);
    const core::FileWindow& left = core::window(p, 0);
    const std::string gone = std::string(core::entryName(left, 7));
    const std::string next = std::string(core::entryName(left, 8));
    std::filesystem::remove(tree.drive('C') + "/" + gone);
    core::rereadBothWindows(p, active);
    EXPECT_EQ(left.cursor, 7);
    EXPECT_EQ(left.cursorRow, 3);
    EXPECT_EQ(core::entryName(left, 7), next);
    EXPECT_EQ(listRow(0, 3).substr(0, next.size()), next);

    // Near the top the rows above are as many as there are entries above (SUB, first as a
    // directory, stays).
    core::redrawList(p, 0, 0, 3, left.lastIndex);
    ASSERT_EQ(core::entryName(left, 0), "SUB");
    for (int i = 1; i < 3; ++i)
        std::filesystem::remove(tree.drive('C') + "/" + std::string(core::entryName(left, i)));
    const std::string fourth = std::string(core::entryName(left, 3));
    core::rereadBothWindows(p, active);
    EXPECT_EQ(left.cursor, 1);
    EXPECT_EQ(left.cursorRow, 1);
    EXPECT_EQ(core::entryName(left, 1), fourth);

    // The last entry gone: the new last one.
    const core::FileWindow& right = core::window(p, 1);
    core::redrawList(p, 1, right.lastIndex - 7, 7, right.lastIndex);
    const std::string last = std::string(core::entryName(right, right.lastIndex));
    const std::string before = std::string(core::entryName(right, right.lastIndex - 1));
    std::filesystem::remove(tree.drive('C') + "/SUB/" + last);
    core::rereadBothWindows(p, active);
    EXPECT_EQ(right.cursor, right.lastIndex);
    EXPECT_EQ(core::entryName(right, right.cursor), before);
    EXPECT_EQ(right.cursorRow, 7);
}

INSTANTIATE_TEST_SUITE_P(ActiveWindow, RereadTest, testing::Values(0, 1));

}  // namespace
