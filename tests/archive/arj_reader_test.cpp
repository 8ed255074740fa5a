// ARJ archives made by arj at test time (each method, subdirectories, a self-extractor) and
// the shared fixtures damaged and cut short.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "archive/archive.h"
#include "tests/archive/archive_test_support.h"
#include "tests/archive/peer_tools.h"

namespace {

using namespace archive;
using archive_test::Row;
namespace fs = std::filesystem;

using ArjReader = archive_test::ArchiveTest;

// The 200 lines have 18 fixed bytes each, 3600 together, plus 490 digits (10 + 180 + 300), which
// gives the 4090 bytes the size checks expect. Changing the wording changes that size and the CRC.
std::string numberedText() {
    std::string text;
    for (int i = 0; i < 200; ++i) text += "line " + std::to_string(i) + " of the text\n";
    return text;  // 4090 bytes, CRC-32 A33953FD
}

void writeText(const std::string& path, const std::string& text) {
    fs::create_directories(fs::path(path).parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

TEST_F(ArjReader, EachMethodOfRealArj) {
    if (!archive_test::onPath("arj")) GTEST_SKIP() << "arj is needed";
    setenv("TZ", "UTC", 1);
    writeText(hostPath("in/TEXT.TXT"), numberedText());
    writeText(hostPath("in/SUB/DEEP/HELLO.TXT"), "hello, ARJ\n");
    // Indexed by the digit given to -m, so entry 0 belongs to -m0 and entry 4 to -m4. The blanks
    // matter, because the method column is compared whole, ten characters wide.
    const std::vector<std::string> shown = {"  Stored  ", "   Most   ", "  Medium  ", "   Fast   ",
                                            "  Fastest "};
    for (int method = 0; method <= 4; ++method) {
        SCOPED_TRACE(method);
        const std::string name = "M" + std::to_string(method) + ".ARJ";
        // arj runs inside the "in" directory, so the relative names become the stored member names
        // and the archive itself lands outside the packed tree.
        ASSERT_EQ(archive_test::runProgram({"arj", "a", "-m" + std::to_string(method), "-y",
                                            hostPath(name), "TEXT.TXT", "SUB/DEEP/HELLO.TXT"},
                                           hostPath("in"))
                      .status,
                  0);
        ASSERT_EQ(listArchive(listing, name), ArchiveType::Arj);
        EXPECT_EQ(listing.headerLines[0], "  Archive file type: ARJ   Filename: " + name + "\r\n");
        ASSERT_EQ(listing.memberNames,
                  (std::vector<std::string>{"TEXT.TXT", "SUB/DEEP/HELLO.TXT"}));
        std::vector<Row> rows = this->rows();
        EXPECT_EQ(rows[0].size, 4090);
        EXPECT_EQ(rows[0].crc, "53FD");  // the low half of the CRC-32
        // The shown name drops the directories, while memberNames above keeps SUB/DEEP/HELLO.TXT.
        EXPECT_EQ(rows[1].shownName, "HELLO.TXT");
        EXPECT_EQ(rows[1].crc, "93B3");
        // arj stores what it cannot pack; the text packs with every method but 0.
        EXPECT_EQ(rows[0].method, shown[static_cast<size_t>(method)]);
        // Compares two truth values: the packed size must equal 4090 for method 0 and must differ
        // from it for methods 1 to 4.
        EXPECT_EQ(rows[0].compressedSize == 4090, method == 0);
        // A Unix host keeps Unix seconds: this century, not a DOS date read from them.
        EXPECT_EQ(rows[0].isoDate.substr(0, 2), "20");
    }
}

TEST_F(ArjReader, SelfExtractorOfRealArj) {
    if (!archive_test::onPath("arj")) GTEST_SKIP() << "arj is needed";
    writeText(hostPath("in/TEXT.TXT"), numberedText());
    ASSERT_EQ(archive_test::runProgram({"arj", "a", "-je", "-y", hostPath("SFX"), "TEXT.TXT"},
                                       hostPath("in"))
                  .status,
              0);
    ASSERT_TRUE(fs::exists(hostPath("SFX")));
    int32_t offset = 0;
    ASSERT_EQ(detectArchiveType("SFX", offset), ArchiveType::Arj);
    // The archive data must begin well behind the start of the file, since a program comes first.
    // The listing must then report the same offset as the detection.
    EXPECT_GT(offset, 1000);
    ASSERT_EQ(listArchive(listing, "SFX"), ArchiveType::Arj);
    EXPECT_EQ(listing.archiveOffset, offset);
    EXPECT_EQ(listing.memberNames, (std::vector<std::string>{"TEXT.TXT"}));
    // The quick check is expected to answer Executable for the same file that the full detection
    // calls Arj.
    EXPECT_EQ(quickArchiveCheck("SFX"), ArchiveType::Executable);
}

// A fixture of three members, changed: what is listed, and why the walk stopped.
TEST_F(ArjReader, DamagedAndCutShortHeaders) {
    const std::string file =
        std::string(ZORBEL_SHARED_FIXTURES) + "/arj-rar/arj/sharpcompress-venompie_ARJM0.ARJ";
    if (!fs::exists(file)) GTEST_SKIP() << "no shared fixtures";
    std::ifstream in(file, std::ios::binary);
    const fixtures::Bytes whole((std::istreambuf_iterator<char>(in)), {});
    // The main header's size, then the first member's header at 4 + size + 4 + 2.
    const size_t mainSize = whole[2] | (whole[3] << 8);
    // A header is a two-byte mark, a two-byte little-endian size, that many bytes, a four-byte CRC
    // and a two-byte extended header size, taken as zero here. A main header of 40 bytes would put
    // the first member at 50.
    const size_t first = 4 + mainSize + 4 + 2;
    const size_t firstSize = whole[first + 2] | (whole[first + 3] << 8);
    struct Case {
        const char* what;
        fixtures::Bytes bytes;
        ArchiveType type;
        size_t lines;
        std::string reason;
    };
    // Works on a copy, so a case differs from the intact archive in one byte and the cases don't
    // affect each other.
    auto changed = [&](size_t at, uint8_t value) {
        fixtures::Bytes b = whole;
        b[at] = value;
        return b;
    };
    auto cut = [&](size_t length) {
        return fixtures::Bytes(whole.begin(), whole.begin() + long(length));
    };
    // Damage in the main header means no ARJ archive at all, while damage further on keeps the
    // type and the members listed so far. The cut 100 bytes into the first member's data still
    // gives one line, as that member's header is whole and the walk stops looking for the next.
    // Setting byte 3, the high byte of the size, to 0x40 declares at least 16384 bytes.
    const std::vector<Case> cases = {
        {"whole", whole, ArchiveType::Arj, 3, ""},
        {"main header CRC wrong", changed(10, whole[10] ^ 1), ArchiveType::none, 0, ""},
        {"main header size too large", changed(3, 0x40), ArchiveType::none, 0, ""},
        {"cut in the main header", cut(20), ArchiveType::none, 0, ""},
        {"first member's name changed", changed(first + 4 + 40, 'X'), ArchiveType::Arj, 0,
         "member header damaged"},
        {"first member's mark lost", changed(first, 0x61), ArchiveType::Arj, 0,
         "member header damaged"},
        {"cut in the first member's header", cut(first + 10), ArchiveType::Arj, 0,
         "member header cut short"},
        {"cut in the first member's data", cut(first + 4 + firstSize + 6 + 100), ArchiveType::Arj,
         1, "member header cut short"},
        {"end mark missing", cut(whole.size() - 4), ArchiveType::Arj, 3, "member header cut short"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        put("d.arj", c.bytes);
        ByteSource source;
        ASSERT_TRUE(source.open("d.arj"));
        ReadResult result;
        EXPECT_EQ(listArchive(listing, source, "d.arj", &result), c.type);
        EXPECT_EQ(static_cast<size_t>(listing.lineCount()), c.lines);
        // The stop reason is compared only where an archive is expected to be recognised.
        if (c.type != ArchiveType::none) {
            EXPECT_EQ(result.stopReason, c.reason);
        }
    }
}

}  // namespace
