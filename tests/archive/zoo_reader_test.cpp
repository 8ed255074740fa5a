// The ZOO header test and the chain of directory entries.
#include <gtest/gtest.h>

#include "tests/archive/archive_test_support.h"

namespace {

using namespace archive;
using archive_test::Row;
using fixtures::Bytes;
using fixtures::zooArchive;
using fixtures::ZooMember;

using ZooReader = archive_test::ArchiveTest;

// 21 years after 1980 is 2001, so the two-digit column reads "03-15-01".
constexpr uint16_t date = (21 << 9) | (3 << 5) | 15;  // 15 March 2001
// 29 is the highest valid count of two-second units, giving 58 seconds.
constexpr uint16_t time = (23 << 11) | (59 << 5) | 29;

const ZooMember stored{0, "STORED.TXT", date, time, 0x1234, 10, 10};
// Packed size first, then full size: 25 of 100 makes the ratio 25.
const ZooMember packed{1, "PACKED.DOC", date, time, 0xABCD, 25, 100};
const ZooMember unknown{7, "ODD.BIN", date, time, 0x0001, 3, 4};
const ZooMember lzh{2, "NEWER.TXT", date, time, 0x0002, 30, 90};  // ZOO 2.1's method

// The rows must come in the order of the chain. An unknown method, 7 here, is listed like the
// others and does not end the walk, as the entry after it shows.
TEST_F(ZooReader, EntriesWithTheirFields) {
    put("t.zoo", zooArchive({stored, packed, unknown, lzh}));
    ASSERT_EQ(archive_test::readFile(readZooDirectory, listing, "t.zoo", 0), 0);
    std::vector<Row> rows = this->rows();
    ASSERT_EQ(rows.size(), 4u);
    EXPECT_EQ(listing.memberNames,
              (std::vector<std::string>{"STORED.TXT", "PACKED.DOC", "ODD.BIN", "NEWER.TXT"}));
    EXPECT_EQ(rows[3].method, "   LZH    ");
    EXPECT_EQ(rows[0].method, "  Stored  ");
    EXPECT_EQ(rows[1].method, " Norm LZW ");
    EXPECT_EQ(rows[2].method, "  Unknown ");
    EXPECT_EQ(rows[1].size, 100);
    EXPECT_EQ(rows[1].compressedSize, 25);
    EXPECT_EQ(rows[1].ratio, 25);
    EXPECT_EQ(rows[1].date, "03-15-01");
    EXPECT_EQ(rows[1].time, "23:59:58");
    EXPECT_EQ(rows[1].crc, "ABCD");
    EXPECT_EQ(listing.headerLines[0], "  Archive file type: ZOO   Filename: t.zoo\r\n");
}

// A bad start gives -1 and leaves the header line empty, while a chain that breaks later gives 0
// and keeps the members read so far. The test looks at the letters ZOO in either case, so "zOo"
// passes and "ZOC" does not; the right text in a file of 17 bytes still fails, being shorter than
// the 34-byte header.
TEST_F(ZooReader, HeaderTextAndEndOfTheChain) {
    Bytes truncated = zooArchive({stored, packed});
    // From the end, 56 bytes are the entry that closes the chain, 25 are the second member's data
    // and 1 is the end of its entry.
    truncated.resize(truncated.size() - 56 - 25 - 1);  // the second entry loses its last byte
    Bytes selfLink = zooArchive({stored});
    // The archive header takes 34 bytes, so the first entry starts there, and its link to the next
    // entry is four bytes at offset 6, low byte first. A walk that followed this link would not
    // end; the member must be listed once.
    selfLink[34 + 6] = 34;  // the first entry names itself as the next one
    selfLink[34 + 7] = selfLink[34 + 8] = selfLink[34 + 9] = 0;
    struct Case {
        const char* what;
        Bytes file;
        int result;
        size_t members;
        bool header;
    };
    const std::vector<Case> cases = {
        {"no members", zooArchive({}), 0, 0, true},
        {"lower-case header text", zooArchive({stored}, "zoo 2.10 Archive.\x1A"), 0, 1, true},
        {"mixed case header text", zooArchive({stored}, "zOo"), 0, 1, true},
        {"not ZOO", zooArchive({stored}, "ZOC 2.10"), -1, 0, false},
        {"Z alone", fixtures::bytesOf("Z"), -1, 0, false},
        {"header cut short", fixtures::bytesOf("ZOO 2.10 Archive."), -1, 0, false},
        {"entry cut by the end of the file", truncated, 0, 1, true},
        {"chain leading back", selfLink, 0, 1, true},
    };
    for (const Case& c : cases) {
        put("c.zoo", c.file);
        EXPECT_EQ(archive_test::readFile(readZooDirectory, listing, "c.zoo", 0), c.result)
            << c.what;
        EXPECT_EQ(listing.memberNames.size(), c.members) << c.what;
        EXPECT_EQ(!listing.headerLines[0].empty(), c.header) << c.what;
        emptyListing(listing);
    }
}

// Unpackers name a member by its long name below its directory field; so does the listing.
TEST_F(ZooReader, LongNameAndDirectoryFields) {
    struct Case {
        const char* what;
        std::string longName, directory, stored, shown;
    };
    const std::vector<Case> cases = {
        {"short name only", "", "", "SHORT.TXT", "SHORT.TXT"},
        {"long name", "A Rather Long Name.text", "", "A Rather Long Name.text",
         "A Rather Long Name.text"},
        {"directory", "", "docs/old", "docs/old/SHORT.TXT", "SHORT.TXT"},
        {"both", "long name.txt", "docs", "docs/long name.txt", "long name.txt"},
        {"parent parts in the long name", "..\\..\\..\\tmp\\x\\victim.txt", "",
         "..\\..\\..\\tmp\\x\\victim.txt", "victim.txt"},
        {"parent parts in the directory", "", "../../../etc", "../../../etc/SHORT.TXT",
         "SHORT.TXT"},
    };
    for (const Case& c : cases) {
        // Works on a copy, so the constant keeps its short name for the other tests.
        ZooMember member = stored;
        member.name = "SHORT.TXT";
        member.longName = c.longName;
        member.directory = c.directory;
        put("l.zoo", zooArchive({member, packed}));
        ASSERT_EQ(archive_test::readFile(readZooDirectory, listing, "l.zoo", 0), 0) << c.what;
        ASSERT_EQ(listing.memberNames.size(), 2u) << c.what;
        EXPECT_EQ(listing.memberNames[0], c.stored) << c.what;
        // The second member shows that the walk still finds the next entry after one made longer
        // by these fields.
        EXPECT_EQ(listing.memberNames[1], "PACKED.DOC") << c.what;
        EXPECT_EQ(this->rows()[0].shownName, c.shown) << c.what;
        EXPECT_EQ(this->rows()[0].size, 10) << c.what;
        emptyListing(listing);
    }
}

// The links in the chain do not include the 900 bytes of the program, so the reader must add its
// start offset to each: the first entry, at 34 in the archive, is at 934 in the file.
TEST_F(ZooReader, PositionsCountFromTheArchiveStart) {
    put("z.exe", fixtures::mzProgram(zooArchive({stored, packed}), 900));
    ASSERT_EQ(archive_test::readFile(readZooDirectory, listing, "z.exe", 900), 0);
    EXPECT_EQ(listing.memberNames, (std::vector<std::string>{"STORED.TXT", "PACKED.DOC"}));
}

}  // namespace
