// FILES.BBS in a file window: reading, the lines that are no entries, writing back, FILES.BAK,
// making a new list, the limits, and failures that must lose nothing.
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "archiving/archive_window.h"
#include "bbs/files_bbs_text.h"
#include "core/core.h"
#include "platform/dos/dos.h"
#include "platform/kit/headless.h"
#include "platform/kit/kit.h"
#include "sysop/sysop.h"
#include "tests/fixtures/archive_fixtures.h"
#include "tests/sysop/list_fixture.h"
#include "zorbel/commands.h"

namespace {

using sysoptest::crlf;
using sysoptest::ListTest;

class FilesBbsTest : public ListTest {
  protected:
    // The list's names with their descriptions as "NAME|description".
    std::vector<std::string> shown(int w = 0) {
        std::vector<std::string> out;
        for (int i = 0; i <= core::window(p, w).lastIndex; ++i)
            out.push_back(name(w, i) + "|" + fields(w, i).description);
        return out;
    }
    bool sawStatusStarting(const std::string& text) const {
        for (const std::string& s : statusSeen)
            if (s.rfind(text, 0) == 0) return true;
        return false;
    }
    void writeLeft() {
        left().descriptionsChanged = true;
        sysop::writeFilesBbs(p, 0);
    }
};

// Lines in, what the window shows, and the same lines out again.
struct LinesCase {
    const char* what;
    std::vector<std::string> lines;
    std::vector<std::string> entries;  // "NAME|description"
};

// The first space ends the name and the rest is the description, so a second space belongs to the
// description. A line that begins with a space, tab, '-', '|', '+' or high byte is no entry.
// "B.ZIP " and a bare name look alike in the window, yet each has to be written as it stood, which
// needs more than the name and the description shown.
const LinesCase linesCases[] = {
    {"two spaces after the name: the description begins with one",
     {"A.ZIP  two spaces"},
     {"A.ZIP| two spaces"}},
    {"a name alone has an empty description and keeps its line as it was",
     {"A.ZIP", "B.ZIP "},
     {"A.ZIP|", "B.ZIP|"}},
    {"indented, '|' and '+' lines under an entry carry it on",
     {"A.ZIP first", "      more of it", "| and this", "+ and this", "B.ZIP second"},
     {"A.ZIP|first", "B.ZIP|second"}},
    {"an indented line above every entry is a header kept in its place",
     {"   Area header   two words", "B.ZIP second"},
     {"B.ZIP|second"}},
    {"comments, blank lines and high-byte lines are no entries",
     {"-- comment", "", "\xB0\xB1 box", "\tTAB.ZIP tab first", "C.ZIP c"},
     {"C.ZIP|c"}},
    {"a tab belongs to the name; only the space ends it", {"A\tB.ZIP desc"}, {"A\tB.ZIP|desc"}},
    {"lines longer than 127 characters stay whole",
     {"LONG.ZIP " + std::string(200, 'x'), std::string(150, ' ') + "| " + std::string(140, 'y')},
     {"LONG.ZIP|" + std::string(200, 'x')}},
    {"names longer than 12 and descriptions longer than 70 stay whole",
     {"TEMPERATURE_SYSTEM.INO " + std::string(90, 'd')},
     {"TEMPERATURE_SYSTEM.INO|" + std::string(90, 'd')}},
};

TEST_F(FilesBbsTest, LinesAreReadAsEntriesAndWrittenBackAsTheyWere) {
    for (const LinesCase& c : linesCases) {
        SCOPED_TRACE(c.what);
        putHost("AREA/FILES.BBS", crlf(c.lines));
        // The new Program starts without the lists of the case before. SetUp runs again for it and
        // leaves the drive's files alone, so the list put above is still there for openArea.
        p = core::Program();
        SetUp();
        openArea();
        ASSERT_TRUE(left().descriptionsShown);
        EXPECT_EQ(shown(), c.entries);
        // Nothing was edited, so a difference in the file could come only from reading or writing
        // it.
        writeLeft();
        EXPECT_EQ(readHost("AREA/FILES.BBS"), crlf(c.lines));
        // The windows are kept by the kit and not in p, so replacing p would leave them open for
        // the next case.
        kit::closeAllWindows();
    }
}

TEST_F(FilesBbsTest, ContinuationLinesGoWithTheirEntryAndCommentsStayInPlace) {
    putHost("AREA/FILES.BBS", crlf({"-- header", "A.ZIP a", "   a more", "-- middle", "B.ZIP b",
                                    "C.ZIP c", "-- footer"}));
    openArea();
    // The indented line goes with A.ZIP, but the comment after it belongs to the list and stays.
    sysop::removeEntry(p, 0, 0);
    sysop::writeFilesBbs(p, 0);
    EXPECT_EQ(readHost("AREA/FILES.BBS"),
              crlf({"-- header", "-- middle", "B.ZIP b", "C.ZIP c", "-- footer"}));
    // After the first removal B.ZIP is entry 0, so index 1 is C.ZIP.
    sysop::removeEntry(p, 0, 1);
    sysop::writeFilesBbs(p, 0);
    EXPECT_EQ(readHost("AREA/FILES.BBS"), crlf({"-- header", "-- middle", "B.ZIP b", "-- footer"}));
}

// A sorted list takes each entry's description, continuation and comment lines along; sorted
// by name again it is written back as it was read.
TEST_F(FilesBbsTest, SortingAListMovesEachEntrysLinesWithIt) {
    tree.file('C', "AREA/A.ZIP", 1);
    tree.file('C', "AREA/B.ZIP", 3);
    tree.file('C', "AREA/C.ZIP", 2);
    const std::vector<std::string> lines = {"-- header", "A.ZIP a", "   a more", "B.ZIP b",
                                            "C.ZIP c"};
    putHost("AREA/FILES.BBS", crlf(lines));
    openArea();
    left().sortOrder = core::SortOrder::size;
    core::sortEntries(left(), 0, left().lastIndex);
    EXPECT_EQ(shown(), (std::vector<std::string>{"B.ZIP|b", "C.ZIP|c", "A.ZIP|a"}));
    writeLeft();
    EXPECT_EQ(readHost("AREA/FILES.BBS"),
              crlf({"B.ZIP b", "C.ZIP c", "-- header", "A.ZIP a", "   a more"}));
    left().sortOrder = core::SortOrder::name;
    core::sortEntries(left(), 0, left().lastIndex);
    writeLeft();
    EXPECT_EQ(readHost("AREA/FILES.BBS"), crlf(lines));
}

TEST_F(FilesBbsTest, FilesOnDiskAreFilledInAndTheRestIsMissing) {
    tree.file('C', "AREA/HERE.ZIP", 1234);
    tree.file('C', "AREA/.HIDDEN", 10);
    tree.dir('C', "AREA/SUB");
    putHost("AREA/FILES.BBS",
            crlf({"here.zip found, in another case", ".HIDDEN hidden", "SUB a directory",
                  "GONE.ZIP absent", "*.* a pattern names no file"}));
    openArea();
    ASSERT_EQ(left().lastIndex, 4);
    EXPECT_EQ(name(0, 0), "here.zip") << "the name as the list writes it";
    EXPECT_EQ(entry(0, 0).size, 1234);
    EXPECT_NE(dateText(0, 0), "Missing");
    for (int i = 1; i <= 4; ++i) {
        SCOPED_TRACE(name(0, i));
        EXPECT_EQ(dateText(0, i), "Missing");
        EXPECT_EQ(timeText(0, i), "");
        EXPECT_EQ(entry(0, i).size, 0);
        EXPECT_EQ(entry(0, i).attributes, 0);
    }
    EXPECT_EQ(listRow(0, 3), "GONE.ZIP          0 Missing");
    writeLeft();
    EXPECT_NE(readHost("AREA/FILES.BBS").find("GONE.ZIP absent\r\n"), std::string::npos);
}

TEST_F(FilesBbsTest, AListOfCommentsOnlyShowsThePlainDirectoryAndAsksNothing) {
    tree.file('C', "AREA/A.TXT", 5);
    putHost("AREA/FILES.BBS", crlf({"-- nothing here", "", "   indented"}));
    openArea();
    // The list file exists, so there is no offer to make one, but without entries the window falls
    // back to the directory.
    EXPECT_FALSE(left().descriptionsShown);
    EXPECT_FALSE(sawStatusStarting("FILES.BBS not found"));
    // -1 stands for no open box; an open one has a number above 0.
    EXPECT_EQ(p.descriptionBox, -1);
    ASSERT_EQ(left().lastIndex, 3) << ". .. A.TXT FILES.BBS";
}

// Without a mask a new list holds every file of the area but the list's own (an old FILES.BAK
// left beside it too), each at the usual column.
TEST_F(FilesBbsTest, ANewListWithoutMaskListsEveryFileButTheListsOwn) {
    p.settings.defaultDescription = "No description yet";
    tree.file('C', "AREA/A.ZIP", 5);
    tree.file('C', "AREA/LONGERNAME.TXT", 3);
    tree.file('C', "AREA/files.bak", 3);
    kit::headless::typeKeys({kit::charKey('y'), kit::keyEnter});
    openArea();
    EXPECT_TRUE(sawStatusStarting("FILES.BBS not found...make one (y/N) ? "));
    std::vector<std::string> names = shown();
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"A.ZIP|No description yet",
                                               "LONGERNAME.TXT|No description yet"}));
    EXPECT_EQ(entry(0, 0).size, core::entryName(left(), 0) == "A.ZIP" ? 5 : 3);
    EXPECT_TRUE(left().descriptionsChanged);
    EXPECT_FALSE(hostExists("AREA/FILES.BBS")) << "nothing written before the window is left";
    sysop::writeFilesBbs(p, 0);
    std::string written = readHost("AREA/FILES.BBS");
    EXPECT_NE(written.find("A.ZIP        No description yet\r\n"), std::string::npos) << written;
    EXPECT_NE(written.find("LONGERNAME.TXT No description yet\r\n"), std::string::npos);
    EXPECT_EQ(written.find("FILES."), std::string::npos);
}

// An area without a file has nothing to list: the plain directory, as without a list.
TEST_F(FilesBbsTest, ANewListOfAnEmptyAreaIsNotMade) {
    tree.file('C', "AREA/FILES.BAK", 3);
    kit::headless::typeKeys({kit::charKey('y'), kit::keyEnter});
    openArea();
    EXPECT_FALSE(left().descriptionsShown);
    EXPECT_FALSE(left().descriptionsChanged);
}

TEST_F(FilesBbsTest, ANewListWithAMaskListsTheMatchingFiles) {
    tree.file('C', "AREA/A.ZIP", 5);
    tree.file('C', "AREA/B.TXT", 5);
    kit::headless::typeKeys({kit::charKey('y')});
    kit::headless::typeText("..\\*.ZIP");
    kit::headless::typeKeys({kit::keyEnter});
    openArea();
    EXPECT_EQ(shown(), (std::vector<std::string>{"A.ZIP|"}))
        << "the mask's directory part is dropped";
    EXPECT_EQ(entry(0, 0).size, 5);
}

TEST_F(FilesBbsTest, AnyKeyButYShowsThePlainDirectory) {
    kit::headless::typeKeys({kit::charKey('n')});
    openArea();
    EXPECT_FALSE(left().descriptionsShown);
    // Without the mark, leaving the directory later does not create a list that was declined.
    EXPECT_FALSE(left().descriptionsChanged);
}

TEST_F(FilesBbsTest, TwoWritesInARowLeaveTheFirstWritesFileAsFilesBak) {
    std::string original = "A.ZIP first\nB.ZIP second\n";  // LF only, as some tools write
    putHost("AREA/FILES.BBS", original);
    openArea();
    fields(0, 0).description = "edited once";
    writeLeft();
    EXPECT_EQ(readHost("AREA/FILES.BAK"), original) << "the old list byte for byte";
    std::string first = readHost("AREA/FILES.BBS");
    EXPECT_EQ(first, crlf({"A.ZIP edited once", "B.ZIP second"}));
    fields(0, 1).description = "edited twice";
    writeLeft();
    EXPECT_EQ(readHost("AREA/FILES.BAK"), first);
    EXPECT_FALSE(left().descriptionsChanged);
}

// Links planted in an area under the list's names, aimed at a host file on no drive: a write
// replaces the link itself and never reaches the file it points at.
TEST_F(FilesBbsTest, LinksUnderTheListsNamesAreReplacedNeverWrittenThrough) {
    namespace fs = std::filesystem;
    struct Case {
        const char* what;
        std::vector<std::string> regular;  // plain files besides the link
        const char* link;
    };
    const Case cases[] = {
        {"FILES.BAK a link", {}, "FILES.BAK"},
        {"files.bak a link beside a FILES.BAK", {"FILES.BAK"}, "files.bak"},
        {"files.bak a link and no FILES.BAK", {}, "files.bak"},
    };
    const std::string area = tree.drive('C') + "/AREA";
    const std::string victim = tree.drive('C') + "/../victim";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (const auto& item : fs::directory_iterator(area)) fs::remove(item.path());
        std::ofstream(victim, std::ios::binary) << "the sysop's own file";
        const std::string original = crlf({"A.ZIP first"});
        putHost("AREA/FILES.BBS", original);
        for (const std::string& name : c.regular) putHost("AREA/" + name, "older backup");
        fs::create_symlink(victim, area + "/" + c.link);
        openArea();
        fields(0, 0).description = "edited";
        writeLeft();
        EXPECT_EQ(readHost("AREA/FILES.BBS"), crlf({"A.ZIP edited"}));
        std::ifstream in(victim, std::ios::binary);
        EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "the sysop's own file");
        // The old list is kept, as a file of the area's own.
        bool kept = false;
        for (const auto& item : fs::directory_iterator(area))
            if (!fs::is_symlink(item.symlink_status()) && item.path().filename() != "FILES.BBS")
                kept = kept || readHost("AREA/" + item.path().filename().string()) == original;
        EXPECT_TRUE(kept);
    }
}

// The list's own name a link to a host file on no drive: the list is written in its place.
TEST_F(FilesBbsTest, AListThatIsALinkOutOfTheDrivesIsReplacedItself) {
    namespace fs = std::filesystem;
    const std::string victim = tree.drive('C') + "/../victim.bbs";
    const std::string original = crlf({"A.ZIP first"});
    std::ofstream(victim, std::ios::binary) << original;
    fs::create_symlink(victim, tree.drive('C') + "/AREA/FILES.BBS");
    openArea();
    ASSERT_EQ(left().lastIndex, 0);
    fields(0, 0).description = "edited";
    writeLeft();
    EXPECT_FALSE(fs::is_symlink(tree.drive('C') + "/AREA/FILES.BBS"));
    EXPECT_EQ(readHost("AREA/FILES.BBS"), crlf({"A.ZIP edited"}));
    EXPECT_EQ(readHost("AREA/FILES.BAK"), original);
    std::ifstream in(victim, std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), original);
}

TEST_F(FilesBbsTest, AFilesBbsThatCannotBeWrittenStaysAsItWasAndNothingIsLost) {
    std::string original = crlf({"A.ZIP first", "B.ZIP second"});
    putHost("AREA/FILES.BBS", original);
    putHost("AREA/FILES.BAK", "older backup");
    openArea();
    chmod((tree.drive('C') + "/AREA/FILES.BBS").c_str(), 0444);  // read-only, even for root
    fields(0, 0).description = "edited";
    left().descriptionsChanged = true;

    EXPECT_FALSE(sysop::writeFilesBbs(p, 0));
    EXPECT_EQ(messages().back(), "Error making FILES.BBS...press any key");
    EXPECT_TRUE(left().descriptionsChanged);
    EXPECT_EQ(readHost("AREA/FILES.BBS"), original);
    EXPECT_EQ(readHost("AREA/FILES.BAK"), "older backup");

    // Leaving the directory: the sysop keeps the changes, and the window stays.
    kit::headless::typeKeys({kit::keyEsc, kit::charKey('n')});
    core::changePath(p, 0, std::string("C:\\"));
    EXPECT_EQ(left().path, "AREA");
    EXPECT_EQ(fields(0, 0).description, "edited");
    EXPECT_TRUE(sawStatusStarting("FILES.BBS not written...drop the changes (y/N) ? "));

    // Once the file can be written again, leaving writes it.
    chmod((tree.drive('C') + "/AREA/FILES.BBS").c_str(), 0644);
    core::changePath(p, 0, std::string("C:\\"));
    EXPECT_EQ(left().path, "");
    EXPECT_EQ(readHost("AREA/FILES.BBS"), crlf({"A.ZIP edited", "B.ZIP second"}));
    EXPECT_EQ(readHost("AREA/FILES.BAK"), original);
}

TEST_F(FilesBbsTest, DroppingTheChangesOfAnUnwritableListLetsTheWindowGo) {
    std::string original = crlf({"A.ZIP first"});
    putHost("AREA/FILES.BBS", original);
    openArea();
    chmod((tree.drive('C') + "/AREA/FILES.BBS").c_str(), 0444);
    left().descriptionsChanged = true;
    kit::headless::typeKeys({kit::keyEsc, kit::charKey('y')});
    core::changePath(p, 0, std::string("C:\\"));
    EXPECT_EQ(left().path, "");
    EXPECT_FALSE(left().descriptionsChanged);
    EXPECT_EQ(readHost("AREA/FILES.BBS"), original);
}

// A list past the far-memory budget shows the entries that fit, is never edited and never
// written back: written, the rest of it would be gone.
TEST_F(FilesBbsTest, AListPastTheMemoryBudgetShowsWhatFitsAndIsNeverWritten) {
    std::vector<std::string> lines;
    for (int i = 0; i < 1200; ++i) lines.push_back(kit::formatText("F%04d.ZIP file %d", i, i));
    std::string original = crlf(lines);
    putHost("AREA/FILES.BBS", original);
    // Room for 1000 entries once the window's own are released.
    dos::setFarBudget(uint64_t{1} << 40);
    uint64_t used = (uint64_t{1} << 40) - dos::farMemoryFree();
    dos::setFarBudget(used + (1000 - left().entries.size()) * sizeof(core::FileEntry));
    openArea();
    dos::setFarBudget(256u << 20);
    EXPECT_TRUE(exitCodes.empty()) << "the program goes on";
    // The way into sysop mode takes a little of the room too.
    const int last = left().lastIndex;
    ASSERT_GT(last, 950);
    ASSERT_LE(last, 999);
    EXPECT_EQ(name(0, last), kit::formatText("F%04d.ZIP", last));
    EXPECT_EQ(messages().back(),
              kit::formatText("FILES.BBS too large for memory...the first %d shown...press any key",
                              last + 1));

    p.activeWindow = 0;
    std::string before = fields(0, 0).description;
    core::runKey(p, kit::altKey('e'));
    EXPECT_EQ(messages().back(),
              "FILES.BBS too large for memory...list not changed...press any key");
    EXPECT_EQ(fields(0, 0).description, before);
    core::runKey(p, kit::altKey('r'));
    EXPECT_EQ(left().lastIndex, last) << "nothing removed";

    left().descriptionsChanged = true;  // as a delete of a file leaves it
    core::changePath(p, 0, std::string("C:\\"));
    EXPECT_EQ(readHost("AREA/FILES.BBS"), original);
    EXPECT_FALSE(hostExists("AREA/FILES.BAK"));
}

// R on a changed list asks first: Y reads the list again and drops the changes, any other key
// keeps them (and the window as it is). R writes nothing either way.
TEST_F(FilesBbsTest, ReadingAgainAsksBeforeItDropsUnwrittenChanges) {
    struct Case {
        int key;
        bool dropped;
    };
    putHost("AREA/FILES.BBS", crlf({"A.ZIP first"}));
    openArea();
    for (const Case& c : {Case{kit::charKey('y'), true}, Case{kit::charKey('Y'), true},
                          Case{kit::charKey('n'), false}, Case{kit::keyEsc, false},
                          Case{kit::keyEnter, false}, Case{kit::charKey('r'), false}}) {
        SCOPED_TRACE(c.key);
        fields(0, 0).description = "edited";
        left().descriptionsChanged = true;
        statusSeen.clear();
        kit::headless::typeKeys({c.key});
        core::runKey(p, kit::charKey('r'));
        EXPECT_TRUE(sawStatusStarting("FILES.BBS not written...drop the changes (y/N) ? "));
        EXPECT_EQ(fields(0, 0).description, c.dropped ? "first" : "edited");
        EXPECT_EQ(left().descriptionsChanged, !c.dropped);
        EXPECT_FALSE(hostExists("AREA/FILES.BAK")) << "R writes nothing";
        EXPECT_EQ(readHost("AREA/FILES.BBS"), crlf({"A.ZIP first"}));
        left().descriptionsChanged = false;
        core::runKey(p, kit::charKey('r'));
    }
    // An unchanged list is read again without a question.
    putHost("AREA/FILES.BBS", crlf({"A.ZIP again"}));
    statusSeen.clear();
    core::runKey(p, kit::charKey('r'));
    EXPECT_FALSE(sawStatusStarting("FILES.BBS not written"));
    EXPECT_EQ(fields(0, 0).description, "again");
}

TEST_F(FilesBbsTest, LeavingTheDirectoryWritesTheChangedListOnly) {
    putHost("AREA/FILES.BBS", crlf({"A.ZIP first"}));
    tree.dir('C', "AREA/SUB");
    putHost("AREA/SUB/FILES.BBS", crlf({"S.ZIP sub"}));
    openArea();
    core::changePath(p, 0, std::string("C:\\AREA\\SUB"));
    EXPECT_FALSE(hostExists("AREA/FILES.BAK")) << "an unchanged list is not written";
    EXPECT_EQ(shown(), std::vector<std::string>{"S.ZIP|sub"});
    p.activeWindow = 0;
    core::runKey(p, kit::altKey('r'));
    EXPECT_EQ(listRow(0, 0), "No files...");
    EXPECT_EQ(left().lastIndex, -1);
    core::changePath(p, 0, std::string("C:\\AREA"));
    EXPECT_EQ(readHost("AREA/SUB/FILES.BBS"), "");
    EXPECT_EQ(readHost("AREA/SUB/FILES.BAK"), crlf({"S.ZIP sub"}));
}

TEST_F(FilesBbsTest, QuittingWritesTheChangedLists) {
    putHost("AREA/FILES.BBS", crlf({"A.ZIP first"}));
    openArea();
    fields(0, 0).description = "edited";
    left().descriptionsChanged = true;
    kit::headless::typeKeys({kit::charKey('y')});
    core::quitProgram(p);
    EXPECT_EQ(exitCodes, std::vector<int>{0});
    EXPECT_EQ(readHost("AREA/FILES.BBS"), crlf({"A.ZIP edited"}));
}

TEST_F(FilesBbsTest, ALostTerminalWritesEachChangedListInItsOwnDirectory) {
    tree.dir('C', "OTHER");
    putHost("AREA/FILES.BBS", crlf({"A.ZIP first"}));
    putHost("OTHER/FILES.BBS", crlf({"O.ZIP other"}));
    openArea();
    int o = core::switchWindow(p, 0);
    core::changePath(p, o, std::string("C:\\OTHER"));
    fields(0, 0).description = "left edited";
    fields(1, 0).description = "right edited";
    left().descriptionsChanged = core::window(p, 1).descriptionsChanged = true;
    int bells = kit::headless::bellCount();
    // Also written while a child runs, after which the program goes on where it was (in a
    // private directory, say).
    ASSERT_TRUE(dos::changeDirectory("C:\\"));
    sysop::writeListsOnLoss(p);
    EXPECT_EQ(readHost("AREA/FILES.BBS"), crlf({"A.ZIP left edited"}));
    EXPECT_EQ(readHost("OTHER/FILES.BBS"), crlf({"O.ZIP right edited"}));
    EXPECT_EQ(kit::headless::bellCount(), bells) << "nothing shown, nothing asked";
    EXPECT_EQ(dos::currentDirectoryText(), "C:\\");
}

TEST_F(FilesBbsTest, QuittingStopsWhenAListCannotBeWrittenAndIsKept) {
    putHost("AREA/FILES.BBS", crlf({"A.ZIP first"}));
    openArea();
    chmod((tree.drive('C') + "/AREA/FILES.BBS").c_str(), 0444);
    left().descriptionsChanged = true;
    // The y confirms the quit, Esc answers the failed write, and n declines to drop the changes,
    // which calls off the quit before an exit code is recorded.
    kit::headless::typeKeys({kit::charKey('y'), kit::keyEsc, kit::charKey('n')});
    core::quitProgram(p);
    EXPECT_TRUE(exitCodes.empty());
    EXPECT_TRUE(left().descriptionsChanged);
}

// The description box shows a DOS code-page list in CP437 glyphs, a UTF-8 list as UTF-8.
TEST_F(FilesBbsTest, DescriptionsShowInTheEncodingOfTheirList) {
    struct Case {
        const char* what;
        std::string description;
        std::string shownText;
    };
    const Case cases[] = {
        // CP866 "Привет": E0 A8 A2 would read as one UTF-8 character.
        {"CP866", "\x8F\xE0\xA8\xA2\xA5\xE2", "Åα¿óÑΓ"},
        {"CP437 box", "\xB0\xB1\xB2", "░▒▓"},
        {"UTF-8", "Привет", "Привет"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The bytes go into the file unchanged, so the reader has to judge the encoding from the
        // list itself.
        putHost("AREA/FILES.BBS", crlf({"A.ZIP " + c.description}));
        p = core::Program();
        SetUp();
        openArea();
        ASSERT_GT(p.descriptionBox, 0);
        EXPECT_EQ(text(19, 30, 20), "╡ File Description ╞");
        // text takes a width in columns but returns UTF-8, and the cut is in bytes: the Cyrillic
        // word fills 6 columns with 12 bytes, the three box characters take 9.
        EXPECT_EQ(text(20, 1, 6).substr(0, c.shownText.size()), c.shownText);
        EXPECT_EQ(attrs(20, 1, 1), "0E");
        EXPECT_EQ(listRow(0, 0).substr(0, 5), "A.ZIP");
        kit::closeAllWindows();
    }
}

TEST_F(FilesBbsTest, NamesShowInTheEncodingOfTheirList) {
    // A line that begins with a high byte is no entry; inside a name such bytes are kept.
    // 0xE0 0xA8 0xA2 would read as one UTF-8 character, yet this is a CP866 list.
    putHost("AREA/FILES.BBS", crlf({"A\x92\x85\x91\x92.ZIP cp866", "B\xE0\xA8\xA2.TXT three bytes",
                                    "LONGER_THAN_TWELVE.ZIP long", "\x92\x85\x91\x92 a comment"}));
    openArea();
    // Three entries from four lines, as the last line begins with a high byte.
    ASSERT_EQ(left().lastIndex, 2);
    // The name column is 12 wide. The first name has 9 characters and gets 3 spaces; a name that
    // is too long shows 11 characters and a '~', while its entry keeps the full name.
    EXPECT_EQ(text(3, 1, 12), "AÆàæÆ.ZIP   ");
    EXPECT_EQ(text(4, 1, 12), "Bα¿ó.TXT    ");
    EXPECT_EQ(text(5, 1, 12), "LONGER_THAN~");
}

TEST_F(FilesBbsTest, TheDescriptionBoxFollowsTheActiveWindow) {
    putHost("AREA/FILES.BBS", crlf({"A.ZIP first", "B.ZIP second"}));
    openArea();  // window 1 stays the plain root directory read before sysop mode
    ASSERT_FALSE(core::window(p, 1).descriptionsShown);
    EXPECT_EQ(text(20, 1, 5), "first");
    p.activeWindow = 0;
    core::runKey(p, kit::keyDown);
    EXPECT_EQ(text(20, 1, 6), "second");
    core::runKey(p, kit::keyTab);
    EXPECT_EQ(p.activeWindow, 1);
    EXPECT_EQ(text(19, 30, 20).find("File Description"), std::string::npos) << "hidden";
    // Window 0 kept its cursor on B.ZIP while the other was active, so the box comes back with the
    // second description and not the first.
    core::runKey(p, kit::keyTab);
    EXPECT_EQ(text(19, 30, 20), "╡ File Description ╞");
    EXPECT_EQ(text(20, 1, 6), "second");
}

TEST_F(FilesBbsTest, ThePlainDirectoryClosesTheDescriptionBox) {
    putHost("AREA/FILES.BBS", crlf({"A.ZIP first"}));
    openArea();
    ASSERT_GT(p.descriptionBox, 0);
    p.sysopMode = false;
    core::changePath(p, 0, std::string("C:\\"));
    EXPECT_EQ(p.descriptionBox, -1);
    EXPECT_FALSE(left().descriptionsShown);
}

// Every real list of the fixtures: read and written with no change it comes back line for
// line; after one description edit it differs in that line only, and FILES.BAK is the old list.
// Where each real list begins its descriptions (its counters, sizes and dates included): an
// edited line takes that column; the other lists put one blank after each name.
const std::map<std::string, size_t> realListColumns = {
    {"files_bbs-expanding_your_bbs-david_wolfe-1995.bbs", 16},
    {"files_bbs-night_owl_7-1992.bbs", 14},
    {"files_bbs-unknown1.bbs", 14},
    {"ogamespec-SuperHackerDocs-FILES.BBS", 13},
    {"files_bbs-aminet_cd_10-1996.bbs", 20},
    {"kurt-elliott-BFDS-FILES.BBS", 14},
    {"files_bbs-cpm_cdrom-walnut_creek-1994.bbs", 13},
    {"files_bbs-aminet_amiga_cdrom-walnut_creek.bbs", 13},
    {"files_bbs-project_gutenberg_cdrom-walnut_creek-1994.bbs", 13},
    {"files_bbs-gus_archive-toastednet_org.bbs", 13},
};

TEST_F(FilesBbsTest, RealListsComeBackAsTheyWere) {
    namespace fs = std::filesystem;
    fs::path folder = fs::path(ZORBEL_SHARED_FIXTURES) / "files_bbs";
    if (!fs::exists(folder)) GTEST_SKIP() << "no shared fixtures";
    int lists = 0;
    for (const auto& item : fs::directory_iterator(folder)) {
        if (item.path().extension() == ".md") continue;
        SCOPED_TRACE(item.path().filename().string());
        ++lists;
        std::ifstream in(item.path(), std::ios::binary);
        std::string original((std::istreambuf_iterator<char>(in)), {});
        std::vector<std::string> lines =
            dos::splitTextLines(original.substr(0, original.find('\x1a')));
        putHost("AREA/FILES.BBS", original);
        std::filesystem::remove(tree.drive('C') + "/AREA/FILES.BAK");
        p = core::Program();
        SetUp();
        openArea();
        ASSERT_TRUE(left().descriptionsShown);
        if (core::window(p, 0).list.tooLong) {
            // More entries than a window holds: shown in part, never written.
            writeLeft();
            EXPECT_EQ(readHost("AREA/FILES.BBS"), original);
            kit::closeAllWindows();
            continue;
        }
        writeLeft();
        EXPECT_EQ(readHost("AREA/FILES.BBS"), crlf(lines));

        int middle = left().lastIndex / 2;
        std::string middleName = name(0, middle);
        std::string written = readHost("AREA/FILES.BBS");
        p = core::Program();
        SetUp();
        openArea();
        fields(0, middle).description = "One edited description";
        writeLeft();
        EXPECT_EQ(readHost("AREA/FILES.BAK"), written);
        std::vector<std::string> now = dos::splitTextLines(readHost("AREA/FILES.BBS"));
        ASSERT_EQ(now.size(), lines.size());
        auto column = realListColumns.find(item.path().filename().string());
        std::string blanks = " ";
        if (column != realListColumns.end() && column->second > middleName.size() + 1)
            blanks = std::string(column->second - middleName.size(), ' ');
        int differing = 0;
        for (size_t i = 0; i < lines.size(); ++i) {
            if (now[i] == lines[i]) continue;
            ++differing;
            EXPECT_EQ(now[i], middleName + blanks + "One edited description");
        }
        EXPECT_EQ(differing, 1);
        kit::closeAllWindows();
    }
    EXPECT_GT(lists, 0);
}

}  // namespace

namespace {

// The view area lies over the box's rows: once it is emptied (Esc, an archive with nothing
// to choose, a file that is no archive) the box shows again, frame and description.
TEST_F(FilesBbsTest, TheDescriptionBoxComesBackWhenTheViewAreaIsEmptied) {
    std::vector<fixtures::ZipMember> one = {{0, "MEMBER.TXT", 0x2A6F, 0x6000, 0x1234, 5, 10, ""}};
    const fixtures::Bytes zip = fixtures::zipArchive(one);
    const fixtures::Bytes empty = fixtures::zipArchive({});
    putHost("AREA/A.ZIP", std::string(zip.begin(), zip.end()));
    putHost("AREA/E.ZIP", std::string(empty.begin(), empty.end()));
    putHost("AREA/T.TXT", "plain text, no archive");
    putHost("AREA/FILES.BBS", crlf({"A.ZIP with a member", "E.ZIP empty", "T.TXT no archive"}));
    struct Case {
        const char* what;
        int entry;
        std::vector<int> keys;
    };
    const Case cases[] = {
        {"Esc in the selection", 0, {kit::keyEsc}},
        {"an archive without members", 1, {kit::keySpace}},
        {"a file that is no archive", 2, {kit::keySpace}},
    };
    openArea();
    ASSERT_EQ(left().lastIndex, 2);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        core::FileWindow& fw = left();
        core::redrawList(p, 0, 0, c.entry, fw.lastIndex);
        ASSERT_EQ(fw.cursor, c.entry);
        const std::string description = fields(0, c.entry).description;
        kit::headless::typeKeys(c.keys);
        EXPECT_EQ(core::examineArchive(p, 0), -1);
        EXPECT_EQ(kit::headless::keysLeft(), 0);
        EXPECT_EQ(text(19, 30, 20), "╡ File Description ╞");
        EXPECT_EQ(text(20, 1, static_cast<int>(description.size())), description);
        EXPECT_EQ(text(21, 0, 1), "╘");
    }
}

}  // namespace

namespace {

// A list is written only over the FILES.BBS it was read from: lines put there since (by the
// BBS itself, or by the other window on the same directory) are never written over.
TEST_F(FilesBbsTest, AListChangedOnDiskSinceItWasReadIsNotWrittenOver) {
    const std::string original = crlf({"A.ZIP first", "B.ZIP second"});
    struct Case {
        const char* what;
        bool otherWindow;  // the other change comes from window 1 on the same directory
        std::string onDisk;
    };
    const Case cases[] = {
        {"a line the BBS added", false, crlf({"A.ZIP first", "B.ZIP second", "C.ZIP upload"})},
        {"the other window's edit", true, crlf({"A.ZIP first", "B.ZIP edited on the right"})},
        {"one letter changed, the length kept", false, crlf({"A.ZIP first", "B.ZIP Second"})},
        {"two letters swapped, the bytes kept", false, crlf({"A.ZIP first", "B.ZIP secodn"})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        putHost("AREA/FILES.BBS", original);
        p = core::Program();
        SetUp();
        openArea();
        if (c.otherWindow) {
            p.activeWindow = core::switchWindow(p, 0);
            core::FileWindow& right = core::window(p, 1);
            core::changePath(p, 1, std::string("C:\\AREA"));
            ASSERT_TRUE(right.descriptionsShown);
            fields(1, 1).description = "edited on the right";
            right.descriptionsChanged = true;
            ASSERT_TRUE(sysop::writeChangedList(p, 1));
            p.activeWindow = core::switchWindow(p, 1);
        } else {
            putHost("AREA/FILES.BBS", c.onDisk);
        }
        ASSERT_EQ(readHost("AREA/FILES.BBS"), c.onDisk);
        fields(0, 0).description = "edited on the left";
        left().descriptionsChanged = true;

        kit::headless::typeKeys({kit::keySpace, kit::charKey('n')});
        EXPECT_FALSE(sysop::writeChangedList(p, 0));
        EXPECT_EQ(messages().back(), "FILES.BBS was changed since it was read...press any key");
        EXPECT_EQ(readHost("AREA/FILES.BBS"), c.onDisk);
        EXPECT_TRUE(left().descriptionsChanged);
        EXPECT_EQ(fields(0, 0).description, "edited on the left");

        // Read again, the list takes the new lines, and an edit is written over them.
        core::readAndDrawWindow(p, 0);
        fields(0, 0).description = "edited on the left";
        left().descriptionsChanged = true;
        EXPECT_TRUE(sysop::writeChangedList(p, 0));
        std::string expected = c.onDisk;
        expected.replace(0, std::string("A.ZIP first").size(), "A.ZIP edited on the left");
        EXPECT_EQ(readHost("AREA/FILES.BBS"), expected);
        EXPECT_EQ(kit::headless::keysLeft(), 0);
        kit::closeAllWindows();
    }
}

// What follows the end-of-file mark is not part of the list: a change there alone is no change
// by someone else, and a list written twice is compared with what it wrote the first time.
TEST_F(FilesBbsTest, OnlyTheListsOwnTextCountsAsAChangeOnDisk) {
    putHost("AREA/FILES.BBS", crlf({"A.ZIP first", "B.ZIP second"}) + "\x1a" + "old junk");
    openArea();
    putHost("AREA/FILES.BBS", crlf({"A.ZIP first", "B.ZIP second"}) + "\x1a" + "new junk!");
    fields(0, 0).description = "edited";
    left().descriptionsChanged = true;
    ASSERT_TRUE(sysop::writeChangedList(p, 0));
    EXPECT_EQ(readHost("AREA/FILES.BBS"), crlf({"A.ZIP edited", "B.ZIP second"}));
    fields(0, 1).description = "again";
    left().descriptionsChanged = true;
    ASSERT_TRUE(sysop::writeChangedList(p, 0));
    EXPECT_EQ(readHost("AREA/FILES.BBS"), crlf({"A.ZIP edited", "B.ZIP again"}));
    EXPECT_EQ(kit::headless::keysLeft(), 0);
}

}  // namespace
