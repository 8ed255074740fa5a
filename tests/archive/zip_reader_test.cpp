// The ZIP local headers.
#include <gtest/gtest.h>

#include "tests/archive/archive_test_support.h"

namespace {

using namespace archive;
using archive_test::Row;
using fixtures::Bytes;
using fixtures::zipArchive;
using fixtures::ZipMember;

using ZipReader = archive_test::ArchiveTest;

constexpr uint16_t date = (10 << 9) | (7 << 5) | 4;  // 4 July 1990
constexpr uint16_t time = (8 << 11) | (5 << 5) | 3;

TEST_F(ZipReader, MethodTextsAndFields) {
    const std::vector<std::pair<int, std::string>> methods = {
        {0, "  Stored  "}, {1, "  Shrunk  "}, {2, " Reduce(1)"},
        {3, " Reduce(2)"}, {4, " Reduce(3)"}, {5, " Reduce(4)"},
        {6, " Imploded "}, {8, " Unknown  "}, {99, " Unknown  "},
    };
    std::vector<ZipMember> members;
    for (auto& [method, text] : methods) {
        members.push_back({method, "F" + std::to_string(method), date, time,
                           0xDEAD0000u + unsigned(method), 50, 200, "xyz"});
    }
    put("m.zip", zipArchive(members));
    ASSERT_EQ(readZipDirectory(listing, "m.zip", 0), 0);
    std::vector<Row> rows = this->rows();
    ASSERT_EQ(rows.size(), methods.size());
    for (size_t i = 0; i < rows.size(); ++i) {
        EXPECT_EQ(rows[i].method, methods[i].second);
        EXPECT_EQ(rows[i].size, 200);
        EXPECT_EQ(rows[i].compressedSize, 50);
        EXPECT_EQ(rows[i].ratio, 25);
        EXPECT_EQ(rows[i].date, "07-04-90");
        EXPECT_EQ(rows[i].time, "08:05:06");
    }
    EXPECT_EQ(rows[7].crc, "0008");  // the low half of the CRC-32
}

TEST_F(ZipReader, NamesAndWalkEnds) {
    const ZipMember a{0, "A.TXT", date, time, 1, 3, 3, ""};
    const ZipMember sub{0, "SUB/PART.TXT", date, time, 2, 4, 4, ""};
    const ZipMember empty{0, "", date, time, 3, 2, 2, ""};
    const ZipMember nul{0, std::string("NUL\0TAIL", 8), date, time, 4, 2, 2, ""};
    const std::string longName(300, 'n');
    Bytes cut = zipArchive({a, sub});
    cut.resize(30 + 5 + 3 + 20);  // the second local header is cut inside its fixed part
    struct Case {
        const char* what;
        Bytes file;
        std::vector<std::string> names;
    };
    const std::vector<Case> cases = {
        {"directory part kept in the name", zipArchive({a, sub}), {"A.TXT", "SUB/PART.TXT"}},
        {"name length 0 ends the walk after it", zipArchive({a, empty, sub}), {"A.TXT", ""}},
        {"name ends at a NUL", zipArchive({nul, a}), {"NUL", "A.TXT"}},
        {"long name kept whole",
         zipArchive({{0, longName, date, time, 0, 1, 1, ""}, a}),
         {longName, "A.TXT"}},
        {"local header cut short", cut, {"A.TXT"}},
        {"text starting with P", fixtures::bytesOf("Please read this first."), {}},
        {"P alone", fixtures::bytesOf("P"), {}},
    };
    for (const Case& c : cases) {
        put("n.zip", c.file);
        EXPECT_EQ(readZipDirectory(listing, "n.zip", 0), 0) << c.what;
        EXPECT_EQ(listing.memberNames, c.names) << c.what;
        EXPECT_FALSE(listing.headerLines[0].empty()) << c.what;
        emptyListing(listing);
    }
}

TEST_F(ZipReader, ShowsTheNameAfterTheLastSlash) {
    put("s.zip", zipArchive({{0, "SUB/DIR/LONGERNAME.TXT", date, time, 0, 1, 1, ""}}));
    ASSERT_EQ(readZipDirectory(listing, "s.zip", 0), 0);
    Row row = rows().at(0);
    EXPECT_EQ(row.shownName, "LONGERNAME.TXT");
    EXPECT_TRUE(row.twoRows);
}

TEST_F(ZipReader, MissingFileFailsAfterTheHeader) {
    EXPECT_EQ(readZipDirectory(listing, "NONE.ZIP", 0), -1);
    EXPECT_FALSE(listing.headerLines[0].empty());
}

}  // namespace
