// Alt-S: switching sysop mode on and off, and the area list read once per run.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "core/core.h"
#include "platform/dos/dos.h"
#include "platform/kit/headless.h"
#include "platform/kit/kit.h"
#include "sysop/sysop.h"
#include "tests/sysop/area_fixture.h"
#include "zorbel/commands.h"

namespace {

using coretest::repeat;
using sysoptest::AreaTest;

// Each test sets up files and a BBS type, presses Alt-S through core::runKey, and looks at the
// mode flag, the title, the windows and the files on the host. The type and the control file have
// to be in place before the first successful Alt-S, because the area list is then kept.
class ToggleSysopModeTest : public AreaTest {
  protected:
    void altS() { core::runKey(p, kit::altKey('s')); }
    // Both titles are 15 cells wide; the sysop one has two spaces in the middle to match, so one
    // fixed range reads either.
    std::string title() const { return text(0, 56, 15); }
    // The messages shown, in order, each once.
    std::vector<std::string> messages() const {
        // The status line may be recorded several times while one message waits. Trailing blanks
        // are cut first so that equal messages compare equal. Only neighbours are merged: a
        // message that returns after a different one is listed again.
        std::vector<std::string> out;
        for (std::string s : statusSeen) {
            while (!s.empty() && s.back() == ' ') s.pop_back();
            if (s.find("press any key") != std::string::npos && (out.empty() || out.back() != s))
                out.push_back(s);
        }
        return out;
    }
    // Sysop mode on with a generic BBS of one area, C:\AREA, shown in window 0 with the list
    // `areaList`; window 1 shows the list `rootList` of C:\. Returns window 0.
    core::FileWindow& areaInLeftWindow(const std::string& areaList, const std::string& rootList) {
        // The files come first, then Alt-S, which reads the area list, and then the change of
        // directory, which reads AREA with sysop mode already on. The tests hold the returned
        // reference over later presses of Alt-S, so a window has to be read again in place and not
        // replaced by a new object.
        tree.dir('C', "AREA");
        put("AREA/FILES.BBS", areaList);
        put("FILES.BBS", rootList);
        put("BBS/GENERIC.CTL", std::string("C:\\AREA\\ Area\r\n"));
        p.settings.bbsType = sysop::bbsGeneric;
        altS();
        core::FileWindow& left = core::window(p, 0);
        core::changePath(p, 0, "C:\\AREA");
        return left;
    }
    std::string readHostFile(const std::string& path) {
        // Binary mode keeps the CR LF pairs for the comparison. A file that cannot be opened gives
        // an empty string, which differs from each list the tests expect.
        std::ifstream in(std::filesystem::path(tree.drive('C')) / path, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
};

TEST_F(ToggleSysopModeTest, StartsInNormalMode) {
    EXPECT_EQ(title(), "[ Normal Mode ]");
    EXPECT_EQ(attrs(0, 56, 15), repeat("17", 15));
}

TEST_F(ToggleSysopModeTest, NoBbsTypeStaysInNormalMode) {
    // This file would yield an area if it were read, so the refusals below come from the type and
    // not from a missing list.
    put("BBS/GENERIC.CTL", std::string("C:\\ONE One\r\n"));
    // The values lie just outside the types 1 to 8 that have a reader, on both sides, with 0 as
    // the unset case.
    for (int type : {0, 9, -1}) {
        SCOPED_TRACE(type);
        statusSeen.clear();
        p.settings.bbsType = type;
        altS();
        EXPECT_EQ(messages(), std::vector<std::string>{"No BBS System specified...press any key"});
        EXPECT_FALSE(p.sysopMode);
        EXPECT_FALSE(p.sysop.areasLoaded);
        EXPECT_EQ(title(), "[ Normal Mode ]");
    }
}

TEST_F(ToggleSysopModeTest, EveryReaderThatFindsNothingKeepsNormalMode) {
    struct Case {
        int type;
        std::vector<std::string> messages;
    };
    const std::string error = "Error reading system files...press any key";
    // No control file has been written. Types 1 to 4 report just the general error; types 5 to 8
    // first name the file they looked for and then give the same error, so two messages are
    // expected in that order.
    const Case cases[] = {
        {1, {error}},
        {2, {error}},
        {3, {error}},
        {4, {error}},
        {5, {"FLSEARCH.CTL not found...press any key", error}},
        {6, {"GENERIC.CTL not found...press any key", error}},
        {7, {"FILEAREA.CTL not found...press any key", error}},
        {8, {"config not found...press any key", error}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        statusSeen.clear();
        p.settings.bbsType = c.type;
        altS();
        EXPECT_EQ(messages(), c.messages);
        EXPECT_FALSE(p.sysopMode);
        // The flag has to stay false after a failure, or a later Alt-S would take the empty list
        // as loaded and not read again.
        EXPECT_FALSE(p.sysop.areasLoaded);
        EXPECT_EQ(title(), "[ Normal Mode ]");
    }
}

TEST_F(ToggleSysopModeTest, AreaListReadOnceAndTheTitleFollowsTheMode) {
    p.settings.bbsType = sysop::bbsGeneric;
    altS();  // no GENERIC.CTL yet: stays off, and the next try reads again
    ASSERT_FALSE(p.sysopMode);
    put("BBS/GENERIC.CTL", std::string("C:\\ONE One\r\nC:\\TWO Two\r\n"));
    statusSeen.clear();
    altS();
    EXPECT_TRUE(p.sysopMode);
    EXPECT_TRUE(p.sysop.areasLoaded);
    EXPECT_EQ(title(), "[ Sysop  Mode ]");
    EXPECT_EQ(attrs(0, 56, 15), repeat("17", 15));
    // The size is asserted, not just expected, because an element is indexed further down.
    ASSERT_EQ(p.sysop.areaList.size(), 2u);

    altS();
    EXPECT_FALSE(p.sysopMode);
    EXPECT_EQ(title(), "[ Normal Mode ]");

    // Once loaded, the list stays for the run: a changed file or type is not read again.
    put("BBS/GENERIC.CTL", std::string("C:\\OTHER Other\r\n"));
    // File and type are both changed, so a second read would show itself either way: as C:\OTHER
    // in the list or as a failure of the other type's reader.
    p.settings.bbsType = sysop::bbsMaxi100;
    statusSeen.clear();
    altS();
    EXPECT_TRUE(p.sysopMode);
    EXPECT_EQ(p.sysop.areaList[0].path, "C:\\ONE");
}

TEST_F(ToggleSysopModeTest, BothWindowsReadAgainAndTheActiveOneStays) {
    tree.file('C', "A.ZIP", 10);
    put("FILES.BBS", std::string("A.ZIP The archive\r\nGONE.TXT Not on disk\r\n"));
    // The one area is C:\BBS, yet both windows stand in C:\, so the descriptions checked below
    // come from the FILES.BBS in the directory shown, not from the area list.
    put("BBS/GENERIC.CTL", std::string("C:\\BBS\\ Control files\r\n"));
    p.settings.bbsType = sysop::bbsGeneric;
    // switchWindow returns the number of the window it went to, here 1. Starting from the second
    // window reveals a reread that ends on the first.
    p.activeWindow = core::switchWindow(p, 0);
    altS();
    EXPECT_EQ(p.activeWindow, 1);
    for (int w : {0, 1}) {
        SCOPED_TRACE(w);
        const core::FileWindow& fw = core::window(p, w);
        EXPECT_TRUE(fw.descriptionsShown);
        // lastIndex counts from 0, so 1 means two entries. They are the two lines of FILES.BBS,
        // including the one with no file behind it; FILES.BBS itself and the BBS directory are not
        // among them.
        ASSERT_EQ(fw.lastIndex, 1);
        EXPECT_EQ(core::entryName(fw, 1), "GONE.TXT");
        EXPECT_EQ(core::dateText(fw.entries[1]), "Missing");
    }
    altS();
    EXPECT_EQ(p.activeWindow, 1);
    for (int w : {0, 1}) {
        SCOPED_TRACE(w);
        const core::FileWindow& fw = core::window(p, w);
        EXPECT_FALSE(fw.descriptionsShown);
        // The plain directory again: FILES.BBS and the BBS directory are entries of it.
        EXPECT_EQ(fw.lastIndex, 2);
    }
}

TEST_F(ToggleSysopModeTest, AltSTwiceKeepsBothDirectoriesAndTheActiveWindow) {
    put("BBS/GENERIC.CTL", std::string("C:\\BBS\\ Control files\r\n"));
    p.settings.bbsType = sysop::bbsGeneric;
    // The windows get different directories so that a mix-up during the reread can be seen.
    core::changePath(p, 0, "C:\\BBS");
    p.activeWindow = core::switchWindow(p, 0);
    for (bool on : {true, false}) {
        SCOPED_TRACE(on);
        altS();
        EXPECT_EQ(p.sysopMode, on);
        EXPECT_EQ(p.activeWindow, 1);
        EXPECT_EQ(core::window(p, 0).path, "BBS");
        EXPECT_EQ(core::window(p, 1).path, "");
        // Rereading window 0 involves C:\BBS; the DOS directory must nevertheless end up as that
        // of the active window, the root.
        EXPECT_EQ(dos::currentDirectoryText(), "C:\\");
    }
}

TEST_F(ToggleSysopModeTest, LeavingSysopModeWritesOnlyTheChangedList) {
    tree.file('C', "AREA/A.ZIP", 10);
    core::FileWindow& left = areaInLeftWindow("A.ZIP Old words\r\n", "A.ZIP Right window\r\n");
    ASSERT_TRUE(left.descriptionsShown);
    ASSERT_EQ(left.lastIndex, 0);
    core::listFields(left, 0).description = "New words";
    // The text was put straight into the entry, so the flag that marks the list for writing is set
    // by hand too.
    left.descriptionsChanged = true;
    altS();
    EXPECT_FALSE(p.sysopMode);
    EXPECT_EQ(readHostFile("AREA/FILES.BBS"), "A.ZIP New words\r\n");
    EXPECT_EQ(readHostFile("AREA/FILES.BAK"), "A.ZIP Old words\r\n");
    EXPECT_FALSE(left.descriptionsChanged);
    // Writing a list leaves the former one as FILES.BAK, as seen in AREA. No such file in the root
    // therefore shows that the unchanged right list was not written.
    EXPECT_FALSE(std::filesystem::exists(std::filesystem::path(tree.drive('C')) / "FILES.BAK"));
    EXPECT_EQ(dos::currentDirectoryText(), "C:\\AREA");
}

// Both windows on one listed directory: the second window of the reread after leaving takes
// the first one's plain entries, and nothing of either list stays behind.
TEST_F(ToggleSysopModeTest, LeavingWithBothWindowsOnOneListLeavesNoListBehind) {
    tree.file('C', "A.ZIP", 10);
    put("FILES.BBS", std::string("A.ZIP Both windows\r\n"));
    put("BBS/GENERIC.CTL", std::string("C:\\ Root\r\n"));
    p.settings.bbsType = sysop::bbsGeneric;
    altS();
    ASSERT_TRUE(p.sysopMode);
    ASSERT_TRUE(core::window(p, 0).descriptionsShown);
    ASSERT_TRUE(core::window(p, 1).descriptionsShown);
    altS();
    EXPECT_FALSE(p.sysopMode);
    EXPECT_EQ(p.descriptionBox, -1);
    for (int w = 0; w < 2; ++w) {
        SCOPED_TRACE(w);
        const core::FileWindow& fw = core::window(p, w);
        EXPECT_FALSE(fw.descriptionsShown);
        // An empty window would make the loop below pass without looking at a single description.
        ASSERT_GE(fw.lastIndex, 0);
        for (int i = 0; i <= fw.lastIndex; ++i) EXPECT_TRUE(core::entryDescription(fw, i).empty());
    }
}

TEST_F(ToggleSysopModeTest, LeavingSysopModeWritesEachListInItsOwnDirectory) {
    core::FileWindow& left = areaInLeftWindow("A.ZIP Left words\r\n", "B.ZIP Right words\r\n");
    core::FileWindow& right = core::window(p, 1);
    ASSERT_TRUE(left.descriptionsShown && right.descriptionsShown);
    core::listFields(left, 0).description = "Left changed";
    left.descriptionsChanged = true;
    core::listFields(right, 0).description = "Right changed";
    right.descriptionsChanged = true;
    // The second pass makes the other window active, so that the writing is shown not to depend on
    // which one is. The first pass finds sysop mode on from the setup; the second finds it off
    // after the Alt-S that ended the first, and has to enter it again.
    for (int active : {0, 1}) {
        SCOPED_TRACE(active);
        if (p.activeWindow != active) p.activeWindow = core::switchWindow(p, p.activeWindow);
        if (!p.sysopMode) altS();
        // The texts go in after Alt-S has read the lists, as that read would replace them. They
        // differ between the passes, so files left from the first cannot satisfy the second.
        core::listFields(left, 0).description = active ? "Left again" : "Left changed";
        core::listFields(right, 0).description = active ? "Right again" : "Right changed";
        left.descriptionsChanged = right.descriptionsChanged = true;
        altS();
        EXPECT_EQ(readHostFile("AREA/FILES.BBS"),
                  std::string("A.ZIP ") + (active ? "Left again" : "Left changed") + "\r\n");
        EXPECT_EQ(readHostFile("FILES.BBS"),
                  std::string("B.ZIP ") + (active ? "Right again" : "Right changed") + "\r\n");
        EXPECT_EQ(p.activeWindow, active);
    }
}

TEST_F(ToggleSysopModeTest, AListThatCannotBeWrittenAndIsKeptKeepsSysopMode) {
    core::FileWindow& left = areaInLeftWindow("A.ZIP Old words\r\n", "B.ZIP Right words\r\n");
    const std::string host = tree.drive('C') + "/AREA/FILES.BBS";
    chmod(host.c_str(), 0444);  // read-only, even for root
    core::listFields(left, 0).description = "New words";
    left.descriptionsChanged = true;
    // Both keys are queued before Alt-S because the error and the question after it are answered
    // inside that one call.
    kit::headless::typeKeys({kit::keySpace, kit::charKey('n')});  // the error, then keep
    altS();
    EXPECT_TRUE(p.sysopMode);
    EXPECT_EQ(title(), "[ Sysop  Mode ]");
    // The flag must survive the failed write together with the text: it is what makes the next
    // Alt-S write the list.
    EXPECT_TRUE(left.descriptionsChanged);
    ASSERT_TRUE(left.descriptionsShown);
    EXPECT_EQ(core::listFields(left, 0).description, "New words");
    EXPECT_EQ(readHostFile("AREA/FILES.BBS"), "A.ZIP Old words\r\n");

    chmod(host.c_str(), 0644);
    // No keys are queued this time, as a write that succeeds asks nothing.
    altS();
    EXPECT_FALSE(p.sysopMode);
    EXPECT_EQ(readHostFile("AREA/FILES.BBS"), "A.ZIP New words\r\n");
}

}  // namespace
