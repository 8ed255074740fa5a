// The DWC trailer search and the directory before it.
#include <gtest/gtest.h>

#include <cstdlib>

#include "archive/find_text.h"
#include "tests/archive/archive_test_support.h"

namespace {

using namespace archive;
using archive_test::Row;
using fixtures::Bytes;
using fixtures::dwcArchive;
using fixtures::DwcMember;

using DwcReader = archive_test::ArchiveTest;

// 1990-01-01 00:00:00 and 2001-01-01 00:00:00 UTC.
const DwcMember alpha{"ALPHA.TXT", 1000, 631152000, 600, 1, 0x1357};
// Equal sizes and method 0, which the report shows as Stored.
const DwcMember beta{"BETA.COM", 50, 978307200, 50, 0, 0x2468};
// Stamped 61 seconds after beta, hence the expected time 00:01:01. Method 7 stands for a number
// the reader has no text for.
const DwcMember gamma{"GAMMA.DAT", 10, 978307261, 9, 7, 0x0001};

TEST_F(DwcReader, EntriesBeforeTheTrailer) {
    // The expected texts are in UTC. alpha is stamped at midnight on 1 January 1990, which a zone
    // west of Greenwich would show as 12-31-89.
    setenv("TZ", "UTC", 1);
    put("t.dwc", dwcArchive({alpha, beta, gamma}));
    ASSERT_EQ(archive_test::readFile(readDwcDirectory, listing, "t.dwc"), 0);
    // The new variable already hides the fixture's function of the same name in its own
    // initializer, so the call needs this->.
    std::vector<Row> rows = this->rows();
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(listing.memberNames,
              (std::vector<std::string>{"ALPHA.TXT", "BETA.COM", "GAMMA.DAT"}));
    // Method texts are padded to ten characters, blanks included, which keeps the columns after
    // them in place.
    EXPECT_EQ(rows[0].method, " Norm LZW ");
    EXPECT_EQ(rows[1].method, "  Stored  ");
    EXPECT_EQ(rows[2].method, "  Unknown ");
    EXPECT_EQ(rows[0].date, "01-01-90");
    EXPECT_EQ(rows[1].date, "01-01-01");
    EXPECT_EQ(rows[2].time, "00:01:01");
    EXPECT_EQ(rows[0].size, 1000);
    EXPECT_EQ(rows[0].compressedSize, 600);
    EXPECT_EQ(rows[0].ratio, 60);
    EXPECT_EQ(rows[0].crc, "1357");
    EXPECT_EQ(listing.headerLines[0], "  Archive file type: DWC   Filename: t.dwc\r\n");
}

TEST_F(DwcReader, FindingTheTrailer) {
    // Six members of 1000 packed bytes, six entries of 34 and a trailer of 27 make 6231 bytes.
    std::vector<DwcMember> bulk(6, DwcMember{"FILLER", 1000, 0, 1000, 0, 0});
    Bytes wrongSize = dwcArchive(bulk);
    // The trailer's first byte, 27 from the end, holds the trailer's own size; 28 no longer agrees
    // with it.
    wrongSize[wrongSize.size() - 27] = 28;
    Bytes small(200, 0);
    Bytes smallDwc = dwcArchive({{"A", 1, 0, 1, 0, 0}});  // 62 bytes: a whole archive
    Bytes lowerCase = dwcArchive(bulk);
    lowerCase[lowerCase.size() - 3] = 'd';
    lowerCase[lowerCase.size() - 2] = 'w';
    Bytes lowerC = dwcArchive(bulk);
    lowerC.back() = 'c';
    Bytes directoryBeforeStart = dwcArchive(bulk);
    // 255 entries of 34 bytes take 8670, but only 6204 bytes lie before the trailer.
    directoryBeforeStart[directoryBeforeStart.size() - 7] = 0xFF;  // entry count 255
    struct Case {
        const char* what;
        Bytes file;
        int result;
        size_t members;
    };
    // The second argument of dwcArchive is the entry size and the third the padding. With 254
    // bytes of padding the D lies 257 bytes from the end and the W 256, so a boundary 256 bytes
    // from the end cuts the mark in two.
    const std::vector<Case> cases = {
        {"trailer at the end", dwcArchive(bulk), 0, 6},
        {"padding after the trailer", dwcArchive(bulk, 34, 300), 0, 6},
        {"trailer across a block boundary", dwcArchive(bulk, 34, 254), 0, 6},
        {"trailer beyond the searched blocks", dwcArchive(bulk, 34, 4900), -1, 0},
        {"wrong trailer size", wrongSize, -1, 0},
        {"file of 200 bytes", small, -1, 0},
        {"archive of 256 bytes or less", smallDwc, -1, 0},
        {"D and W in either case", lowerCase, 0, 6},
        {"C must be upper case", lowerC, -1, 0},
        {"directory would start before the file", directoryBeforeStart, -1, 0},
        {"entries larger than read", dwcArchive(bulk, 40), 0, 6},
        {"entries smaller than read", dwcArchive(bulk, 30), -1, 0},
    };
    for (const Case& c : cases) {
        put("f.dwc", c.file);
        EXPECT_EQ(archive_test::readFile(readDwcDirectory, listing, "f.dwc"), c.result) << c.what;
        EXPECT_EQ(listing.memberNames.size(), c.members) << c.what;
        EXPECT_EQ(!listing.headerLines[0].empty(), c.result == 0) << c.what;
        if (c.members > 0) {
            EXPECT_EQ(listing.memberNames.back(), "FILLER") << c.what;
        }
        // The reader is called directly, not through listArchive, so the test empties the shared
        // listing itself and each row counts from zero.
        emptyListing(listing);
    }
    EXPECT_EQ(archive_test::readFile(readDwcDirectory, listing, "MISSING.DWC"), -1);
}

TEST(FindTextBackwards, LastWholeOccurrence) {
    struct Case {
        std::string block;
        size_t expected;
    };
    // The result is where the last match starts, 7 rather than 2 in the first row. Only the final
    // letter must match in case: "dwC" is found, "DWc" is not.
    const std::vector<Case> cases = {
        {"xxDWCxxDWC", 7},     {"xxDWCxx", 2},         {"DWC", 0},           {"dwC", 0},
        {"DWc", textNotFound}, {"xxDW", textNotFound}, {"WC", textNotFound}, {"", textNotFound},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(findTextBackwards(reinterpret_cast<const unsigned char*>(c.block.data()),
                                    c.block.size(), "DWC"),
                  c.expected)
            << c.block;
    }
}

}  // namespace
