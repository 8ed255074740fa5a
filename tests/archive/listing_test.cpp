// The report line, the header lines, the listing's bounds and the date and time texts.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "archive/archive.h"
#include "tests/archive/archive_test_support.h"

namespace {

using archive::addListingLine;
using archive::ArchiveListing;
using archive::MemberRecord;

// Every row of the report line table uses this time, so all its expected lines end alike.
const archive::MemberTime march1991{1991, 3, 15, 10, 20, 30};

// For tests about names and memory: with both sizes at 1, only the name changes what a member
// costs.
MemberRecord member(const std::string& name, int64_t size = 1, int64_t compressed = 1) {
    return {name, size, compressed, "  Stored  ", {1980, 1, 1, 0, 0, 0}, 0};
}

struct LineCase {
    const char* what;
    std::string storedName;
    int64_t size, compressed;
    std::string expected;
};

// A one-row line has 72 characters: 12 for the name, then size, method, packed size, ratio, date,
// time and CRC. A longer name gets a row of its own, and the columns follow beneath it behind a
// blank name field. Sizes are divided by 1024, dropping the remainder, until they fit eight
// characters with their letter: 3000000000 becomes 2929687K, while 5 TiB would be 5368709120K and
// so goes on to 5242880M.
TEST(ReportLine, ColumnsNamesAndRatio) {
    // The ratio comes from the sizes in bytes, not from the scaled texts: 99999999 of 100000000
    // gives 99%, although the columns read 97656K and 99999999. For the 40000000 byte member the
    // product is 30000000 * 100 = 3000000000, more than a signed 32-bit number holds.
    const std::vector<LineCase> cases = {
        {"short name, ratio is the packed share", "README.TXT", 400, 100,
         "README.TXT         400   Stored        100   25%  03-15-91 10:20:30 BEEF"},
        {"twelve characters keep one row", "ABCDEFGH.TXT", 7, 7,
         "ABCDEFGH.TXT         7   Stored          7  100%  03-15-91 10:20:30 BEEF"},
        {"thirteen characters take two rows", "ABCDEFGHI.TXT", 7, 7,
         "ABCDEFGHI.TXT\n                     7   Stored          7  100%  03-15-91 10:20:30 "
         "BEEF"},
        {"path part is not shown", "SUB/DIR/PART.TXT", 10, 3,
         "PART.TXT            10   Stored          3   30%  03-15-91 10:20:30 BEEF"},
        // The name shown is the one extraction lands the member under.
        {"a backslash separates too", "SUB\\PART.TXT", 10, 3,
         "PART.TXT            10   Stored          3   30%  03-15-91 10:20:30 BEEF"},
        {"parent parts are not shown", "..\\..\\..\\P.T", 10, 3,
         "P.T                 10   Stored          3   30%  03-15-91 10:20:30 BEEF"},
        {"a drive is not shown", "C:AUTOEXEC.BAT", 10, 3,
         "AUTOEXEC.BAT        10   Stored          3   30%  03-15-91 10:20:30 BEEF"},
        {"a drive and root are not shown", "C:\\X", 10, 3,
         "X                   10   Stored          3   30%  03-15-91 10:20:30 BEEF"},
        // A declared size can make any share; the column holds three digits.
        {"a ratio beyond three digits shows 999", "HUGE.TXT", 1, 42949672,
         "HUGE.TXT             1   Stored   42949672  999%  03-15-91 10:20:30 BEEF"},
        {"a ratio of exactly 999", "JUST.TXT", 100, 999,
         "JUST.TXT           100   Stored        999  999%  03-15-91 10:20:30 BEEF"},
        {"a ratio of 1000 shows 999", "OVER.TXT", 100, 1000,
         "OVER.TXT           100   Stored       1000  999%  03-15-91 10:20:30 BEEF"},
        {"nothing packed shows 0", "EMPTY", 0, 0,
         "EMPTY                0   Stored          0    0%  03-15-91 10:20:30 BEEF"},
        {"packed bytes of an empty member show 0", "ODD", 0, 12,
         "ODD                  0   Stored         12    0%  03-15-91 10:20:30 BEEF"},
        {"ratio cut toward zero", "THIRD", 3, 2,
         "THIRD                3   Stored          2   66%  03-15-91 10:20:30 BEEF"},
        {"large members need no 32-bit product", "BIG.DAT", 40000000, 30000000,
         "BIG.DAT       40000000   Stored   30000000   75%  03-15-91 10:20:30 BEEF"},
        // Sizes too wide for their eight columns are shown in K, M, G or T, as the file
        // windows show theirs: the line keeps its columns.
        {"sizes above 2 GiB stay positive", "HUGE.DAT", 3000000000, 3000000000,
         "HUGE.DAT      2929687K   Stored   2929687K  100%  03-15-91 10:20:30 BEEF"},
        {"eight digits fit", "FULL.DAT", 99999999, 12345678,
         "FULL.DAT      99999999   Stored   12345678   12%  03-15-91 10:20:30 BEEF"},
        {"nine digits are scaled", "WIDE.DAT", 100000000, 99999999,
         "WIDE.DAT        97656K   Stored   99999999   99%  03-15-91 10:20:30 BEEF"},
        {"a ZIP64 member of 5 TiB", "DISK.IMG", int64_t{5} << 40, int64_t{3} << 40,
         "DISK.IMG      5242880M   Stored   3145728M   60%  03-15-91 10:20:30 BEEF"},
        {"the widest ZIP64 size", "MAX.IMG", int64_t{1} << 62, int64_t{1} << 62,
         "MAX.IMG       4194304T   Stored   4194304T  100%  03-15-91 10:20:30 BEEF"},
        {"a path ending in a slash shows an empty name", "DIR/", 0, 0,
         "                     0   Stored          0    0%  03-15-91 10:20:30 BEEF"},
    };
    for (const LineCase& c : cases) {
        // A new listing for each row, so the member under test is at index 0 in all the lists.
        ArchiveListing listing;
        ASSERT_TRUE(addListingLine(
            listing, {c.storedName, c.size, c.compressed, "  Stored  ", march1991, 0xBEEF}));
        ASSERT_EQ(listing.lineCount(), 1) << c.what;
        EXPECT_EQ(listing.lines[0], c.expected) << c.what;
        // The line shows just the last part of the path, but the stored name is kept unchanged
        // beside it, in memberNames and in the member's record.
        EXPECT_EQ(listing.memberNames[0], c.storedName) << c.what;
        EXPECT_EQ(listing.memberTags.at(0), archive::memberUntagged) << c.what;
        EXPECT_EQ(listing.members.at(0).storedName, c.storedName) << c.what;
        EXPECT_EQ(listing.members.at(0).crc, 0xBEEF) << c.what;
    }
}

TEST(ReportLine, LongStoredNamesAreKeptWhole) {
    ArchiveListing listing;
    const std::string name = "a/very/deep/directory/tree/with/a-rather-long-file-name.extension";
    addListingLine(listing, member(name));
    EXPECT_EQ(listing.memberNames[0], name);
    // The last path part has 33 characters; with the line break that ends its row, that makes 34.
    EXPECT_EQ(listing.lines[0].substr(0, 34), "a-rather-long-file-name.extension\n");
}

// No count limits a listing; a refused reservation ends it, and no later member, however
// small, is taken after it, so the listing never has a gap.
TEST(Listing, HoldsEveryMemberUntilItsMemoryIsRefused) {
    ArchiveListing listing;
    // No hooks are set on this listing, so nothing can refuse the memory.
    for (int i = 0; i < 5000; ++i) {
        ASSERT_TRUE(addListingLine(listing, member("M" + std::to_string(i))));
    }
    EXPECT_FALSE(listing.moreMembers);
    EXPECT_EQ(listing.lineCount(), 5000);
    EXPECT_EQ(listing.memberNames.back(), "M4999");

    ArchiveListing small;
    uint64_t room = 0;
    // A budget: a request that fits is taken off room, and one that does not fit leaves room as it
    // was. room is captured by reference because the test changes it later on.
    small.hooks.reserveMemory = [&room](uint64_t bytes) {
        if (bytes > room) return false;
        room -= bytes;
        return true;
    };
    const std::string longName(100, 'L');
    // One long member costs 275 bytes: a line of 100 + 1 + 72, a name of 100 and a terminator for
    // each. Three of them need 825, which the loop below uses up exactly.
    room = 3 * (reportLine(member(longName)).size() + 1 + longName.size() + 1);
    for (int i = 0; i < 3; ++i) ASSERT_TRUE(addListingLine(small, member(longName)));
    room += 150;  // enough for a short member, not for a long one
    EXPECT_FALSE(addListingLine(small, member(longName)));
    EXPECT_TRUE(small.moreMembers);
    // SHORT would cost 72 + 1 + 5 + 1 = 79 bytes and 150 are left, so memory is not what refuses
    // it. The refusal before it set moreMembers, and that closes the listing.
    EXPECT_FALSE(addListingLine(small, member("SHORT")));
    EXPECT_EQ(small.lineCount(), 3);
    EXPECT_EQ(small.memberNames.size(), 3u);
    EXPECT_EQ(small.members.size(), 3u);
    emptyListing(small);
    EXPECT_FALSE(small.moreMembers);
    // The same member is accepted once emptying has reset moreMembers. No release hook is set, so
    // room still holds the 150 bytes and only the flag has changed.
    EXPECT_TRUE(addListingLine(small, member("SHORT")));
}

// At namespace scope, so that the header test's lambdas can fill it without capturing anything.
std::vector<std::string> printed;

// The three names differ in length so that their charges differ too: 75, 89 and 111 bytes. One
// release that is wrong, missing or doubled then shows in the comparison. The second name is
// charged with its path, though its line leaves the path out.
TEST(Listing, EveryPairIsChargedAndEmptyingReleasesWhatWasCharged) {
    ArchiveListing listing;
    std::vector<uint64_t> reserved, released;
    listing.hooks.reserveMemory = [&](uint64_t bytes) {
        reserved.push_back(bytes);
        return true;
    };
    listing.hooks.releaseMemory = [&](uint64_t bytes) { released.push_back(bytes); };
    for (const char* name : {"X", "SUB/LONGER.NAME", "A-NAME-OF-THIRTEEN"})
        ASSERT_TRUE(addListingLine(listing, member(name)));
    ASSERT_EQ(reserved.size(), 3u);
    for (size_t i = 0; i < 3; ++i)  // the line and the name, each with its terminator
        EXPECT_EQ(reserved[i], listing.lines[i].size() + listing.memberNames[i].size() + 2);
    // Set before emptying to show that emptyListing leaves the tags alone: the last check still
    // finds this one.
    listing.memberTags[1] = archive::memberTagged;
    archive::emptyListing(listing);
    // Only the amounts have to agree, each on its own and not just in total; sorting both lists
    // keeps the order of release out of the comparison.
    std::sort(released.begin(), released.end());
    std::sort(reserved.begin(), reserved.end());
    EXPECT_EQ(released, reserved);
    EXPECT_TRUE(listing.members.empty());
    EXPECT_EQ(listing.lineCount(), 0);
    EXPECT_TRUE(listing.memberNames.empty());
    EXPECT_EQ(listing.memberTags.at(1), archive::memberTagged);
}

// Here the very first member is refused, so an empty listing can still have moreMembers set. A
// reader of the listing must not take zero lines to mean an archive without members.
TEST(Listing, ARefusedReservationStoresNothing) {
    ArchiveListing listing;
    listing.hooks.reserveMemory = [](uint64_t) { return false; };  // the budget is exhausted
    EXPECT_FALSE(addListingLine(listing, member("X")));
    EXPECT_EQ(listing.lineCount(), 0);
    EXPECT_TRUE(listing.members.empty());
    EXPECT_TRUE(listing.moreMembers) << "the member left out is said";
}

TEST(ListingHeader, ThreeLinesKeptAndPrintedWithTheNameApart) {
    ArchiveListing listing;
    listing.hooks.printHeaderText = [](const std::string& t) { printed.push_back(t); };
    listing.hooks.printHeaderName = [](const std::string& t) { printed.push_back("name:" + t); };
    // The vector outlives a single test run, so texts from an earlier run in the same process have
    // to go first.
    printed.clear();
    // The name is split into two literals because a hex escape takes all the hex digits that
    // follow: \x1BA would be read as one escape and swallow the A.
    archive::writeListingHeader(listing, "ZOO",
                                "GAMES\x1B"
                                "A.ZOO");
    // The first two lines end in a line break and the third does not.
    const std::vector<std::string> kept = {
        "  Archive file type: ZOO   Filename: GAMES\x1B"
        "A.ZOO\r\n",
        "  Filename        N-Size   Method     C-Size  Ratio   Date     Time   CRC\r\n",
        "  --------        ------   ------     ------  -----   ----     ----   ---",
    };
    EXPECT_EQ(std::vector<std::string>(listing.headerLines.begin(), listing.headerLines.end()),
              kept);
    // A name's bytes never reach the write that acts on control bytes.
    const std::vector<std::string> expected = {
        "  Archive file type: ZOO   Filename: ",
        "name:GAMES\x1B"
        "A.ZOO",
        "\r\n",
        kept[1],
        kept[2],
    };
    EXPECT_EQ(printed, expected);
}

struct StampCase {
    uint16_t date, time;
    const char* dateText;
    const char* timeText;
};

// Fields are shown as stored, without a check for real dates or times. 0x279F holds 4 hours, 60
// minutes and 31 two-second steps and gives 04:60:62. A date word of 0xFFFF has year 127, which is
// 2107 and shows as 07, with month 15 and day 31.
TEST(StampTexts, DosWordsShowTwoDigitYears) {
    // Date words: year-1980 << 9 | month << 5 | day; time words: h << 11 | m << 5 | s / 2.
    const std::vector<StampCase> cases = {
        {0x0000, 0x0000, "00-00-80", "00:00:00"},
        {(21 << 9) | (3 << 5) | 15, 0x2A6F, "03-15-01", "05:19:30"},   // 15 Mar 2001
        {(19 << 9) | (12 << 5) | 31, 0x279F, "12-31-99", "04:60:62"},  // 31 Dec 1999
        {(20 << 9) | (1 << 5) | 1, 0x001D, "01-01-00", "00:00:58"},    // 2000; 29 in seconds
        {0xFFFF, 0xFFFF, "15-31-07", "31:63:62"},
    };
    for (const StampCase& c : cases) {
        archive::MemberTime t = archive::dosMemberTime(c.date, c.time);
        EXPECT_EQ(archive::memberDateText(t), c.dateText) << c.date;
        EXPECT_EQ(archive::memberTimeText(t), c.timeText) << c.time;
    }
}

// Every format shows the year within its century, so the time column stays in line.
class TwoDigitYears : public archive_test::ArchiveTest {};

TEST_F(TwoDigitYears, InTheReportOfEveryFormat) {
    // DOS words count years from 1980 and seconds in steps of two, so 30 means 2010 here and the 5
    // in the time word means 10 seconds. All three constants name the same moment, which lets one
    // expected text serve every format.
    const uint16_t date2010 = (30 << 9) | (2 << 5) | 19;  // 19 Feb 2010
    const uint16_t time = (13 << 11) | (14 << 5) | 5;     // 13:14:10
    const uint32_t unix2010 = 1266585250;                 // 19 Feb 2010, 13:14:10 UTC
    // The DOS words are shown as they stand, but the DWC stamp counts seconds from 1970 in UTC and
    // depends on the zone; tzset makes the new setting take effect.
    setenv("TZ", "UTC", 1);
    tzset();
    struct Case {
        const char* what;
        fixtures::Bytes file;
    };
    const std::vector<Case> cases = {
        {"ZIP", fixtures::zipArchive({{0, "A.TXT", date2010, time, 0, 1, 1, ""}})},
        {"ARC", fixtures::arcArchive({{2, "A.TXT", date2010, time, 0, 1, 1}})},
        {"ZOO", fixtures::zooArchive({{0, "A.TXT", date2010, time, 0, 1, 1}})},
        {"DWC", fixtures::dwcArchive({{"A.TXT", 1000, unix2010, 600, 0, 0}})},
    };
    for (const Case& c : cases) {
        put("y.bin", c.file);
        // The DWC row bypasses listArchive, so without this the line of the row before it would
        // still be there and the count of one would fail.
        archive::emptyListing(listing);
        // DWC carries no mark at its start, so detection never picks it: read it directly.
        int listed = c.what == std::string("DWC")
                         ? archive_test::readFile(archive::readDwcDirectory, listing, "y.bin")
                         : static_cast<int>(archive::listArchive(listing, "y.bin"));
        ASSERT_GE(listed, 0) << c.what;
        ASSERT_EQ(listing.lineCount(), 1) << c.what;
        const std::string& line = listing.lines[0];
        // The blanks on both sides belong to the search, so a year with four digits does not
        // match.
        EXPECT_NE(line.find("  02-19-10 13:14:10 "), std::string::npos) << c.what << ": " << line;
        // A.TXT fits the name column, so the line is a single row of 72 characters; a four-digit
        // year would make it 74.
        EXPECT_EQ(line.size(), 72u) << c.what << ": " << line;
    }
    // TZ belongs to the whole process and would otherwise reach the tests that run after this one.
    unsetenv("TZ");
    tzset();
}

}  // namespace

namespace {

// The ratio of ZIP64 sizes, whose product with 100 passes 64 bits, without overflow.
TEST(ReportLine, RatioOfTheWidestSizes) {
    EXPECT_EQ(archive::ratioPercent(int64_t{1} << 62, int64_t{1} << 61), 50);
    // The true value, 100 times 2 to the 62nd, does not fit in 64 bits, so the result stops at the
    // largest number. The limit of 999 is not applied here; it belongs to the report line.
    EXPECT_EQ(archive::ratioPercent(1, int64_t{1} << 62), INT64_MAX);
    // The packed size times 100 already passes 64 bits, yet the quotient must come out as 33, cut
    // from 33.3.
    EXPECT_EQ(archive::ratioPercent(int64_t{3} << 60, int64_t{1} << 60), 33);
}

}  // namespace
