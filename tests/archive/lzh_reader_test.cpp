// LZH member headers of every level, the checksum and the self-extracting programs.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "archive/lzh_header.h"
#include "platform/dos/dos.h"
#include "tests/archive/archive_test_support.h"

namespace {

using namespace archive;
using archive_test::Row;
using fixtures::Bytes;
using fixtures::lzhArchive;
using fixtures::LzhMember;

using LzhReader = archive_test::ArchiveTest;

// MS-DOS date packing: years since 1980 in the high bits, the month from bit 5, the day in the low
// five. So 19, 12 and 31 make 1999-12-31, which the listing shows as 12-31-99.
constexpr uint16_t date1999 = (19 << 9) | (12 << 5) | 31;
constexpr uint16_t date2001 = (21 << 9) | (1 << 5) | 2;
// Seconds are stored in units of two, so the 15 here is shown as 30 and the whole as 13:14:30.
constexpr uint16_t time = (13 << 11) | (14 << 5) | 15;

// The last two numbers are the compressed and then the original size: 40 and 160, the reverse of
// the order in which the rows are checked below.
const LzhMember level0{0, "-lh5-", "OLD.TXT", "", date1999, time, 0, 0x1111, 40, 160, false};
const LzhMember level1{1, "-lh1-", "NEWER.TXT", "", date2001, time, 0, 0x2222, 30, 30, false};

TEST_F(LzhReader, LevelsZeroAndOne) {
    put("a.lzh", lzhArchive({level0, level1}));
    ASSERT_EQ(archive_test::readFile(readLzhDirectory, listing, "a.lzh", 0), 0);
    // The local variable hides the fixture's method of the same name, so the call needs this->.
    std::vector<Row> rows = this->rows();
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(listing.memberNames, (std::vector<std::string>{"OLD.TXT", "NEWER.TXT"}));
    EXPECT_EQ(rows[0].method, "  -lh5-   ");  // LHA's later methods by their ids
    EXPECT_EQ(rows[1].method, "  Frozen  ");  // LHarc's own
    EXPECT_EQ(rows[0].date, "12-31-99");
    EXPECT_EQ(rows[1].date, "01-02-01");
    EXPECT_EQ(rows[0].time, "13:14:30");
    EXPECT_EQ(rows[0].size, 160);
    EXPECT_EQ(rows[0].compressedSize, 40);
    // The CRC column shows the data's CRC-16, never the header checksum byte.
    EXPECT_EQ(rows[0].crc, "1111");
    EXPECT_EQ(rows[1].crc, "2222");
    EXPECT_EQ(listing.headerLines[0], "  Archive file type: LZH   Filename: a.lzh\r\n");
}

TEST_F(LzhReader, LevelsTwoAndThreeTakeNamesFromExtendedHeaders) {
    // Levels 2 and 3 hold seconds since 1970, which become a date only through a time zone.
    // 1234567890 is 23:31:30 UTC on 02-13-09; a zone one hour to the east would already show
    // 02-14-09.
    setenv("TZ", "UTC", 1);
    // 0xFF separates directories inside the header and comes out as a slash. The hex escape ends
    // at the l because that is no hex digit; a letter from a to f there would be swallowed by it.
    const LzhMember level2{2,          "-lh5-", "file.txt", "src\xFFlib", 0,    0,
                           1000000000, 0xBEEF,  7,          21,           false};
    const LzhMember level3{3, "-lh0-", "plain.txt", "", 0, 0, 1234567890, 0xCAFE, 5, 5, false};
    put("h.lzh", lzhArchive({level2, level3, level0}));
    ASSERT_EQ(archive_test::readFile(readLzhDirectory, listing, "h.lzh", 0), 0);
    std::vector<Row> rows = this->rows();
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(listing.memberNames,
              (std::vector<std::string>{"src/lib/file.txt", "plain.txt", "OLD.TXT"}));
    // The row carries only the last part of the name, while memberNames keeps the path.
    EXPECT_EQ(rows[0].shownName, "file.txt");
    EXPECT_EQ(rows[0].date, "09-09-01");  // 2001-09-09 01:46:40 UTC
    EXPECT_EQ(rows[0].time, "01:46:40");
    EXPECT_EQ(rows[0].crc, "BEEF");  // no header checksum at these levels: the member's CRC
    EXPECT_EQ(rows[1].date, "02-13-09");
    EXPECT_EQ(rows[1].size, 5);
}

TEST_F(LzhReader, WhereTheWalkEnds) {
    LzhMember bad = level1;
    bad.wrongChecksum = true;
    Bytes shortHeader = lzhArchive({level0, level1}, false);
    // Without the end byte the file ends with the second member's 30 data bytes. Dropping those
    // and 4 more cuts into the header itself, so only the first member can be listed.
    shortHeader.resize(shortHeader.size() - 30 - 4);
    Bytes nameBeyondHeader = lzhArchive({level0, level1});
    nameBeyondHeader[2 + 22 + 7 + 2 + 40 + 21] = 200;  // second header: name length 200
    struct Case {
        const char* what;
        Bytes file;
        size_t members;
    };
    // A header that can't be accepted ends the walk without an error: the members before it stay
    // listed and the result is still 0. The wrong checksum row has a good member after the bad
    // one, and its count of 1 shows that the reader doesn't look for a later header.
    const std::vector<Case> cases = {
        {"end byte", lzhArchive({level0, level1}), 2},
        {"end of file without end byte", lzhArchive({level0, level1}, false), 2},
        {"wrong checksum", lzhArchive({level0, bad, level1}), 1},
        {"header cut by the end of the file", shortHeader, 1},
        {"name longer than its header", nameBeyondHeader, 1},
        {"only the end byte", Bytes{0}, 0},
        {"empty file", Bytes{}, 0},
    };
    for (const Case& c : cases) {
        put("w.lzh", c.file);
        EXPECT_EQ(archive_test::readFile(readLzhDirectory, listing, "w.lzh", 0), 0) << c.what;
        EXPECT_EQ(listing.memberNames.size(), c.members) << c.what;
        EXPECT_FALSE(listing.headerLines[0].empty()) << c.what;
        // The listing is shared by the passes, so it is emptied for the next count to start from
        // zero.
        emptyListing(listing);
    }
    // A file that can't be opened is the failure told apart by -1; an empty one gives 0 and a
    // heading.
    EXPECT_EQ(archive_test::readFile(readLzhDirectory, listing, "MISSING.LZH", 0), -1);
}

TEST_F(LzhReader, LevelOneExtendedHeadersGiveTheDirectory) {
    LzhMember withDirectory = level1;
    withDirectory.directory = "DOCS\xFFOLD\xFF";
    LzhMember cut = withDirectory;
    cut.compressedSize = 0;  // the extension would not fit the compressed size
    // The level 0 member behind it shows that the walk steps over both the extended header and the
    // data, and lands exactly on the next header.
    put("e.lzh", lzhArchive({withDirectory, level0}));
    ASSERT_EQ(archive_test::readFile(readLzhDirectory, listing, "e.lzh", 0), 0);
    EXPECT_EQ(listing.memberNames, (std::vector<std::string>{"DOCS/OLD/NEWER.TXT", "OLD.TXT"}));
    EXPECT_EQ(rows().at(0).compressedSize, 30);  // the data, not the extension
    emptyListing(listing);

    Bytes damaged = lzhArchive({withDirectory, level0});
    // Compressed size smaller than the extended header; the checksum kept right.
    damaged[1] = static_cast<uint8_t>(damaged[1] + 2 - damaged[7]);
    damaged[7] = 2;
    put("d.lzh", damaged);
    ASSERT_EQ(archive_test::readFile(readLzhDirectory, listing, "d.lzh", 0), 0);
    EXPECT_EQ(listing.lineCount(), 0);
}

TEST_F(LzhReader, LongNamesStayWhole) {
    LzhMember longName = level0;
    longName.name = std::string(200, 'L');
    // The second member proves that the long header is also stepped over by its true length.
    put("l.lzh", lzhArchive({longName, level1}));
    ASSERT_EQ(archive_test::readFile(readLzhDirectory, listing, "l.lzh", 0), 0);
    EXPECT_EQ(listing.memberNames, (std::vector<std::string>{std::string(200, 'L'), "NEWER.TXT"}));
}

TEST_F(LzhReader, SelfExtractingProgramsOfBothKinds) {
    const Bytes archive = lzhArchive({level0, level1});
    for (const Bytes& program :
         {fixtures::lzhSfxFirstKind(archive, 0x520), fixtures::lzhSfxSecondKind(archive, 0x520)}) {
        put("sfx.exe", program);
        // Here the type and the archive's start are found by listArchive itself, where the tests
        // above hand the reader offset 0.
        ASSERT_EQ(listArchive(listing, "sfx.exe"), ArchiveType::Lzh);
        EXPECT_EQ(listing.archiveOffset, 0x520);
        EXPECT_EQ(listing.memberNames, (std::vector<std::string>{"OLD.TXT", "NEWER.TXT"}));
    }
}

}  // namespace

namespace {

// LArc archives: LZH level-0 headers whose method carries "lz"; listed through the type's
// detection, their method names shown, as LHA's -lh5- members beside them are.
TEST_F(LzhReader, LArcMembersShowTheirMethodNames) {
    struct Case {
        std::string method, shown;
    };
    const std::vector<Case> cases = {
        {"-lzs-", "  -lzs-   "},
        {"-lz4-", "  -lz4-   "},
        {"-lz5-", "  -lz5-   "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.method);
        LzhMember larc = level0;
        larc.method = c.method;
        // An -lh5- member between two LArc ones shows that the method is taken from each header
        // and not carried over from the first.
        put("a.lzs", lzhArchive({larc, level0, larc}));
        ASSERT_EQ(listArchive(listing, "a.lzs"), ArchiveType::Lzh);
        std::vector<Row> rows = this->rows();
        ASSERT_EQ(rows.size(), 3u);
        EXPECT_EQ(rows[0].method, c.shown);
        EXPECT_EQ(rows[1].method, "  -lh5-   ");
        EXPECT_EQ(rows[2].method, c.shown);
        EXPECT_EQ(rows[0].size, 160);
        EXPECT_EQ(rows[0].compressedSize, 40);
        EXPECT_EQ(rows[0].date, "12-31-99");
        // The method column is twelve wide: the ten characters of the name field with a blank on
        // either side.
        EXPECT_EQ(listing.lines[0].substr(22, 12), " " + c.shown + " ");
    }
}

// The LArc archive of the shared fixtures, as lsar lists it.
TEST_F(LzhReader, RealLArcArchive) {
    const std::string file =
        std::string(ZORBEL_SHARED_FIXTURES) + "/archives/lzh/lhasa_larc333_lz5.lzs";
    if (!std::filesystem::exists(file)) GTEST_SKIP() << "no shared fixtures";
    std::string error;
    // The fixtures get a drive of their own, D:, because listArchive is given a DOS path below; C:
    // stays the test's directory.
    ASSERT_TRUE(dos::initDrivesFrom("C=" + directory_ + ";D=" + std::string(ZORBEL_SHARED_FIXTURES),
                                    directory_, error))
        << error;
    setenv("TZ", "UTC", 1);
    ASSERT_EQ(listArchive(listing, "D:\\archives\\lzh\\lhasa_larc333_lz5.lzs"), ArchiveType::Lzh);
    ASSERT_EQ(listing.lineCount(), 1);
    // 8480 of 18092 is 46.87 percent, and the column shows 46: the fraction is cut, not rounded.
    EXPECT_EQ(listing.lines[0],
              "GPL-2            18092   -lz5-        8480   46%  05-06-10 23:17:54 A33A");
}

}  // namespace
