// A file area whose list is kept outside its directory (a CD-ROM area's list on a writable
// disk): the window reads and writes that file, with every rule of a FILES.BBS.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/core.h"
#include "platform/dos/dos.h"
#include "platform/kit/headless.h"
#include "sysop/sysop.h"
#include "tests/sysop/list_fixture.h"

namespace {

using sysoptest::crlf;

class OutsideListTest : public sysoptest::ListTest {
  protected:
    void SetUp() override {
        ListTest::SetUp();
        tree.file('C', "AREA/A.ZIP", 100);
        tree.file('C', "AREA/B.ZIP", 200);
        tree.dir('C', "LISTS");
        tree.dir('C', "PLAIN");
        // The areas are set in memory before any window opens. The first names a list outside its
        // directory; the empty name in the second makes that area use the FILES.BBS in its own
        // directory.
        p.sysop.areaList = {{"C:\\AREA", "The CD", "C:\\LISTS\\CD1.BBS", true},
                            {"C:\\PLAIN", "Plain", "", true}};
        p.sysop.areasLoaded = true;
    }
    // Reads a fixed width of 33 cells, so the expected strings are padded to it: "List:
    // C:\LISTS\CD1.BBS" has 23 characters and takes ten blanks more.
    std::string pathLine() { return text(12, 2, 33); }
    // Does what an edit leaves behind: the new text and the changed flag. A successful write
    // clears the flag and a refused one leaves it set.
    void change(int i, const std::string& description) {
        fields(0, i).description = description;
        left().descriptionsChanged = true;
    }
};

// Five lines but three entries: the comment line is none, and the indented line belongs to A.ZIP.
// GONE.ZIP has no file in the area, so it shows how a listed but absent file appears.
const std::vector<std::string> cdList = {"-- Games CD, disc one", "A.ZIP First archive",
                                         "   more of the first", "B.ZIP Second archive",
                                         "GONE.ZIP not on the disc"};

TEST_F(OutsideListTest, TheAreasListIsReadAndWrittenInPlaceOfFilesBbs) {
    putHost("LISTS/CD1.BBS", crlf(cdList));
    // A second list with a single entry, so that reading the wrong file would show in the entry
    // count and writing to it would show in its bytes.
    putHost("AREA/FILES.BBS", crlf({"A.ZIP the directory's own list, not this area's"}));
    openArea();
    ASSERT_EQ(left().lastIndex, 2);
    EXPECT_EQ(fields(0, 0).description, "First archive");
    EXPECT_EQ(entry(0, 0).size, 100) << "sizes still come from the area's directory";
    EXPECT_EQ(dateText(0, 2), "Missing");
    EXPECT_EQ(pathLine(), "List:  C:\\LISTS\\CD1.BBS" + std::string(10, ' '));

    change(1, "Second, described again");
    ASSERT_TRUE(sysop::writeFilesBbs(p, 0));
    std::vector<std::string> written = cdList;
    written[3] = "B.ZIP Second, described again";
    EXPECT_EQ(readHost("LISTS/CD1.BBS"), crlf(written));
    EXPECT_EQ(readHost("LISTS/CD1.BAK"), crlf(cdList)) << "the old list beside the new one";
    EXPECT_EQ(readHost("AREA/FILES.BBS"),
              crlf({"A.ZIP the directory's own list, not this area's"}));
    EXPECT_FALSE(hostExists("AREA/FILES.BAK"));
    EXPECT_FALSE(hostExists("LISTS/FILES.BAK"));
    EXPECT_FALSE(left().descriptionsChanged);
}

TEST_F(OutsideListTest, AListChangedSinceItWasReadIsNotWrittenOver) {
    putHost("LISTS/CD1.BBS", crlf(cdList));
    openArea();
    change(0, "Mine");
    // The order matters: the file is replaced only after the window has read it and holds an edit,
    // so the write finds other contents than those it started from.
    putHost("LISTS/CD1.BBS", crlf({"A.ZIP someone else's"}));
    EXPECT_FALSE(sysop::writeFilesBbs(p, 0));
    EXPECT_EQ(messages(),
              std::vector<std::string>{"CD1.BBS was changed since it was read...press any key"});
    EXPECT_EQ(readHost("LISTS/CD1.BBS"), crlf({"A.ZIP someone else's"}));
    // The refused write keeps the edit marked as unsaved.
    EXPECT_TRUE(left().descriptionsChanged);
}

TEST_F(OutsideListTest, AMissingListIsMadeFromTheAreasFiles) {
    // The answers are queued before openArea, because the question is asked while it reads the
    // area. The lone Enter leaves the mask empty.
    kit::headless::typeText("y");
    kit::headless::typeKeys({kit::keyEnter});  // no mask: every file of the area
    openArea();
    // The size is checked first so that an empty record fails the test instead of being indexed;
    // rfind from position 0 asks whether the line starts with the question.
    EXPECT_TRUE(statusSeen.size() >= 1 &&
                statusSeen[0].rfind("CD1.BBS not found...make one (y/N) ? ", 0) == 0)
        << (statusSeen.empty() ? "" : statusSeen[0]);
    ASSERT_EQ(left().lastIndex, 1) << "no entry for the list itself: it is no file of the area";
    EXPECT_EQ(name(0, 0), "A.ZIP");
    EXPECT_TRUE(left().descriptionsChanged);
    ASSERT_TRUE(sysop::writeFilesBbs(p, 0));
    // Entries made from files have no description yet, so each line is the name and its separating
    // blank. There was no earlier list, hence no backup.
    EXPECT_EQ(readHost("LISTS/CD1.BBS"), crlf({"A.ZIP ", "B.ZIP "}));
    EXPECT_FALSE(hostExists("LISTS/CD1.BAK"));
    EXPECT_FALSE(hostExists("AREA/FILES.BBS"));
}

TEST_F(OutsideListTest, AnotherDirectoryShowsItsOwnFilesBbsAndThePathAgain) {
    putHost("LISTS/CD1.BBS", crlf(cdList));
    putHost("PLAIN/FILES.BBS", crlf({"P.ZIP plain"}));
    openArea();
    ASSERT_EQ(pathLine().substr(0, 6), "List: ");
    core::changePath(p, 0, std::string("C:\\PLAIN"));
    EXPECT_EQ(name(0, 0), "P.ZIP");
    EXPECT_EQ(pathLine(), "Path:  C:\\PLAIN" + std::string(18, ' '));
    // Declining to make a list leaves the plain directory, its path shown.
    core::changePath(p, 0, std::string("C:\\AREA"));
    EXPECT_EQ(pathLine().substr(0, 6), "List: ");
    // The list goes away while its area is open, so reading the window again asks whether to make
    // one, and the queued "n" declines.
    std::remove((tree.drive('C') + "/LISTS/CD1.BBS").c_str());
    kit::headless::typeText("n");
    core::readWindowAgain(p, 0);
    EXPECT_FALSE(left().descriptionsShown);
    EXPECT_EQ(pathLine(), "Path:  C:\\AREA" + std::string(19, ' '));
}

TEST_F(OutsideListTest, ALongListPathKeepsItsEndOnThePathLine) {
    tree.dir('C', "LISTS/A_LONG_DIRECTORY_OF_LISTS");
    // Must be set before openArea, which reads the area through this path.
    p.sysop.areaList[0].listFile = "C:\\LISTS\\A_LONG_DIRECTORY_OF_LISTS\\CDROM001.BBS";
    putHost("LISTS/A_LONG_DIRECTORY_OF_LISTS/CDROM001.BBS", crlf(cdList));
    openArea();
    ASSERT_TRUE(left().descriptionsShown);
    // The path has 25 cells here: three dots and its last 22 characters. The cut falls inside the
    // directory name, so the file name stays whole.
    EXPECT_EQ(pathLine(), "List:  ..._OF_LISTS\\CDROM001.BBS ");
}

TEST_F(OutsideListTest, TheBackupIsNamedAfterItsList) {
    struct Case {
        std::string list, backup;
    };
    // The extension is replaced, or added where the file has none. A dot in a directory name, as
    // in LIST.D, is not taken for an extension. A list that itself ends in .BAK gets a "~" after
    // it, since the plain rule would give the list's own name and the backup would fall on the
    // list.
    const Case cases[] = {
        {"", "FILES.BAK"},
        {"C:\\LISTS\\CD1.BBS", "C:\\LISTS\\CD1.BAK"},
        {"C:\\LISTS\\ALLFILES", "C:\\LISTS\\ALLFILES.BAK"},
        {"C:\\LIST.D\\CD.TXT", "C:\\LIST.D\\CD.BAK"},
        {"C:\\LISTS\\CD.BAK", "C:\\LISTS\\CD.BAK~"},
    };
    for (const Case& c : cases) {
        sysop::ListState state;
        state.listFile = c.list;
        EXPECT_EQ(sysop::backupPath(state), c.backup) << c.list;
    }
}

}  // namespace
