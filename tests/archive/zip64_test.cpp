// ZIP64 members: sizes and header offsets of 0xFFFFFFFF whose values are in the extra field's
// ZIP64 block, hand-made and made by zip at test time, against unzip -Zv.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "tests/archive/archive_test_support.h"
#include "tests/archive/peer_tools.h"

namespace {

using namespace archive;
using archive_test::Row;
using fixtures::Bytes;
using fixtures::Zip64Member;
using fixtures::ZipSizes;

constexpr uint16_t date = (30 << 9) | (3 << 5) | 9;  // 9 March 2010
constexpr uint16_t time = (21 << 11) | (4 << 5) | 29;

class Zip64 : public archive_test::ArchiveTest {
  protected:
    // Writes the pieces with holes for the zeros, so that a file over 4 GiB takes little disk.
    void putSparse(const std::string& name, const fixtures::SparseBytes& file) {
        std::ofstream out(hostPath(name), std::ios::binary);
        uint64_t at = 0;
        for (const auto& [bytes, zeros] : file) {
            out.seekp(static_cast<std::streamoff>(at));
            out.write(reinterpret_cast<const char*>(bytes.data()),
                      static_cast<std::streamsize>(bytes.size()));
            at += bytes.size() + zeros;
        }
        out.close();
        std::filesystem::resize_file(hostPath(name), at);
    }

    // Our records against unzip -Zv's reading of the central directory.
    void expectAgreesWithUnzip(const std::string& archive) {
        ASSERT_EQ(listArchive(listing, archive), ArchiveType::Zip);
        std::vector<archive_test::PeerMember> peer = archive_test::parseUnzipVerbose(
            archive_test::runProgram({"unzip", "-Zv", hostPath(archive)}).text);
        std::vector<Row> ours = rows();
        ASSERT_FALSE(peer.empty());
        ASSERT_EQ(ours.size(), peer.size());
        for (size_t i = 0; i < ours.size(); ++i) {
            SCOPED_TRACE(peer[i].name);
            EXPECT_EQ(listing.memberNames[i], peer[i].name);
            EXPECT_EQ(ours[i].size, peer[i].size);
            EXPECT_EQ(ours[i].compressedSize, peer[i].compressedSize);
            EXPECT_EQ(ours[i].isoDate, peer[i].date);
            EXPECT_EQ(ours[i].time, peer[i].time);
            char crc[8];
            std::snprintf(crc, sizeof crc, "%04X", unsigned(peer[i].crc & 0xFFFF));
            EXPECT_EQ(ours[i].crc, crc);
        }
    }
};

const Zip64Member wide{"WIDE.TXT", date, time, 0xABCD1234, 40, 90};
const Zip64Member streamed{"SUB/PIPED.TXT",           date, time, 0x5678EF01, 25, 75,
                           ZipSizes::signedDescriptor};

struct Expected {
    std::string name;
    int64_t size, compressedSize;
    std::string crc;
};

TEST_F(Zip64, SizesFromTheZip64Blocks) {
    struct Case {
        const char* what;
        fixtures::SparseBytes file;
        std::vector<Expected> members;
    };
    const std::vector<Case> cases = {
        {"local header block",
         fixtures::zip64Archive({wide, wide}),
         {{"WIDE.TXT", 90, 40, "1234"}, {"WIDE.TXT", 90, 40, "1234"}}},
        // The local block holds zeros: the sizes come from the central record's block, whose
        // header offset is 0xFFFFFFFF too.
        {"descriptor, directory named by the ZIP64 end record",
         fixtures::zip64Archive({streamed, wide, streamed}),
         {{"SUB/PIPED.TXT", 75, 25, "EF01"},
          {"WIDE.TXT", 90, 40, "1234"},
          {"SUB/PIPED.TXT", 75, 25, "EF01"}}},
        {"descriptor, end record with an offset of 0xFFFFFFFF and no ZIP64 end record",
         fixtures::zip64Archive({streamed, wide}, fixtures::Zip64End::none),
         {{"SUB/PIPED.TXT", 75, 25, "EF01"}, {"WIDE.TXT", 90, 40, "1234"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        put("w.zip", fixtures::flatten(c.file));
        ASSERT_EQ(listArchive(listing, "w.zip"), ArchiveType::Zip);
        std::vector<Row> rows = this->rows();
        ASSERT_EQ(rows.size(), c.members.size());
        for (size_t i = 0; i < rows.size(); ++i) {
            EXPECT_EQ(listing.memberNames[i], c.members[i].name);
            EXPECT_EQ(rows[i].size, c.members[i].size);
            EXPECT_EQ(rows[i].compressedSize, c.members[i].compressedSize);
            EXPECT_EQ(rows[i].crc, c.members[i].crc);
            EXPECT_EQ(rows[i].date, "03-09-10");
        }
    }
}

// The directory's values count over the descriptor's, as for 32-bit members: proof that the
// central record's ZIP64 block was read.
TEST_F(Zip64, DescriptorMemberTakesTheCentralRecord) {
    Bytes file = fixtures::flatten(fixtures::zip64Archive({streamed, wide}));
    // The descriptor's uncompressed size follows its signature, CRC and compressed size.
    const size_t descriptorAt = 30 + streamed.name.size() + 20 + streamed.compressedSize;
    ASSERT_EQ(file[descriptorAt + 2], 7);
    file[descriptorAt + 16] = 99;
    put("d.zip", file);
    ASSERT_EQ(listArchive(listing, "d.zip"), ArchiveType::Zip);
    ASSERT_EQ(listing.lineCount(), 2);
    EXPECT_EQ(listing.members[0].uncompressedSize, 75);
    EXPECT_EQ(listing.memberNames[1], "WIDE.TXT");
}

// Damaged blocks: the stored 32-bit value stands, and a compressed size of 0xFFFFFFFF leads
// past the end, which ends the walk after the member.
TEST_F(Zip64, DamagedBlocks) {
    struct Case {
        const char* what;
        size_t at;  // byte of the first local header's extra field to change
        uint8_t value;
        int64_t size;
        int lines;
    };
    const size_t extraAt = 30 + wide.name.size();
    const std::vector<Case> cases = {
        {"another tag", extraAt, 9, 0xFFFFFFFF, 1},
        {"block too short", extraAt + 2, 4, 0xFFFFFFFF, 1},
        {"block longer than the extra field", extraAt + 2, 40, 0xFFFFFFFF, 1},
        {"size no file can have", extraAt + 11, 0x80, 0xFFFFFFFF, 2},
        {"intact", extraAt + 4, 90, 90, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Bytes file = fixtures::flatten(fixtures::zip64Archive({wide, wide}));
        file[c.at] = c.value;
        put("b.zip", file);
        ASSERT_EQ(listArchive(listing, "b.zip"), ArchiveType::Zip);
        ASSERT_EQ(listing.lineCount(), c.lines);
        EXPECT_EQ(listing.members[0].uncompressedSize, c.size);
    }
}

// A member of 5 GiB between two small ones, in a sparse file: the walk goes past it to a local
// header beyond 4 GiB, and its sizes are shown scaled within their columns.
TEST_F(Zip64, MemberOverFourGiB) {
    if (!archive_test::onPath("unzip")) GTEST_SKIP() << "unzip is not installed";
    const uint64_t fiveGiB = uint64_t{5} << 30;
    const Zip64Member big{"BIG.DAT", date, time, 0x11112222, fiveGiB, fiveGiB};
    putSparse("big.zip", fixtures::zip64Archive({wide, big, streamed}));
    expectAgreesWithUnzip("big.zip");
    ASSERT_EQ(listing.lineCount(), 3);
    EXPECT_EQ(listing.members[1].uncompressedSize, static_cast<int64_t>(fiveGiB));
    EXPECT_EQ(listing.lines[1],
              "BIG.DAT       5242880K   Stored   5242880K  100%  03-09-10 21:04:58 2222");
    EXPECT_EQ(listing.lines[1].size(), listing.lines[0].size());
    EXPECT_EQ(listing.memberNames[2], "SUB/PIPED.TXT");
}

// zip -fz writes ZIP64 blocks for small files too: into a file (local blocks, a ZIP64 end
// record) and into a pipe (descriptors, central blocks, no ZIP64 end record).
TEST_F(Zip64, ZipForcedToZip64AgreesWithUnzip) {
    if (!archive_test::onPath("zip") || !archive_test::onPath("unzip")) {
        GTEST_SKIP() << "zip and unzip are not installed";
    }
    std::string text;
    for (int i = 0; i < 400; ++i) text += "row " + std::to_string(i % 13) + " of the file\n";
    const std::vector<std::string> files = putZipperInputs(text, 300);
    struct Case {
        const char* what;
        std::vector<std::string> command;
        std::string archive;  // empty: the archive comes on standard output
    };
    std::vector<Case> cases = {
        {"zip -fz", {"zip", "-q", "-fz", "fz.zip"}, "fz.zip"},
        {"zip -fz -0", {"zip", "-q", "-0", "-fz", "fz0.zip"}, "fz0.zip"},
        {"zip -fz into a pipe", {"zip", "-q", "-fz", "-"}, ""},
    };
    for (Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.command.insert(c.command.end(), files.begin(), files.end());
        archive_test::ProgramOutput made = archive_test::runProgram(c.command, directory_);
        ASSERT_EQ(made.status, 0);
        if (c.archive.empty()) put(c.archive = "piped.zip", fixtures::bytesOf(made.text));
        const Bytes bytes = hostBytes(c.archive);
        ASSERT_GT(bytes.size(), 30u);
        ASSERT_EQ(bytes[22], 0xFF) << "the first local header holds no ZIP64 marker";
        expectAgreesWithUnzip(c.archive);
        EXPECT_EQ(listing.lineCount(), 3);
    }
}

}  // namespace
