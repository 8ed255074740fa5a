// The ARC/PAK member chain.
#include <gtest/gtest.h>

#include <sstream>

#include "tests/archive/archive_test_support.h"

namespace {

using namespace archive;
using archive_test::Row;
using fixtures::arcArchive;
using fixtures::ArcMember;
using fixtures::Bytes;

using ArcReader = archive_test::ArchiveTest;

// 15 March 1991, 12:34:56.
constexpr uint16_t date = (11 << 9) | (3 << 5) | 15;
// DOS time counts seconds in steps of two, so 56 is stored as 28 and an odd second could not come
// back from the archive.
constexpr uint16_t time = (12 << 11) | (34 << 5) | 28;

TEST_F(ArcReader, EveryMethodText) {
    // Each text is ten characters wide, blanks included, and is compared whole, so a change in its
    // padding fails the test too. Methods 5 to 8 share one text.
    const std::vector<std::pair<int, std::string>> methods = {
        {2, "  Stored  "},  {3, "  Packed  "},  {4, " Squeezed "}, {5, " Crunched "},
        {6, " Crunched "},  {7, " Crunched "},  {8, " Crunched "}, {9, " Squashed "},
        {10, "  Crushed "}, {11, " Distilled"}, {1, "    --    "},
    };
    std::vector<ArcMember> members;
    for (auto& [method, text] : methods) {
        // Name, CRC and packed size all derive from the method, so a field taken from a
        // neighbouring member shows up: method 9 gives M9.DAT, CRC A009 and 19 packed bytes.
        members.push_back({method, "M" + std::to_string(method) + ".DAT", date, time,
                           uint16_t(0xA000 + method), uint32_t(10 + method), uint32_t(40)});
    }
    put("all.arc", arcArchive(members));
    ASSERT_EQ(archive_test::readFile(readArcDirectory, listing, "all.arc", 0), 0);
    std::vector<Row> rows = this->rows();
    ASSERT_EQ(rows.size(), methods.size());
    for (size_t i = 0; i < rows.size(); ++i) {
        const int method = methods[i].first;
        EXPECT_EQ(rows[i].method, methods[i].second) << method;
        EXPECT_EQ(listing.memberNames[i], "M" + std::to_string(method) + ".DAT");
        EXPECT_EQ(rows[i].compressedSize, 10 + method);
        // The oldest header has no size of its own: the member is stored whole.
        EXPECT_EQ(rows[i].size, method == 1 ? 11 : 40) << method;
        EXPECT_EQ(rows[i].date, "03-15-91");
        EXPECT_EQ(rows[i].time, "12:34:56");
        EXPECT_EQ(rows[i].crc,
                  (std::stringstream() << std::uppercase << std::hex << (0xA000 + method)).str());
    }
    EXPECT_EQ(listing.headerLines[0], "  Archive file type: ARC/PAK   Filename: all.arc\r\n");
}

TEST_F(ArcReader, WhereTheWalkEnds) {
    const ArcMember one{2, "ONE.TXT", date, time, 1, 5, 5};
    const ArcMember two{3, "TWO.TXT", date, time, 2, 6, 9};
    Bytes unknownMethod = arcArchive({one});
    // Method 12 is one past the highest in the table above. The 40 bytes added after it keep the
    // end of the file away, so that the method is what ends the walk, with ONE.TXT alone listed.
    unknownMethod[unknownMethod.size() - 1] = 12;  // the end mark's method byte
    unknownMethod.resize(unknownMethod.size() + 40, 0x20);
    Bytes cutHeader = arcArchive({one, two}, false);
    // The file ends with TWO.TXT's 6 packed bytes; they go first, then 3 bytes of the header in
    // front of them. ONE.TXT stays complete and must still be listed.
    cutHeader.resize(cutHeader.size() - 6 - 3);  // the second header misses its last bytes
    Bytes noEnd = arcArchive({one, two}, false);
    struct Case {
        const char* what;
        Bytes file;
        size_t members;
    };
    const std::vector<Case> cases = {
        {"no member, only the end mark", arcArchive({}), 0},
        {"mark alone", Bytes{0x1A}, 0},
        {"end mark", arcArchive({one, two}), 2},
        {"end of file instead of an end mark", noEnd, 2},
        {"method beyond the known ones", unknownMethod, 1},
        {"header cut by the end of the file", cutHeader, 1},
    };
    // A walk that stops early is no failure: each case returns 0 and has its header line, and the
    // member count alone tells them apart. The cases share one listing, hence the emptying at the
    // end of each turn.
    for (const Case& c : cases) {
        put("w.arc", c.file);
        EXPECT_EQ(archive_test::readFile(readArcDirectory, listing, "w.arc", 0), 0) << c.what;
        EXPECT_EQ(listing.memberNames.size(), c.members) << c.what;
        EXPECT_FALSE(listing.headerLines[0].empty()) << c.what;
        emptyListing(listing);
    }
}

// The 13 characters fill the name field and leave no room for a zero byte; a reader that looked
// for one would run on into the size that follows.
TEST_F(ArcReader, NamesWithoutTerminatorStopAtTheirField) {
    put("n.arc", arcArchive({{2, "THIRTEENCHARS", date, time, 0, 1, 1}}));
    ASSERT_EQ(archive_test::readFile(readArcDirectory, listing, "n.arc", 0), 0);
    ASSERT_EQ(listing.lineCount(), 1);
    EXPECT_EQ(listing.memberNames[0], "THIRTEENCHARS");
}

// The archive follows 700 bytes of program, and the same 700 is passed as the offset at which the
// reader starts.
TEST_F(ArcReader, StartsAfterTheProgramImage) {
    put("s.exe", fixtures::mzProgram(arcArchive({{2, "IN.TXT", date, time, 0, 3, 3}}), 700));
    ASSERT_EQ(archive_test::readFile(readArcDirectory, listing, "s.exe", 700), 0);
    ASSERT_EQ(listing.lineCount(), 1);
    EXPECT_EQ(listing.memberNames[0], "IN.TXT");
}

TEST_F(ArcReader, ListsEveryMemberUntilMemoryRunsOut) {
    std::vector<ArcMember> members(3000, ArcMember{2, "SAME.TXT", date, time, 0, 1, 1});
    put("many.arc", arcArchive(members));
    ASSERT_EQ(archive_test::readFile(readArcDirectory, listing, "many.arc", 0), 0);
    EXPECT_EQ(listing.lineCount(), 3000);
    EXPECT_FALSE(listing.moreMembers);

    int granted = 0;
    // The first 250 requests are granted and the 251st is refused. A final count of 251 shows one
    // request per member and none after the refusal.
    listing.hooks.reserveMemory = [&granted](uint64_t) { return ++granted <= 250; };
    // The listing still holds the 3000 members from above; the 250 expected next also show that
    // listArchive starts it afresh.
    ASSERT_EQ(listArchive(listing, "many.arc"), archive::ArchiveType::ArcPak);
    EXPECT_EQ(listing.lineCount(), 250);
    EXPECT_TRUE(listing.moreMembers);
    EXPECT_EQ(granted, 251) << "the reader stops at the first refusal";
}

TEST_F(ArcReader, MissingFileFails) {
    EXPECT_EQ(archive_test::readFile(readArcDirectory, listing, "NONE.ARC", 0), -1);
}

}  // namespace
