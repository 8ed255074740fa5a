// Reading both windows again after a child program changed their directories.
#include <gtest/gtest.h>

#include <string>

#include "core/core.h"
#include "platform/dos/dos.h"
#include "platform/kit/kit.h"
#include "tests/core/core_fixture.h"

namespace {

using coretest::CoreTest;

// The parameter is the window that is active when the reread starts.
class RereadTest : public CoreTest, public testing::WithParamInterface<int> {
  protected:
    // Window 0 on C:\, window 1 on C:\SUB, each scrolled down, window `active` active.
    void twoDirectories(int active) {
        // The files must exist before startOnDriveC, which reads the root into the windows.
        for (const std::string& name : numberedNames(12)) tree.file('C', name);
        for (const std::string& name : numberedNames(12)) tree.file('C', "SUB/" + name);
        startOnDriveC();
        // Window 1 is made active before its path changes; the switch below goes back when the
        // case wants window 0.
        p.activeWindow = core::switchWindow(p, p.activeWindow);
        core::window(p, 1).lastIndex = core::changePath(p, 1, core::window(p, 1).lastIndex, "SUB");
        for (int w : {0, 1}) {
            core::FileWindow& fw = core::window(p, w);
            // This puts both cursors on index 7, so finding them at 0 later proves that the reread
            // reset them.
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
        // The new name sorts before F000.TXT, so it must appear on the first row of the root's
        // list.
        tree.file('C', "AAA.NEW");
        tree.file('C', "SUB/AAB.NEW");
        tree.file('C', "SUB/AAC.NEW");
        core::rereadBothWindows(p, active);

        EXPECT_EQ(p.activeWindow, active);
        // The program's index, the kit's active window and the DOS current directory each record
        // which window is active, and all three have to agree after both directories were read.
        EXPECT_EQ(kit::activeWindow(), core::window(p, active).listHandle);
        EXPECT_EQ(dos::currentDirectoryText(), active == 0 ? "C:\\" : "C:\\SUB");
        // The active-window marker is where it was.
        EXPECT_EQ(kit::cellAt(1, active == 0 ? 2 : 43).ch, 0x11);
        EXPECT_EQ(kit::cellAt(1, active == 0 ? 43 : 2).ch, ' ');
        struct Expect {
            int w;
            int lastIndex;
            const char* first;
        };
        // SUB holds "." and ".." before its files.
        for (const Expect& e : {Expect{0, 13, "AAA.NEW"}, Expect{1, 15, "."}}) {
            const core::FileWindow& fw = core::window(p, e.w);
            // The root held 12 files and SUB, so one more file makes 14 entries and a last index
            // of 13. SUB held 12 files and two dots, so two more make 16 and 15.
            EXPECT_EQ(fw.lastIndex, e.lastIndex);
            EXPECT_EQ(fw.cursor, 0);
            EXPECT_EQ(fw.cursorRow, 0);
            EXPECT_EQ(listRow(e.w, 0).substr(0, std::string(e.first).size()), e.first);
            EXPECT_EQ(listAttr(e.w, 0), 112);
            EXPECT_EQ(listAttr(e.w, 1), 14);
        }
        EXPECT_EQ(listRow(1, 2).substr(0, 7), "AAB.NEW");
        EXPECT_EQ(listRow(1, 3).substr(0, 7), "AAC.NEW");
    }
}

INSTANTIATE_TEST_SUITE_P(ActiveWindow, RereadTest, testing::Values(0, 1));

}  // namespace
