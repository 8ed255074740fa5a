// The "Select BBS System Directory" pick list and the P command in sysop mode.
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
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

using sysoptest::AreaTest;

// The tests here fill the area list by hand, queue keys with typeKeys, and then call the pick list
// directly or through the P command. The order matters: the keys have to be waiting before the
// call, because the call itself reads them and returns with the choice already made. Checks on
// what is drawn in between therefore sit in an onKeyWait hook.
class SelectSystemDirectoryTest : public AreaTest {
  protected:
    // The flag is set together with the list, so the state looks as it does after a successful
    // Alt-S and no control file is needed on the disk.
    void setAreas(const std::vector<sysop::BbsArea>& list) {
        p.sysop.areaList = list;
        p.sysop.areasLoaded = true;
    }
};

// A line is the path padded to 35 cells, one space, then the name, cut at 70 cells. That leaves 70
// - 35 - 1 = 34 cells for the name whenever the path fits its column.
TEST(SystemDirectoryLine, PathPaddedToThirtyFiveThenTheNameCutToSeventy) {
    const std::string path = "C:\\FILES\\";
    // The path has 9 characters, so the pad is 26 spaces. The subtraction is unsigned and holds
    // only for a path of at most 35 characters, so the two longer paths below get no pad.
    const std::string pad(35 - path.size(), ' ');
    const std::string path50 = "C:\\" + std::string(47, 'P');
    const std::string path80 = "C:\\" + std::string(77, 'Q');
    struct Case {
        std::string path, name, line;
    };
    // Names of 35 and of 79 characters both end at 34. With path and name empty the 36 blanks
    // remain, as trailing spaces are not trimmed. The 50-character path gives 50 + 1 + 4 = 55
    // cells, while the 80-character one fills the line and leaves no room for the name.
    const Case cases[] = {
        {path, std::string(35, 'n'), path + pad + " " + std::string(34, 'n')},
        {path, std::string(79, 'n'), path + pad + " " + std::string(34, 'n')},
        {path, "", path + pad + " "},
        {path, "Uploads", path + pad + " Uploads"},
        {"", "", std::string(36, ' ')},
        // A longer path is shown whole up to the line's end; the name follows it.
        {path50, "Name", path50 + " Name"},
        {path80, "Name", path80.substr(0, 70)},
        // CP437 bytes are one cell each; UTF-8 characters one cell each.
        {path, std::string(40, '\x82'), path + pad + " " + std::string(34, '\x82')},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path + "|" + c.name);
        EXPECT_EQ(sysop::systemDirectoryLine({c.path, c.name}), c.line);
    }
    // Forty characters of two bytes each separate cells from bytes: the cut keeps 34 characters,
    // which are 68 bytes, so the line is 104 bytes long but 70 cells wide. A cut by bytes would
    // fail here.
    std::string utf8Name;
    for (int i = 0; i < 40; ++i) utf8Name += "\xc3\xa9";  // e acute
    std::string line = sysop::systemDirectoryLine({path, utf8Name});
    EXPECT_EQ(kit::displayWidth(line), 70);
    EXPECT_EQ(line.substr(36), utf8Name.substr(0, 2 * 34));
}

TEST_F(SelectSystemDirectoryTest, ListDrawnWithTitleAndThePickedPathWhole) {
    // The length is chosen to fill a row: 64 characters of path, a space, the four letters of the
    // name and one blank make exactly the 70 cells compared below.
    const std::string longPath = "C:\\" + std::string(60, 'L') + "\\";
    setAreas({{"C:\\FILES\\ONE\\", "First area"}, {longPath, "Long"}, {"D:\\X\\", ""}});
    bool checked = false;
    kit::headless::onKeyWait([&] {
        // The hook runs again for the second key, when the bar has left the first line, so the
        // drawing is checked at the first wait only.
        if (checked) return;
        checked = true;
        EXPECT_EQ(text(23, 10, 23), "Select system directory");
        int titleAt = -1;
        for (int c = 3; c + 27 <= 77; ++c)
            if (text(5, c, 27) == "Select BBS System Directory") titleAt = c;
        // The frame spans columns 2 to 77, 76 cells, and the title has 27. The 49 cells left over
        // cannot be halved evenly, so 26 is expected with one column of tolerance.
        EXPECT_NEAR(titleAt, 2 + (76 - 27) / 2, 1) << row(5);
        EXPECT_EQ(attrs(5, titleAt, 27), coretest::repeat("0E", 27));
        EXPECT_EQ(kit::cellAt(5, 2).attr, 4);  // border
        EXPECT_EQ(kit::cellAt(17, 77).attr, 4);
        // The row read from the screen includes its blanks, so the line has to be fitted to 70
        // cells before the two can be equal.
        EXPECT_EQ(text(6, 3, 70),
                  kit::fitToCells(sysop::systemDirectoryLine(p.sysop.areaList[0]), 70));
        EXPECT_EQ(kit::cellAt(6, 3).attr, 127);  // the bar on the first line
        EXPECT_EQ(kit::cellAt(7, 3).attr, 14);
        EXPECT_EQ(text(7, 3, 70), longPath + " Long ");
    });
    kit::headless::typeKeys({kit::keyDown, kit::keyEnter});
    EXPECT_EQ(sysop::selectSystemDirectory(p), std::optional<std::string>(longPath));
    // Without this check a hook that never ran would let the test pass with nothing on the screen
    // examined.
    EXPECT_TRUE(checked);
}

TEST(SystemDirectoryLine, AnAreaOnNoDriveIsMarked) {
    // The last field is what brings the mark. The mark counts as part of the path column: 11 cells
    // of mark and 14 of path leave 10 blanks before the name.
    sysop::BbsArea off{"/srv/fido/echo", "Echo", "", false};
    const std::string marked = "[no drive] /srv/fido/echo";
    EXPECT_EQ(sysop::systemDirectoryLine(off),
              marked + std::string(35 - marked.size(), ' ') + " Echo");
    sysop::BbsArea listed{"C:\\CD", "CD", "C:\\LISTS\\CD.BBS", true};
    EXPECT_EQ(sysop::systemDirectoryLine(listed).substr(0, 6), "C:\\CD ");
}

TEST_F(SelectSystemDirectoryTest, AnAreaOnNoDriveIsRefusedAndTheListShownAgain) {
    // The third area's own directory is on C:, but its flag is false because its list is
    // elsewhere, and it is refused just like the first one.
    setAreas({{"/srv/fido/echo", "Echo", "", false},
              {"C:\\FILES\\", "Files", "", true},
              {"C:\\CD", "CD, list off the drives", "/srv/lists/cd.bbs", false}});
    std::vector<int> barRows;
    kit::headless::onKeyWait([&] {
        statusSeen.push_back(text(23, 10, 69));
        for (int r = 6; r <= 8; ++r)
            if (kit::cellAt(r, 3).attr == 127) barRows.push_back(r);
    });
    // Each Enter on a refused area is followed by a Space for the message. Traced by waits, the
    // bar is on row 6, absent, on 6, 7 and 8, absent, on 8 and on 7, which gives the six rows
    // expected below.
    kit::headless::typeKeys({kit::keyEnter, kit::keySpace, kit::keyDown, kit::keyDown,
                             kit::keyEnter, kit::keySpace, kit::keyUp, kit::keyEnter});
    EXPECT_EQ(sysop::selectSystemDirectory(p), std::optional<std::string>("C:\\FILES\\"));
    // An empty queue shows that each message took exactly one key; one wait more or less would
    // shift the keys after it.
    EXPECT_EQ(kit::headless::keysLeft(), 0);
    EXPECT_TRUE(sawStatus("That area is on no mapped drive...press any key"));
    // The list is closed while the message waits, and comes back with the bar on the
    // refused area.
    EXPECT_EQ(barRows, (std::vector<int>{6, 6, 7, 8, 8, 7}));
}

TEST_F(SelectSystemDirectoryTest, EscapePicksNothing) {
    setAreas({{"C:\\ONE\\", "One"}});
    kit::headless::typeKeys({kit::keyEsc});
    EXPECT_EQ(sysop::selectSystemDirectory(p), std::nullopt);
}

TEST_F(SelectSystemDirectoryTest, PInSysopModeGoesToThePickedArea) {
    tree.dir('C', "FILES/ONE");
    tree.dir('C', "FILES/TWO");
    put("FILES/TWO/FILES.BBS", std::string("A.ZIP An archive\r\n"));
    setAreas({{"C:\\FILES\\ONE\\", "One"}, {"C:\\FILES\\TWO\\", "Two"}});
    p.sysopMode = true;
    kit::headless::typeKeys({kit::keyDown, kit::keyEnter});
    core::runKey(p, kit::charKey('p'));
    // The window holds the path without drive, leading backslash or the trailing backslash of the
    // area list, while the DOS text has the drive in front.
    EXPECT_EQ(core::window(p, 0).path, "FILES\\TWO");
    EXPECT_EQ(dos::currentDirectoryText(), "C:\\FILES\\TWO");
    EXPECT_FALSE(sawStatus("Enter new path"));
}

TEST_F(SelectSystemDirectoryTest, APickedPathStaysOnItsDrive) {
    // SECRET lies beside the host directory that stands for C:, where a real ".." from the drive's
    // root would lead. It has to exist, or the second area would fail merely because nothing is
    // there.
    std::filesystem::create_directories(std::filesystem::path(tree.drive('C')).parent_path() /
                                        "SECRET");
    setAreas({{"C:\\..\\..\\", "Up"}, {"C:\\..\\SECRET\\", "Beside"}});
    p.sysopMode = true;
    // The first pass takes the area under the bar, the second moves down one line first.
    for (int down : {0, 1}) {
        SCOPED_TRACE(down);
        if (down) kit::headless::typeKeys({kit::keyDown});
        kit::headless::typeKeys({kit::keyEnter, kit::keySpace});
        core::runKey(p, kit::charKey('p'));
        EXPECT_EQ(dos::currentDirectoryText(), "C:\\");
        EXPECT_EQ(std::filesystem::current_path(), std::filesystem::path(tree.drive('C')));
    }
    EXPECT_TRUE(sawStatus("Path not found...press any key"));
}

TEST_F(SelectSystemDirectoryTest, EscapeLeadsToTheOrdinaryPathPrompt) {
    tree.dir('C', "TYPED");
    setAreas({{"C:\\FILES\\ONE\\", "One"}});
    p.sysopMode = true;
    bool prompted = false;
    kit::headless::onKeyWait([&] {
        if (kit::headless::screenText(0, 0, 24, 79).find("Enter new path ==> ") !=
            std::string::npos)
            prompted = true;
    });
    // The keys serve two screens in turn: Esc closes the list, then the text and Enter go to the
    // path prompt that follows.
    kit::headless::typeKeys({kit::keyEsc});
    kit::headless::typeText("\\TYPED");
    kit::headless::typeKeys({kit::keyEnter});
    core::runKey(p, kit::charKey('p'));
    EXPECT_TRUE(prompted);
    EXPECT_EQ(dos::currentDirectoryText(), "C:\\TYPED");
}

TEST_F(SelectSystemDirectoryTest, OutsideSysopModePAsksAtOnce) {
    // The list is loaded and would have an area to show, so its absence below is due to the mode
    // alone.
    setAreas({{"C:\\FILES\\ONE\\", "One"}});
    bool listShown = false;
    kit::headless::onKeyWait([&] {
        if (row(5).find("Select BBS System Directory") != std::string::npos) listShown = true;
    });
    kit::headless::typeKeys({kit::keyEnter});  // the path prompt: nothing typed
    core::runKey(p, kit::charKey('p'));
    EXPECT_FALSE(listShown);
}

}  // namespace
