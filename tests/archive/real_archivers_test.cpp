// Archives made by the archivers users have, listed by us and by the archivers' own listers:
// names, sizes, dates, times and CRCs must agree. Also the same archives behind a program image.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "tests/archive/archive_test_support.h"
#include "tests/archive/peer_tools.h"

namespace {

using namespace archive;
using namespace archive_test;

// Gives the tests a small set of input files with known traits, then lets installed archivers pack
// them. Tests skip themselves when a program they need is absent. expectSameMembers compares
// against `listing`, so listArchive must have run on the same archive first.
class RealArchivers : public ArchiveTest {
  protected:
    void SetUp() override {
        ArchiveTest::SetUp();
        std::string text;
        // Repetitive on purpose, so that archivers find something to compress: 200 lines of 17
        // bytes, 3400 in all.
        for (int i = 0; i < 200; ++i) text += "line " + std::to_string(i % 7) + " of a text\n";
        std::string noise;
        uint32_t x = 12345;
        // The top byte of a linear congruential generator, wrapping at 32 bits. The fixed seed
        // gives the same 64 bytes in each run, and they don't compress, which the check for
        // "Stored" relies on.
        for (int i = 0; i < 64; ++i) noise += char((x = x * 1103515245u + 12345u) >> 24);
        // Must come before SUB/PART.TXT is written, as an output stream doesn't create
        // directories.
        std::filesystem::create_directory(hostPath("SUB"));
        writeText("TEXT.TXT", text);
        writeText("NOISE.BIN", noise);
        writeText("EMPTY.TXT", "");
        writeText("SUB/PART.TXT", text.substr(0, 300));
        writeText("LONGERNAME13.TXT", "x");
    }
    void writeText(const std::string& name, const std::string& text) {
        // The temporary stream closes at the end of the statement, so the contents are on disk
        // before an archiver starts. Binary mode keeps the bytes as given.
        std::ofstream(hostPath(name), std::ios::binary) << text;
    }
    fixtures::Bytes bytesOfFile(const std::string& name) {
        std::ifstream in(hostPath(name), std::ios::binary);
        return fixtures::Bytes(std::istreambuf_iterator<char>(in), {});
    }
    // Our listing of `name` against the peer's, member by member.
    void expectSameMembers(const std::vector<PeerMember>& peer, bool exactNames) {
        std::vector<Row> ours = rows();
        // A failed assertion leaves only this helper, not the calling test, so callers check sizes
        // again before they index rows.
        ASSERT_EQ(ours.size(), peer.size());
        // Members are paired by position, so both listings must be in the same order.
        for (size_t i = 0; i < ours.size(); ++i) {
            std::string name = listing.memberNames[i], peerName = peer[i].name;
            if (!exactNames) {
                for (char& c : name) c = char(std::tolower(c));
                for (char& c : peerName) c = char(std::tolower(c));
            }
            EXPECT_EQ(name, peerName);
            EXPECT_EQ(ours[i].size, peer[i].size) << name;
            EXPECT_EQ(ours[i].compressedSize, peer[i].compressedSize) << name;
            EXPECT_EQ(ours[i].isoDate, peer[i].date) << name;
            // Compared to the peer's precision: against nomarch's "09:38", our "09:38:20" is cut
            // to "09:38".
            EXPECT_EQ(ours[i].time.substr(0, peer[i].time.size()), peer[i].time) << name;
            char crc[8];
            // Our rows show the low 16 bits, also of a 32-bit CRC: 1234ABCD is compared as "ABCD".
            std::snprintf(crc, sizeof crc, "%04X", unsigned(peer[i].crc & 0xFFFF));
            EXPECT_EQ(ours[i].crc, crc) << name;
        }
    }
};

TEST_F(RealArchivers, ZipAgreesWithUnzip) {
    if (!onPath("zip") || !onPath("unzip")) GTEST_SKIP() << "zip and unzip are not installed";
    // -D leaves out an entry for SUB itself, which would make six members instead of five. The
    // order of the arguments fixes the indexes used below: NOISE.BIN 0, TEXT.TXT 1, SUB/PART.TXT
    // 2, EMPTY.TXT 3, LONGERNAME13.TXT 4.
    ProgramOutput made = runProgram({"zip", "-q", "-X", "-D", "-r", "real.zip", "NOISE.BIN",
                                     "TEXT.TXT", "SUB", "EMPTY.TXT", "LONGERNAME13.TXT"},
                                    directory_);
    ASSERT_EQ(made.status, 0);
    ASSERT_EQ(listArchive(listing, "real.zip"), ArchiveType::Zip);
    expectSameMembers(parseUnzipVerbose(runProgram({"unzip", "-Zv", hostPath("real.zip")}).text),
                      true);
    std::vector<Row> ours = rows();
    ASSERT_EQ(ours.size(), 5u);
    EXPECT_EQ(ours[0].method, "  Stored  ");  // zip does not deflate noise
    EXPECT_EQ(ours[1].method, " Deflated ");
    EXPECT_EQ(listing.memberNames[2], "SUB/PART.TXT");
    // The row shows the bare file name, while memberNames keeps the path.
    EXPECT_EQ(ours[2].shownName, "PART.TXT");
    // The empty file has no size to divide by; its ratio must come out as 0.
    EXPECT_EQ(ours[3].ratio, 0);
    // The long name doesn't fit the name column, so the member takes a second row.
    EXPECT_TRUE(ours[4].twoRows);
}

TEST_F(RealArchivers, ArcAgreesWithNomarch) {
    if (!onPath("arc") || !onPath("nomarch")) GTEST_SKIP() << "arc and nomarch are not installed";
    ASSERT_EQ(
        runProgram({"arc", "aq", "real.arc", "TEXT.TXT", "NOISE.BIN", "EMPTY.TXT"}, directory_)
            .status,
        0);
    ASSERT_EQ(runProgram({"arc", "asq", "stored.arc", "TEXT.TXT"}, directory_).status, 0);
    for (const char* name : {"real.arc", "stored.arc"}) {
        SCOPED_TRACE(name);
        ASSERT_EQ(listArchive(listing, name), ArchiveType::ArcPak);
        std::vector<PeerMember> peer =
            parseNomarch(runProgram({"nomarch", "-lv", hostPath(name)}).text);
        // Letter case is ignored in names here, unlike in the ZIP comparison.
        expectSameMembers(peer, false);
        // Indexed by nomarch's method number. Methods 5 to 8 share one text, so a listing can't
        // tell them apart; entry 0 only keeps the numbers aligned.
        const std::vector<std::string> texts = {
            "",           "    --    ", "  Stored  ", "  Packed  ", " Squeezed ", " Crunched ",
            " Crunched ", " Crunched ", " Crunched ", " Squashed ", "  Crushed "};
        std::vector<Row> ours = rows();
        // Bounded by both lists, because a size mismatch in expectSameMembers doesn't end this
        // test.
        for (size_t i = 0; i < ours.size() && i < peer.size(); ++i) {
            size_t method = std::stoul(peer[i].method);
            ASSERT_LT(method, texts.size());
            EXPECT_EQ(ours[i].method, texts[method]);
        }
    }
    // After the loop the listing is still that of stored.arc, whose text would compress well if it
    // had not been added with "asq".
    EXPECT_EQ(rows().at(0).method, "  Stored  ");
}

TEST_F(RealArchivers, BehindAProgramImage) {
    if (!onPath("zip") || !onPath("arc")) GTEST_SKIP() << "zip and arc are not installed";
    ASSERT_EQ(runProgram({"zip", "-q", "-X", "z.zip", "TEXT.TXT", "NOISE.BIN"}, directory_).status,
              0);
    ASSERT_EQ(runProgram({"arc", "aq", "a.arc", "TEXT.TXT", "NOISE.BIN"}, directory_).status, 0);
    struct Case {
        const char* what;
        fixtures::Bytes program;
        ArchiveType type;
        int32_t offset;
    };
    // The second ZIP case leaves a gap of one byte, so the offset is 1500 + 1 = 1501: the archive
    // need not start exactly where the image ends.
    const std::vector<Case> cases = {
        {"ZIP right after the image", fixtures::mzProgram(bytesOfFile("z.zip"), 1500),
         ArchiveType::Zip, 1500},
        {"ZIP one byte later", fixtures::mzProgram(bytesOfFile("z.zip"), 1500, 1), ArchiveType::Zip,
         1501},
        {"ARC right after the image", fixtures::mzProgram(bytesOfFile("a.arc"), 2048),
         ArchiveType::ArcPak, 2048},
    };
    for (const Case& c : cases) {
        put("sfx.exe", c.program);
        ASSERT_EQ(listArchive(listing, "sfx.exe"), c.type) << c.what;
        EXPECT_EQ(listing.archiveOffset, c.offset) << c.what;
        ASSERT_EQ(listing.lineCount(), 2) << c.what;
        std::vector<std::string> names = listing.memberNames;
        // Sorted, since the order in which an archiver stores the two files is not what this test
        // is about.
        std::sort(names.begin(), names.end());
        EXPECT_EQ(names, (std::vector<std::string>{"NOISE.BIN", "TEXT.TXT"})) << c.what;
    }
}

// What ZIP2EXE makes on Linux: unzipsfx with the ZIP appended and its offsets adjusted (zip
// -A). It is listed like a DOS self-extractor, and the quick check calls it a program.
TEST_F(RealArchivers, ZipBehindALinuxSelfExtractor) {
    if (!onPath("zip") || !onPath("unzipsfx") || !onPath("unzip"))
        GTEST_SKIP() << "zip, unzip and unzipsfx are not installed";
    // `command -v` is a shell builtin, hence sh. Its output ends with a newline, which has to go
    // before the path can be opened.
    std::string sfx = runProgram({"sh", "-c", "command -v unzipsfx"}).text;
    while (!sfx.empty() && sfx.back() == '\n') sfx.pop_back();
    ASSERT_EQ(runProgram({"zip", "-q", "-X", "z.zip", "TEXT.TXT", "NOISE.BIN"}, directory_).status,
              0);
    fixtures::Bytes program;
    {
        std::ifstream in(sfx, std::ios::binary);
        program.assign(std::istreambuf_iterator<char>(in), {});
    }
    // Taken before the ZIP is appended: it is both the expected archive offset and the length of
    // the bare program used at the end.
    size_t imageLength = program.size();
    fixtures::Bytes zip = bytesOfFile("z.zip");
    program.insert(program.end(), zip.begin(), zip.end());
    put("sfx", program);
    ASSERT_EQ(runProgram({"zip", "-q", "-A", "sfx"}, directory_).status, 0);
    ASSERT_EQ(listArchive(listing, "sfx"), ArchiveType::Zip);
    EXPECT_EQ(listing.archiveOffset, static_cast<int32_t>(imageLength));
    expectSameMembers(parseUnzipVerbose(runProgram({"unzip", "-Zv", hostPath("sfx")}).text), true);
    // The two entry points differ by design of this check: listArchive finds the ZIP, the quick
    // check reports the program around it.
    EXPECT_EQ(quickArchiveCheck("sfx"), ArchiveType::Executable);
    // A program with nothing appended is no archive.
    put("plain",
        fixtures::Bytes(program.begin(), program.begin() + static_cast<long>(imageLength)));
    EXPECT_EQ(listArchive(listing, "plain"), ArchiveType::none);
}

}  // namespace
