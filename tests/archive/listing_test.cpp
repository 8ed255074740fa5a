// The report line, the header lines, the listing's bounds and the date and time texts.
#include <gtest/gtest.h>

#include <vector>

#include "archive/archive.h"
#include "archive/date_text.h"

namespace {

using archive::addListingLine;
using archive::ArchiveListing;

struct LineCase {
    const char* what;
    std::string storedName;
    int64_t size, compressed;
    std::string expected;
};

TEST(ReportLine, ColumnsNamesAndRatio) {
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
        {"a backslash is no separator", "SUB\\PART.TXT", 10, 3,
         "SUB\\PART.TXT        10   Stored          3   30%  03-15-91 10:20:30 BEEF"},
        {"nothing packed shows 0", "EMPTY", 0, 0,
         "EMPTY                0   Stored          0    0%  03-15-91 10:20:30 BEEF"},
        {"packed bytes of an empty member show 0", "ODD", 0, 12,
         "ODD                  0   Stored         12    0%  03-15-91 10:20:30 BEEF"},
        {"ratio cut toward zero", "THIRD", 3, 2,
         "THIRD                3   Stored          2   66%  03-15-91 10:20:30 BEEF"},
        {"large members need no 32-bit product", "BIG.DAT", 40000000, 30000000,
         "BIG.DAT       40000000   Stored   30000000   75%  03-15-91 10:20:30 BEEF"},
        {"sizes above 2 GiB stay positive", "HUGE.DAT", 3000000000, 3000000000,
         "HUGE.DAT      3000000000   Stored   3000000000  100%  03-15-91 10:20:30 BEEF"},
        {"a path ending in a slash shows an empty name", "DIR/", 0, 0,
         "                     0   Stored          0    0%  03-15-91 10:20:30 BEEF"},
    };
    for (const LineCase& c : cases) {
        ArchiveListing listing;
        ASSERT_TRUE(addListingLine(listing, c.storedName, c.size, c.compressed, "  Stored  ",
                                   "03-15-91", "10:20:30", 0xBEEF));
        ASSERT_EQ(listing.lineCount(), 1) << c.what;
        EXPECT_EQ(listing.lines[0], c.expected) << c.what;
        EXPECT_EQ(listing.memberNames[0], c.storedName) << c.what;
        EXPECT_EQ(listing.memberTags.at(0), archive::memberUntagged) << c.what;
    }
}

TEST(ReportLine, LongStoredNamesAreKeptWhole) {
    ArchiveListing listing;
    const std::string name = "a/very/deep/directory/tree/with/a-rather-long-file-name.extension";
    addListingLine(listing, name, 1, 1, "  Stored  ", "01-01-80", "00:00:00", 0);
    EXPECT_EQ(listing.memberNames[0], name);
    EXPECT_EQ(listing.lines[0].substr(0, 34), "a-rather-long-file-name.extension\n");
}

TEST(Listing, HoldsAtMost250MembersAndSaysSo) {
    ArchiveListing listing;
    for (int i = 0; i < archive::maxListingLines; ++i) {
        ASSERT_TRUE(addListingLine(listing, "M" + std::to_string(i), 1, 1, "  Stored  ", "01-01-80",
                                   "00:00:00", 0));
    }
    EXPECT_FALSE(listing.moreMembers);
    EXPECT_FALSE(
        addListingLine(listing, "ONE.MORE", 1, 1, "  Stored  ", "01-01-80", "00:00:00", 0));
    EXPECT_EQ(listing.lineCount(), 250);
    EXPECT_EQ(listing.memberNames.size(), 250u);
    EXPECT_EQ(listing.memberNames.back(), "M249");
    EXPECT_TRUE(listing.moreMembers);
}

int memoryCalls = 0;
std::vector<std::string> printed;

TEST(Listing, EmptyingReleasesEveryPairAndLeavesTags) {
    archive::archiveHooks().memoryChanged = [] { ++memoryCalls; };
    ArchiveListing listing;
    for (int i = 0; i < 3; ++i) {
        addListingLine(listing, "X", 1, 1, "  Stored  ", "01-01-80", "00:00:00", 0);
    }
    listing.memberTags[1] = archive::memberTagged;
    memoryCalls = 0;
    archive::emptyListing(listing);
    archive::archiveHooks() = {};
    EXPECT_EQ(memoryCalls, 3);
    EXPECT_EQ(listing.lineCount(), 0);
    EXPECT_TRUE(listing.memberNames.empty());
    EXPECT_EQ(listing.memberTags.at(1), archive::memberTagged);
}

TEST(ListingHeader, ThreeLinesKeptAndPrintedWithTheNameApart) {
    archive::archiveHooks().printHeaderText = [](const std::string& t) { printed.push_back(t); };
    archive::archiveHooks().printHeaderName = [](const std::string& t) {
        printed.push_back("name:" + t);
    };
    ArchiveListing listing;
    printed.clear();
    archive::writeListingHeader(listing, "ZOO",
                                "GAMES\x1B"
                                "A.ZOO");
    archive::archiveHooks() = {};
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
    uint16_t word;
    const char* dosDate;
    const char* lzhDate;
    const char* time;
};

TEST(StampTexts, DosAndLzhWords) {
    // Date words: year-1980 << 9 | month << 5 | day; time words: h << 11 | m << 5 | s / 2.
    const std::vector<StampCase> cases = {
        {0x0000, "00-00-80", "00-00-80", "00:00:00"},
        {(21 << 9) | (3 << 5) | 15, "03-15-101", "03-15-01", "05:19:30"},  // 15 Mar 2001
        {(19 << 9) | (12 << 5) | 31, "12-31-99", "12-31-99", "04:60:62"},  // 31 Dec 1999
        {0x001D, "00-29-80", "00-29-80", "00:00:58"},  // 29 in the seconds field
        {0xFFFF, "15-31-207", "15-31-07", "31:63:62"},
    };
    for (const StampCase& c : cases) {
        EXPECT_EQ(archive::dosDateText(c.word), c.dosDate) << c.word;
        EXPECT_EQ(archive::lzhDateText(c.word), c.lzhDate) << c.word;
        EXPECT_EQ(archive::dosTimeText(c.word), c.time) << c.word;
    }
}

}  // namespace
