// The archive contents window on the headless kit: C on archives made from fixtures, the
// selection keys, member tags and the room they take, Esc, and files that list nothing.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "archiving/archive_window.h"
#include "core/core.h"
#include "platform/dos/dos.h"
#include "platform/kit/headless.h"
#include "platform/kit/help.h"
#include "platform/kit/kit.h"
#include "tests/core/core_fixture.h"
#include "tests/fixtures/archive_fixtures.h"
#include "zorbel/commands.h"

namespace {

using coretest::CoreTest;
using kit::keyDel;
using kit::keyDown;
using kit::keyEnd;
using kit::keyEnter;
using kit::keyEsc;
using kit::keyHome;
using kit::keyIns;
using kit::keyPgDn;
using kit::keyPgUp;
using kit::keyUp;

// Screen row of the first of five list rows, 17 to 21. The header takes rows 14 to 16 above them,
// the tag count stands in row 22 and the status line in row 23.
constexpr int listTop = 17;

// What the window showed when it waited for its last key.
struct Seen {
    std::vector<std::string> rows;  // names on list rows 0..4, "" for a blank row
    // Stays -1 when no list row carries the attribute.
    int highlighted = -1;           // the row in attribute 112
    std::string status;
    std::string memberStatus;  // row 22, the tagged count and the command room
    int category = 0;
};

class ArchiveWindow : public CoreTest {
  protected:
    void SetUp() override {
        CoreTest::SetUp();
        startOnDriveC();
        kit::startHelp("C:\\ZORBEL.HLP", kit::keyF1, kit::HelpAttributes{});
        kit::setHelpCategory(1);
    }
    std::string trimmed(int r, int col, int count) const {
        std::string line = text(r, col, count);
        while (!line.empty() && line.back() == ' ') line.pop_back();
        return line;
    }
    // Writes an archive onto drive C (the path below its root), reads window 0 again and puts
    // its cursor there.
    void archiveFile(const std::string& name, const fixtures::Bytes& bytes) {
        std::ofstream out(tree.drive('C') + "/" + name, std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()),
                  static_cast<std::streamsize>(bytes.size()));
        out.close();
        core::readAndDrawWindow(p, 0);
        core::FileWindow& fw = core::window(p, 0);
        const std::string entry = name.substr(name.rfind('/') + 1);  // "DATA/T.ZIP": T.ZIP
        for (int i = 0; i <= fw.lastIndex; ++i)
            if (core::entryName(fw, i) == entry) fw.cursor = i;
        ASSERT_EQ(core::entryName(fw, fw.cursor), entry);
    }
    static fixtures::Bytes zipOf(const std::vector<std::string>& names) {
        std::vector<fixtures::ZipMember> members;
        for (const std::string& name : names)
            members.push_back({0, name, 0x2A6F, 0x6000, 0x1234, 5, 10, ""});
        return fixtures::zipArchive(members);
    }
    static std::vector<std::string> numbered(int count) {
        std::vector<std::string> names;
        for (int i = 0; i < count; ++i) names.push_back("M" + std::to_string(i) + ".TXT");
        return names;
    }
    // Presses C with the keys typed; `seen` is the screen at the last key wait.
    void examine(std::vector<int> keys) {
        kit::headless::onKeyWait([this] { seen = look(); });
        kit::headless::typeKeys(keys);
        core::runKey(p, kit::charKey('C'));
    }
    Seen look() const {
        Seen s;
        for (int r = 0; r < 5; ++r) {
            std::string name = text(listTop + r, 3, 12);
            while (!name.empty() && name.back() == ' ') name.pop_back();
            s.rows.push_back(name);
            if (kit::cellAt(listTop + r, 2).attr == 112) s.highlighted = r;
        }
        s.status = text(23, 10, 60);
        while (!s.status.empty() && s.status.back() == ' ') s.status.pop_back();
        s.memberStatus = text(22, 20, 40);
        s.category = kit::helpCategory();
        return s;
    }
    bool viewAreaBlank() const {
        for (int r = 14; r <= 21; ++r)
            if (text(r, 1, 78) != std::string(78, ' ')) return false;
        return true;
    }
    Seen seen;
};

// chosen is the index in the archive, highlighted the row on the screen. They differ by the number
// of members scrolled off the top: with from1 on show, row 4 is member 5.
struct KeyCase {
    const char* what;
    int members;
    std::vector<int> keys;  // before the Enter that ends the selection
    std::vector<std::string> rows;
    int highlighted;
    int chosen;
};

TEST_F(ArchiveWindow, SelectionKeysOnThreeFiveAndSevenMembers) {
    const std::vector<std::string> first3 = {"M0.TXT", "M1.TXT", "M2.TXT", "", ""};
    const std::vector<std::string> first5 = {"M0.TXT", "M1.TXT", "M2.TXT", "M3.TXT", "M4.TXT"};
    const std::vector<std::string> from1 = {"M1.TXT", "M2.TXT", "M3.TXT", "M4.TXT", "M5.TXT"};
    const std::vector<std::string> from2 = {"M2.TXT", "M3.TXT", "M4.TXT", "M5.TXT", "M6.TXT"};
    const std::vector<std::string> from3 = {"M3.TXT", "M4.TXT", "M5.TXT", "M6.TXT", ""};
    const std::vector<KeyCase> cases = {
        {"opens on the first member", 3, {}, first3, 0, 0},
        {"End highlights the third member", 3, {keyEnd}, first3, 2, 2},
        {"Down from the last wraps to row 0", 3, {keyEnd, keyDown}, first3, 0, 0},
        {"PgDn with all shown does nothing", 3, {keyPgDn}, first3, 0, 0},
        {"PgDn on exactly five does nothing", 5, {keyPgDn}, first5, 0, 0},
        {"Down at the bottom of five does nothing", 5, {keyEnd, keyDown}, first5, 4, 4},
        {"PgDn on seven shows 3 to 6 and a blank row", 7, {keyPgDn}, from3, 0, 3},
        {"Down onto the blank row wraps",
         7,
         {keyPgDn, keyDown, keyDown, keyDown, keyDown},
         from3,
         0,
         3},
        {"Down past the page scrolls",
         7,
         {keyDown, keyDown, keyDown, keyDown, keyDown},
         from1,
         4,
         5},
        {"Up past the top scrolls back",
         7,
         {keyDown, keyDown, keyDown, keyDown, keyDown, keyUp, keyUp, keyUp, keyUp, keyUp},
         first5,
         0,
         0},
        {"Up on the first member does nothing", 7, {keyUp}, first5, 0, 0},
        {"End on seven", 7, {keyEnd}, from2, 4, 6},
        {"PgUp from the end", 7, {keyEnd, keyPgUp}, first5, 0, 0},
        {"PgUp on the first page does nothing", 7, {keyDown, keyPgUp}, first5, 1, 1},
        {"Home after PgDn", 7, {keyPgDn, keyHome}, first5, 0, 0},
        {"Up on the page after PgDn scrolls", 7, {keyPgDn, keyUp}, from2, 0, 2},
        {"other keys are ignored", 3, {kit::charKey('x'), kit::keyF2, keyDown}, first3, 1, 1},
    };
    for (const KeyCase& c : cases) {
        SCOPED_TRACE(c.what);
        archiveFile("T.ZIP", zipOf(numbered(c.members)));
        std::vector<int> keys = c.keys;
        keys.push_back(keyEnter);
        examine(keys);
        EXPECT_EQ(seen.rows, c.rows);
        EXPECT_EQ(seen.highlighted, c.highlighted);
        EXPECT_EQ(seen.status, "<Enter> selects file, <Esc> exits without selection");
        EXPECT_EQ(seen.category, 303);
        EXPECT_EQ(core::window(p, 0).archiveMember, c.chosen);
        EXPECT_EQ(core::window(p, 0).listedArchiveType, archive::ArchiveType::Zip);
        EXPECT_EQ(p.listing.lineCount(), c.members);  // Enter keeps the listing
        EXPECT_TRUE(kit::headless::keysLeft() == 0);
        core::clearViewArea(p);
    }
}

TEST_F(ArchiveWindow, InsAndDelTagMembersAndCountTheirRoom) {
    archiveFile("T.ZIP", zipOf({"A.TXT", "SUB/LONGER.NAME", "C"}));
    // Drive C at its root in both windows: 127 - 17 - 2 * (2 + 0 + 2) = 102 before any tag.
    struct Step {
        std::vector<int> keys;
        const char* tagged;
        const char* room;
        const char* tags;  // the tag column of rows 0..2
    };
    // Ins moves down after tagging, as in the file windows (past the last member it wraps).
    const std::vector<Step> steps = {
        {{}, "01", "096", "\u221a  "},               // A.TXT and its blank
        {{keyIns}, "02", "080", "\u221a\u221a "},    // SUB/LONGER.NAME: 16
        {{keyUp, keyIns}, "01", "096", "\u221a  "},  // untagged again
        {{keyIns}, "02", "094", "\u221a \u221a"},    // C: 2
        {{keyDel}, "00", "102", "   "},              // all untagged, from the top
    };
    std::vector<int> keys = {keyIns};
    std::vector<Seen> after;
    size_t step = 0;
    std::vector<std::string> tagColumns;
    kit::headless::onKeyWait([&] {
        Seen s = look();
        after.push_back(s);
        tagColumns.push_back(text(listTop, 2, 1) + text(listTop + 1, 2, 1) +
                             text(listTop + 2, 2, 1));
    });
    for (const Step& s : steps) {
        if (&s != &steps.front()) keys.insert(keys.end(), s.keys.begin(), s.keys.end());
    }
    keys.push_back(keyEnter);
    kit::headless::typeKeys(keys);
    core::runKey(p, kit::charKey('C'));
    // Waits: before Ins, after Ins, after Ins, after Up, after Ins, after Ins, after Del (and
    // its Home), which is the wait for Enter.
    const std::vector<size_t> waitAfter = {1, 2, 4, 5, 6};
    ASSERT_EQ(after.size(), 7u);
    for (const Step& s : steps) {
        SCOPED_TRACE(step);
        const Seen& seenNow = after[waitAfter[step]];
        EXPECT_EQ(seenNow.memberStatus.substr(0, 11), std::string("[Tagged:") + s.tagged + "]");
        EXPECT_NE(seenNow.memberStatus.find(std::string("[CmdSpace:") + s.room + "]"),
                  std::string::npos)
            << seenNow.memberStatus;
        EXPECT_EQ(tagColumns[waitAfter[step]], s.tags);
        ++step;
    }
    EXPECT_EQ(after[1].highlighted, 1);  // Ins moved the highlight down
    EXPECT_EQ(after[5].highlighted, 0);  // from the last member to the first
    EXPECT_EQ(after[6].highlighted, 0);  // Del ends at Home
    EXPECT_EQ(p.listing.taggedMemberCount, 0);
}

TEST_F(ArchiveWindow, TagsStayWithTheListingAfterEnter) {
    archiveFile("T.ZIP", zipOf(numbered(3)));
    examine({keyIns, keyDown, keyIns, keyEnd, keyEnter});  // Ins moves down by itself
    EXPECT_EQ(core::window(p, 0).archiveMember, 2);
    EXPECT_EQ(p.listing.taggedMemberCount, 2);
    EXPECT_EQ(p.listing.memberTags,
              (std::vector<uint8_t>{archive::memberTagged, ' ', archive::memberTagged}));
    // Examined again: the tags are cleared as the selection opens.
    examine({keyEnter});
    EXPECT_EQ(p.listing.taggedMemberCount, 0);
    EXPECT_EQ(p.listing.memberTags, (std::vector<uint8_t>(3, ' ')));
}

TEST_F(ArchiveWindow, EscLeavesNoMemberAndAnEmptyViewArea) {
    archiveFile("T.ZIP", zipOf(numbered(7)));
    core::window(p, 0).archiveMember = 4;
    const uint64_t freeBefore = dos::farMemoryFree();
    uint64_t freeListed = 0;
    kit::headless::onKeyWait([&] { freeListed = dos::farMemoryFree(); });
    kit::headless::typeKeys({keyPgDn, keyIns, keyEsc});
    core::runKey(p, kit::charKey('C'));
    EXPECT_LT(freeListed, freeBefore);            // seven lines and names charged
    EXPECT_EQ(dos::farMemoryFree(), freeBefore);  // and all given back
    EXPECT_EQ(core::window(p, 0).archiveMember, -1);
    EXPECT_EQ(core::window(p, 0).listedArchiveType, archive::ArchiveType::Zip);
    EXPECT_EQ(p.listing.lineCount(), 0);
    EXPECT_EQ(p.listing.taggedMemberCount, 0);
    EXPECT_TRUE(viewAreaBlank());
    EXPECT_EQ(text(22, 20, 11), "[Tagged:00]");
    EXPECT_EQ(kit::helpCategory(), 1);  // the category pushed on opening is back
}

TEST_F(ArchiveWindow, HeaderAndLinesAreShownWithNamesAsGlyphs) {
    // Both names hold an ESC sequence that would clear a terminal if written raw. The EVIL name
    // has exactly 12 characters and fits its column; the long one has 21 and is cut to 11 and a
    // tilde.
    archiveFile("T\x1B[2J.ZIP", zipOf({"EVIL\x1B[2J.TXT", "A-VERY-LONG-NAME.TEXT"}));
    examine({keyEnter});
    // ESC shows as its CP437 glyph; the long name keeps one row, cut visibly.
    EXPECT_EQ(trimmed(14, 1, 78), "  Archive file type: ZIP   Filename: T\u2190[2J.ZIP");
    EXPECT_EQ(trimmed(15, 1, 78),
              "  Filename        N-Size   Method     C-Size  Ratio   Date     Time   CRC");
    // The 73 columns begin with the tag column, blank here. Sizes, date, time and CRC are those
    // that zipOf gives each member.
    EXPECT_EQ(text(listTop, 2, 73),
              " EVIL\u2190[2J.TXT        10   Stored          5   50%  03-15-01 12:00:00 1234");
    // Two blanks after the 12 name columns show that the cut name does not run into the size
    // column.
    EXPECT_EQ(text(listTop + 1, 3, 14), "A-VERY-LONG~  ");
    EXPECT_EQ(text(listTop + 1, 17, 8), "      10");
    // attrs gives two hex digits per cell: 70 is the highlight, 112 in decimal, and 0E is a row
    // without it.
    EXPECT_EQ(attrs(listTop, 2, 3), "707070");
    EXPECT_EQ(attrs(listTop + 1, 2, 3), "0E0E0E");
}

TEST_F(ArchiveWindow, ALongFileNameKeepsTheHeaderOnItsThreeRows) {
    // The name has 64 characters. After the 37 columns of text come 39 of them and the tilde,
    // which makes 77 of 78. A header line that ran on would push the two rows checked below out of
    // place.
    const std::string name = std::string(60, 'N') + ".ZIP";
    archiveFile(name, zipOf(numbered(1)));
    examine({keyEnter});
    // 37 columns of text before the name, 78 in the area, the last one left free.
    EXPECT_EQ(trimmed(14, 1, 78),
              "  Archive file type: ZIP   Filename: " + std::string(39, 'N') + "~");
    EXPECT_EQ(trimmed(15, 1, 78),
              "  Filename        N-Size   Method     C-Size  Ratio   Date     Time   CRC");
    EXPECT_EQ(trimmed(16, 1, 78),
              "  --------        ------   ------     ------  -----   ----     ----   ---");
}

TEST_F(ArchiveWindow, FilesThatListNothing) {
    struct Case {
        const char* what;
        const char* name;
        std::string bytes;
        std::string firstRow, secondRow;
        archive::ArchiveType type;
    };
    const std::vector<Case> cases = {
        {"not an archive", "NOTE.TXT", "hello, world",
         " Error in examining archive file or selected file is not a supported", " archive file.",
         archive::ArchiveType::none},
        {"a text that starts with P lists as an empty ZIP", "PLAIN.TXT", "Plain text",
         " The archive holds no members.", "", archive::ArchiveType::Zip},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        archiveFile(c.name, fixtures::bytesOf(c.bytes));
        std::string first, second, status;
        kit::headless::onKeyWait([&] {
            first = text(listTop, 1, 78);
            second = text(listTop + 1, 1, 78);
            status = text(23, 10, 28);
        });
        kit::headless::typeKeys({kit::charKey(' ')});
        core::window(p, 0).archiveMember = 3;
        core::runKey(p, kit::charKey('C'));
        EXPECT_EQ(first, c.firstRow + std::string(78 - c.firstRow.size(), ' '));
        EXPECT_EQ(second, c.secondRow + std::string(78 - c.secondRow.size(), ' '));
        EXPECT_EQ(status, "Press any key to continue...");
        EXPECT_EQ(core::window(p, 0).archiveMember, -1);
        EXPECT_EQ(core::window(p, 0).listedArchiveType, c.type);
        EXPECT_TRUE(viewAreaBlank());
        EXPECT_EQ(p.listing.lineCount(), 0);
    }
}

// A file operation or an archive command ends by emptying the listing; a member chosen in it
// before is no choice any more, and V looks into the archive again.
TEST_F(ArchiveWindow, VAfterTheListingWasEmptiedExaminesAgain) {
    archiveFile("T.ZIP", zipOf(numbered(3)));
    examine({keyDown, keyEnter});
    ASSERT_EQ(core::window(p, 0).archiveMember, 1);
    core::clearViewArea(p);
    std::vector<std::string> statuses;
    kit::headless::onKeyWait([&] { statuses.push_back(look().status); });
    kit::headless::typeKeys({keyEsc});
    core::runKey(p, kit::charKey('V'));
    // Exactly one wait, with the status line of the selection: V has opened the list and has not
    // gone on to view member 1.
    EXPECT_EQ(statuses,
              std::vector<std::string>{"<Enter> selects file, <Esc> exits without selection"});
    EXPECT_EQ(core::window(p, 0).archiveMember, -1);
    EXPECT_EQ(kit::headless::keysLeft(), 0);
}

TEST_F(ArchiveWindow, ViewingWithoutAnExaminedArchiveOrArchiver) {
    struct Case {
        const char* what;
        archive::ArchiveType type;
        int member;
        const char* message;
    };
    archiveFile("T.ZIP", zipOf(numbered(3)));
    examine({keyEnter});
    const std::vector<Case> cases = {
        {"no examination", archive::ArchiveType::none, 0,
         "Invalid or no arcfile selected...press any key"},
        {"a member past the listing", archive::ArchiveType::Zip, 3,
         "Invalid or no arcfile selected...press any key"},
        {"DWC has no extracting program", archive::ArchiveType::Dwc, 0,
         "Archive type not supported...press any key"},
        {"a program has none", archive::ArchiveType::Executable, 0,
         "Archive type not supported...press any key"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string status;
        kit::headless::onKeyWait([&] { status = text(23, 10, 60); });
        kit::headless::typeKeys({kit::charKey(' ')});
        core::window(p, 0).listedArchiveType = c.type;
        core::viewMember(p, 0, c.member);
        while (!status.empty() && status.back() == ' ') status.pop_back();
        EXPECT_EQ(status, c.message);
        EXPECT_FALSE(std::filesystem::exists(tree.drive('C') + "/$TMPDIR$"));
    }
}

// A work directory that is there already may hold someone's files: it is neither used nor
// removed, and the program goes back to the window's directory.
TEST_F(ArchiveWindow, AWorkDirectoryThatExistsIsLeftAlone) {
    tree.dir('C', "TMP/$TMPDIR$");
    tree.file('C', "TMP/$TMPDIR$/KEEP.TXT", 7);
    tree.dir('C', "DATA");
    ASSERT_TRUE(dos::changeDirectory("C:\\DATA"));
    // Names the directory just changed to, so the window and the drive layer agree before
    // archiveFile reads the window again.
    core::window(p, 0).path = "DATA";
    archiveFile("DATA/T.ZIP", zipOf(numbered(3)));
    struct Case {
        const char* tempPath;
        const char* kept;  // host path below drive C that must still be there
    };
    // Made after the window was read, so the window's entries do not include this directory.
    tree.dir('C', "DATA/$TMPDIR$");
    tree.file('C', "DATA/$TMPDIR$/MINE.TXT", 3);
    const std::vector<Case> cases = {
        {"C:\\TMP\\", "TMP/$TMPDIR$/KEEP.TXT"},
        {"", "DATA/$TMPDIR$/MINE.TXT"},  // an empty setting: below the window's directory
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tempPath);
        p.settings.tempPath = c.tempPath;
        // The listing has to be built anew in each pass, because viewMember leaves it empty, as
        // the check at the end shows, and member 0 would then lie past its end.
        examine({keyEnter});
        ASSERT_EQ(core::window(p, 0).archiveMember, 0);
        std::string status;
        kit::headless::onKeyWait([&] { status = trimmed(23, 10, 60); });
        kit::headless::typeKeys({kit::charKey(' ')});
        core::viewMember(p, 0, 0);
        EXPECT_EQ(status, "Error making temporary directory...press any key");
        // Looking for the file inside also catches a directory that was emptied and made again.
        EXPECT_TRUE(std::filesystem::exists(tree.drive('C') + "/" + c.kept));
        EXPECT_EQ(dos::currentDirectoryText(), "C:\\DATA");
        EXPECT_EQ(p.listing.lineCount(), 0);
        EXPECT_TRUE(viewAreaBlank());
    }
}

TEST(ExtractedName, TheLastPartOfTheStoredName) {
    // Slash, backslash and colon each end a part, so ../x, /etc/passwd and C:X keep only what
    // follows the last of them. A name that ends in a slash has no last part and gives the empty
    // text.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"README.TXT", "README.TXT"},
        {"SUB/PART.TXT", "PART.TXT"},
        {"../x", "x"},
        {"/etc/passwd", "passwd"},
        {"C:\\X", "X"},
        {"SUB\\X", "X"},
        {"C:X", "X"},
        {"DIR/", ""},
    };
    for (const auto& [stored, extracted] : cases)
        EXPECT_EQ(core::extractedName(stored), extracted) << stored;
}

}  // namespace
