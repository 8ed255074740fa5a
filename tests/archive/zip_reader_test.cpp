// The ZIP local headers, and members whose sizes follow their data (flag bit 3).
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "tests/archive/archive_test_support.h"
#include "tests/archive/peer_tools.h"

namespace {

using namespace archive;
using archive_test::Row;
using fixtures::Bytes;
using fixtures::zipArchive;
using fixtures::ZipLayout;
using fixtures::ZipMember;
using fixtures::ZipSizes;

using ZipReader = archive_test::ArchiveTest;

// A DOS date packs the years since 1980 above bit 9, the month in bits 5 to 8 and the day in the
// low five bits: 10 gives 1990, shown as "07-04-90".
constexpr uint16_t date = (10 << 9) | (7 << 5) | 4;  // 4 July 1990
// DOS time stores the seconds halved, so the 3 in the low bits is 6 seconds and the whole reads
// 08:05:06.
constexpr uint16_t time = (8 << 11) | (5 << 5) | 3;

// One member per method code goes into one archive, so row i must answer to methods[i]. Codes 7
// and 99 show that a method without a text of its own is still listed, as "Unknown". The ratio is
// the compressed size as a percentage of the full size: 50 of 200 gives 25.
TEST_F(ZipReader, MethodTextsAndFields) {
    const std::vector<std::pair<int, std::string>> methods = {
        {0, "  Stored  "},  {1, "  Shrunk  "},  {2, " Reduce(1)"},  {3, " Reduce(2)"},
        {4, " Reduce(3)"},  {5, " Reduce(4)"},  {6, " Imploded "},  {7, " Unknown  "},
        {8, " Deflated "},  {9, " Deflate64"},  {12, "   BZip2  "}, {14, "   LZMA   "},
        {93, "   Zstd   "}, {95, "    XZ    "}, {98, "   PPMd   "}, {99, " Unknown  "},
    };
    std::vector<ZipMember> members;
    for (auto& [method, text] : methods) {
        // The compressed size comes before the full size in this initializer: 50 is packed, 200
        // unpacked. The method is added into the CRC so that each row's CRC column differs.
        members.push_back({method, "F" + std::to_string(method), date, time,
                           0xDEAD0000u + unsigned(method), 50, 200, "xyz"});
    }
    put("m.zip", zipArchive(members));
    ASSERT_EQ(archive_test::readFile(readZipDirectory, listing, "m.zip", 0), 0);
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
    // Index 8 is method 8 because the table has no gaps up to there; its CRC of 0xDEAD0008 is cut
    // to four digits.
    EXPECT_EQ(rows[8].crc, "0008");  // the low half of the CRC-32
}

// The reader is called directly here, without listArchive's choice of type. It returns 0 and fills
// the header line even for text that holds no ZIP member, so neither of these tells a caller that
// the file is a ZIP; the empty name list does.
TEST_F(ZipReader, NamesAndWalkEnds) {
    const ZipMember a{0, "A.TXT", date, time, 1, 3, 3, ""};
    const ZipMember sub{0, "SUB/PART.TXT", date, time, 2, 4, 4, ""};
    const ZipMember empty{0, "", date, time, 3, 2, 2, ""};
    // The explicit length of 8 keeps the NUL and the tail in the stored name; built from the
    // literal alone, the string would stop at "NUL" and the case would test nothing.
    const ZipMember nul{0, std::string("NUL\0TAIL", 8), date, time, 4, 2, 2, ""};
    const std::string longName(300, 'n');
    Bytes cut = zipArchive({a, sub});
    // The first member takes 30 bytes of fixed header, 5 of name and 3 of data, 38 in all, so 20
    // of the second header's 30 fixed bytes remain.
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
        EXPECT_EQ(archive_test::readFile(readZipDirectory, listing, "n.zip", 0), 0) << c.what;
        EXPECT_EQ(listing.memberNames, c.names) << c.what;
        EXPECT_FALSE(listing.headerLines[0].empty()) << c.what;
        // The same listing serves every case, so it is emptied here to keep one case's names and
        // header line out of the next one's checks.
        emptyListing(listing);
    }
}

// The row drops "SUB/DIR/" and keeps the 14 characters after the last slash, a name longer than
// DOS's 12 that is expected to take two rows.
TEST_F(ZipReader, ShowsTheNameAfterTheLastSlash) {
    put("s.zip", zipArchive({{0, "SUB/DIR/LONGERNAME.TXT", date, time, 0, 1, 1, ""}}));
    ASSERT_EQ(archive_test::readFile(readZipDirectory, listing, "s.zip", 0), 0);
    Row row = rows().at(0);
    EXPECT_EQ(row.shownName, "LONGERNAME.TXT");
    EXPECT_TRUE(row.twoRows);
}

// Nothing is put on disk under this name. The header line is filled although the result is -1, so
// a filled header does not mean that the file was read.
TEST_F(ZipReader, MissingFileFailsAfterTheHeader) {
    EXPECT_EQ(archive_test::readFile(readZipDirectory, listing, "NONE.ZIP", 0), -1);
    EXPECT_FALSE(listing.headerLines[0].empty());
}

// What a listing line says of a member: stored name, sizes and CRC column.
struct Seen {
    std::string name;
    int64_t size, compressedSize;
    std::string crc;
    // Member-wise equality lets a whole vector of these be compared in one EXPECT_EQ, which also
    // checks count and order.
    bool operator==(const Seen&) const = default;
};
// gtest finds this through the type's own namespace and prints readable members, not raw bytes,
// when a comparison fails.
std::ostream& operator<<(std::ostream& out, const Seen& s) {
    return out << s.name << " " << s.size << "/" << s.compressedSize << " " << s.crc;
}

class ZipDescriptors : public ZipReader {
  protected:
    // Pairs names and rows by index, so the listing must hold a name for each row. The name is
    // taken from memberNames because a row shows just the part after the last slash.
    std::vector<Seen> seen() const {
        std::vector<Seen> out;
        std::vector<Row> r = rows();
        for (size_t i = 0; i < r.size(); ++i) {
            out.push_back({listing.memberNames[i], r[i].size, r[i].compressedSize, r[i].crc});
        }
        return out;
    }
};

// Takes the member by value, so the shared constants below stay as they are and one member can be
// used with several kinds of descriptor.
ZipMember streamed(ZipMember m, ZipSizes sizes) {
    m.sizes = sizes;
    return m;
}

// Gives the offset of the first match at or after from, which must not exceed the size of b, or
// npos when there is none. With several members in a file, a signature search therefore lands on
// the first one's.
size_t find(const Bytes& b, const std::string& text, size_t from = 0) {
    auto at = std::search(b.begin() + long(from), b.end(), text.begin(), text.end());
    return at == b.end() ? std::string::npos : size_t(at - b.begin());
}

// Writes the low byte first, as ZIP stores its numbers: 1234 becomes D2 04 00 00. at() throws if
// the field would run past the end, which fails the test instead of writing outside the buffer.
void set32(Bytes& b, size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) b.at(at + i) = uint8_t(v >> (8 * i));
}

const ZipMember one{0, "ONE.TXT", date, time, 0x11110001, 40, 40, ""};
// Sizes stand packed first here, 30 then 99, while twoSeen below gives the full size first, 99
// then 30.
const ZipMember two{8, "SUB/TWO.TXT", date, time, 0x2222F00D, 30, 99, "UT\x01\x00\x07"};
const ZipMember three{0, "THREE.TXT", date, time, 0x33330003, 7, 7, ""};
// An empty member puts its descriptor straight after the local header, and the CRC-32 of no bytes
// is 0, so a descriptor without signature is all zeros.
const ZipMember none{0, "EMPTY.TXT", date, time, 0, 0, 0, ""};
const Seen oneSeen{"ONE.TXT", 40, 40, "0001"};
const Seen twoSeen{"SUB/TWO.TXT", 99, 30, "F00D"};
const Seen threeSeen{"THREE.TXT", 7, 7, "0003"};
const Seen noneSeen{"EMPTY.TXT", 0, 0, "0000"};

TEST_F(ZipDescriptors, SizesFromTheDirectoryOrTheDescriptor) {
    const ZipSizes sig = ZipSizes::signedDescriptor, bare = ZipSizes::bareDescriptor;
    const std::vector<ZipMember> mixed = {streamed(one, sig), two, streamed(none, bare),
                                          streamed(three, bare)};
    const std::vector<Seen> mixedSeen = {oneSeen, twoSeen, noneSeen, threeSeen};
    // The first value leaves out the central directory, so the sizes have to be found from the
    // descriptors alone.
    const ZipLayout noDirectory{false, 0};

    // The directory's values win over a descriptor that disagrees.
    Bytes disagreeing = zipArchive({streamed(one, sig), two});
    // A signed descriptor holds signature, CRC, compressed size and full size, four bytes each, so
    // +4 is the CRC and +12 the full size. Neither changed value may show up in the row.
    set32(disagreeing, find(disagreeing, "PK\x07\x08") + 4, 0xBAD0BAD0);
    set32(disagreeing, find(disagreeing, "PK\x07\x08") + 12, 1234);
    // Member data holding a descriptor's signature whose size is not its distance, followed
    // by a local header signature: not the end of the data.
    Bytes lookAlike = zipArchive({streamed(one, sig), three}, noDirectory);
    // The first match is the name in the local header; this member has no extra field, so its data
    // starts right after the 7 characters.
    const size_t dataAt = find(lookAlike, "ONE.TXT") + 7;
    const Bytes fake =
        fixtures::raw("PK\x07\x08\x01\x02\x03\x04\x05\x00\x00\x00\x05\x00\x00\x00PK\x03\x04");
    // The false signature lies 2 bytes into the data but claims a compressed size of 5, so it is
    // refused; the real one lies 40 bytes in and says 40. The 20 copied bytes end at 22, well
    // short of the real descriptor.
    std::copy(fake.begin(), fake.end(), lookAlike.begin() + long(dataAt) + 2);
    // Cut inside the data of the last member: its end cannot be found.
    Bytes cut =
        zipArchive({streamed(one, bare), streamed(three, sig), streamed(two, sig)}, noDirectory);
    // The signed descriptor takes 16 of the 20 bytes removed and the data the other 4, leaving 26
    // of 30.
    cut.resize(cut.size() - 20);
    // A directory that does not name the member's local header: the descriptor is sought.
    Bytes misnamed = zipArchive({streamed(one, sig), three});
    // Offset 42 of a central record holds the position of its local header. The first record's
    // goes from 0 to 5, where no header starts.
    set32(misnamed, find(misnamed, "PK\x01\x02") + 42, 5);

    struct Case {
        const char* what;
        Bytes file;
        std::vector<Seen> expected;
    };
    const std::vector<Case> cases = {
        {"with a directory", zipArchive(mixed), mixedSeen},
        {"no directory: descriptors with and without signature", zipArchive(mixed, noDirectory),
         mixedSeen},
        {"descriptor disagrees with the directory", disagreeing, {oneSeen, twoSeen}},
        {"a descriptor look-alike inside the data", lookAlike, {oneSeen, threeSeen}},
        {"truncated: the member whose end is lost is left out", cut, {oneSeen, threeSeen}},
        {"directory without the member's offset", misnamed, {oneSeen, threeSeen}},
        {"only a local header and a signed descriptor",
         zipArchive({streamed(none, sig)}, noDirectory),
         {noneSeen}},
    };
    for (const Case& c : cases) {
        put("d.zip", c.file);
        EXPECT_EQ(archive_test::readFile(readZipDirectory, listing, "d.zip", 0), 0) << c.what;
        EXPECT_EQ(seen(), c.expected) << c.what;
        emptyListing(listing);
    }
}

// Descriptor members behind a program must be sized whether the directory's offsets leave out the
// 1024 bytes of the image or include them. The loop does not empty the listing: finding exactly
// three members each time relies on listArchive starting afresh.
TEST_F(ZipDescriptors, BehindAProgramImage) {
    const std::vector<ZipMember> members = {streamed(one, ZipSizes::signedDescriptor),
                                            streamed(two, ZipSizes::bareDescriptor), three};
    struct Case {
        const char* what;
        Bytes file;
        int32_t offset;
    };
    const std::vector<Case> cases = {
        {"offsets counted from the archive", fixtures::mzProgram(zipArchive(members), 1024), 1024},
        {"offsets counted from the file",
         fixtures::mzProgram(zipArchive(members, {true, 1024}), 1024), 1024},
        {"archive a byte after the image", fixtures::mzProgram(zipArchive(members), 1024, 1), 1025},
        {"no directory", fixtures::mzProgram(zipArchive(members, {false, 0}), 1024), 1024},
    };
    for (const Case& c : cases) {
        put("sfx.exe", c.file);
        ASSERT_EQ(listArchive(listing, "sfx.exe"), ArchiveType::Zip) << c.what;
        // The extra byte of the third case moves the start to 1025, so the archive cannot be
        // assumed to begin where the image ends.
        EXPECT_EQ(listing.archiveOffset, c.offset) << c.what;
        EXPECT_EQ(seen(), (std::vector<Seen>{oneSeen, twoSeen, threeSeen})) << c.what;
    }
}

// Archives written by streaming zippers, listed by us and by unzip -Zv, which reads the
// central directory.
TEST_F(ZipDescriptors, StreamingZippersAgreeWithUnzip) {
    if (!archive_test::onPath("zip") || !archive_test::onPath("unzip")) {
        GTEST_SKIP() << "zip and unzip are not installed";
    }
    std::string text;
    for (int i = 0; i < 300; ++i) text += "line " + std::to_string(i % 9) + " of a text\n";
    const std::vector<std::string> files = putZipperInputs(text, 200);
    struct Case {
        const char* what;
        std::vector<std::string> command;  // writes the archive to standard output when no
        std::string archive;               // archive name is given
    };
    std::vector<Case> cases = {
        {"zip -fd", {"zip", "-q", "-fd", "fd.zip"}, "fd.zip"},
        {"zip into a pipe", {"zip", "-q", "-"}, ""},
        {"zip -fz into a pipe (ZIP64 descriptors)", {"zip", "-q", "-fz", "-"}, ""},
    };
    // jar is optional, so its absence drops one case and not the test. Its M option leaves out the
    // manifest it would otherwise add.
    if (archive_test::onPath("jar")) cases.push_back({"jar", {"jar", "cfM", "j.jar"}, "j.jar"});
    for (Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The input files go after the archive name, so each command above must end with that name
        // or with "-".
        c.command.insert(c.command.end(), files.begin(), files.end());
        archive_test::ProgramOutput made = archive_test::runProgram(c.command, directory_);
        ASSERT_EQ(made.status, 0);
        // Captured output is saved under a name that is also stored in the case, so the steps
        // below treat piped and named archives alike.
        if (c.archive.empty()) put(c.archive = "piped.zip", fixtures::bytesOf(made.text));
        const Bytes bytes = hostBytes(c.archive);
        ASSERT_GT(bytes.size(), 8u);
        // Byte 6 is the low byte of the local header's flags. Without bit 3 the sizes would be in
        // the header and the run would prove nothing about descriptors.
        ASSERT_TRUE(bytes[6] & 0x08) << "the first member has no data descriptor";

        ASSERT_EQ(listArchive(listing, c.archive), ArchiveType::Zip);
        std::vector<archive_test::PeerMember> peer = archive_test::parseUnzipVerbose(
            archive_test::runProgram({"unzip", "-Zv", hostPath(c.archive)}).text);
        std::vector<Row> ours = rows();
        // Guards against an unzip report that gave no members, which would otherwise let two empty
        // lists agree.
        ASSERT_GE(peer.size(), files.size());
        // This has to stop the test on a mismatch, since the loop indexes peer by our row count.
        ASSERT_EQ(ours.size(), peer.size());
        for (size_t i = 0; i < ours.size(); ++i) {
            SCOPED_TRACE(peer[i].name);
            EXPECT_EQ(listing.memberNames[i], peer[i].name);
            EXPECT_EQ(ours[i].size, peer[i].size);
            EXPECT_EQ(ours[i].compressedSize, peer[i].compressedSize);
            EXPECT_EQ(ours[i].isoDate, peer[i].date);
            EXPECT_EQ(ours[i].time, peer[i].time);
            char crc[8];
            // unzip gives the full CRC-32 while our column shows its low four digits, so the
            // peer's value is cut to match.
            std::snprintf(crc, sizeof crc, "%04X", unsigned(peer[i].crc & 0xFFFF));
            EXPECT_EQ(ours[i].crc, crc);
        }
    }
}

}  // namespace
