// RAR archives of the shared fixtures: behind program images, damaged and cut short, with
// encrypted headers.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "archive/archive.h"
#include "tests/archive/archive_test_support.h"

namespace {

using namespace archive;
using archive_test::Row;
namespace fs = std::filesystem;

// Tests write a fixture's bytes under a short name with put(), list that file, and look at the
// `listing` they share with the base class. A test skips itself when a fixture it needs comes back
// empty.
class RarReader : public archive_test::ArchiveTest {
  protected:
    // A fixture's bytes; empty when the shared fixtures are absent.
    static fixtures::Bytes fixture(const std::string& name) {
        // A file that can't be opened isn't reported here: the stream yields no characters, and
        // the result is empty.
        std::ifstream in(std::string(ZORBEL_SHARED_FIXTURES) + "/arj-rar/rar/" + name,
                         std::ios::binary);
        return fixtures::Bytes((std::istreambuf_iterator<char>(in)), {});
    }
};

TEST_F(RarReader, BothFormatsWithTheirFields) {
    // The expected times hold for UTC. A time converted to local time would otherwise depend on
    // the zone of the machine. The setting is not put back here.
    setenv("TZ", "UTC", 1);
    struct Case {
        const char* file;
        std::string name, method, crc, date, time;
        int64_t size, compressedSize;
    };
    // The three test.exe rows share size 45056 and CRC 09C8, while dates, methods and packed sizes
    // differ from archive to archive. Method texts are padded to ten characters, and the star
    // replaces a blank in the row from the archive with encrypted files.
    const std::vector<Case> cases = {
        {"sharpcompress_Rar2.rar", "exe/test.exe", "   Best   ", "09C8", "2022-02-14", "09:38:20",
         45056, 18349},
        {"sharpcompress_Rar5.solid.rar", "exe/test.exe", "  Normal  ", "09C8", "2002-05-19",
         "12:43:42", 45056, 17911},
        {"sharpcompress_Rar.encrypted_filesOnly.rar", "exe/test.exe", "  Normal* ", "09C8",
         "2002-05-19", "08:43:42", 45056, 18032},
        {"libarchive_rar5_win32.rar", "test.bin", "  Normal  ", "70CD", "2018-10-02", "05:05:15",
         1200, 361},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const fixtures::Bytes bytes = fixture(c.file);
        if (bytes.empty()) GTEST_SKIP() << "no shared fixtures";
        put("a.rar", bytes);
        ASSERT_EQ(listArchive(listing, "a.rar"), ArchiveType::Rar);
        EXPECT_EQ(listing.headerLines[0], "  Archive file type: RAR   Filename: a.rar\r\n");
        std::vector<Row> rows = this->rows();
        // memberNames and rows run in parallel, so the index found by name serves both. A missing
        // name leaves i at rows.size(), and the assertion stops the test before rows[i] is read.
        size_t i = 0;
        while (i < rows.size() && listing.memberNames[i] != c.name) ++i;
        ASSERT_LT(i, rows.size());
        EXPECT_EQ(rows[i].method, c.method);
        EXPECT_EQ(rows[i].crc, c.crc);
        EXPECT_EQ(rows[i].isoDate, c.date);
        EXPECT_EQ(rows[i].time, c.time);
        EXPECT_EQ(rows[i].size, c.size);
        EXPECT_EQ(rows[i].compressedSize, c.compressedSize);
    }
}

TEST_F(RarReader, NamesInUnicode) {
    const fixtures::Bytes bytes = fixture("libarchive_rar_unicode.rar");
    if (bytes.empty()) GTEST_SKIP() << "no shared fixtures";
    put("u.rar", bytes);
    ASSERT_EQ(listArchive(listing, "u.rar"), ArchiveType::Rar);
    ASSERT_GE(listing.lineCount(), 2);
    // The packed Unicode form, as UTF-8: "漢字長い..." keeps its Latin part.
    bool found = false;
    for (const std::string& name : listing.memberNames) {
        // A search within the name rather than a comparison, so a directory in front doesn't
        // matter.
        if (name.find("long-filename-in-\xE6\xBC\xA2\xE5\xAD\x97.txt") != std::string::npos) {
            found = true;
        }
    }
    EXPECT_TRUE(found);
}

// An archive that hides its headers must still be recognised as RAR. It lists no members, and the
// stop reason is what tells it from an empty archive.
TEST_F(RarReader, EncryptedHeadersListAsSuch) {
    for (const char* file : {"sharpcompress_Rar.encrypted_filesAndHeader.rar",
                             "sharpcompress_Rar5.encrypted_filesAndHeader.rar"}) {
        SCOPED_TRACE(file);
        const fixtures::Bytes bytes = fixture(file);
        if (bytes.empty()) GTEST_SKIP() << "no shared fixtures";
        put("e.rar", bytes);
        // This form of listArchive reads from an opened source and also reports why reading
        // stopped.
        ByteSource source;
        ASSERT_TRUE(source.open("e.rar"));
        ReadResult result;
        ASSERT_EQ(listArchive(listing, source, "e.rar", &result), ArchiveType::Rar);
        EXPECT_EQ(listing.headerLines[0],
                  "  Archive file type: RAR (headers encrypted)   Filename: e.rar\r\n");
        EXPECT_EQ(listing.lineCount(), 0);
        EXPECT_EQ(result.stopReason, "headers encrypted");
    }
}

// A self-extractor's archive may lie far behind the image its header declares; RAR's own tools
// look for the mark within the first MiB.
TEST_F(RarReader, BehindAProgramImage) {
    const fixtures::Bytes rar = fixture("sharpcompress_Rar5.solid.rar");
    const fixtures::Bytes rar4 = fixture("sharpcompress_Rar2.rar");
    if (rar.empty() || rar4.empty()) GTEST_SKIP() << "no shared fixtures";
    struct Case {
        const char* what;
        fixtures::Bytes file;
        ArchiveType type;
        int32_t offset;
    };
    // The archive begins at image + gap: for the far RAR 4 case, 2048 + 100000 = 102048.
    auto behind = [](const fixtures::Bytes& archive, uint32_t image, size_t gap) {
        return fixtures::mzProgram(archive, image, gap);
    };
    // Works on its own copy of the program. The eight inserted bytes push what follows back, so
    // the archive of that case starts at 4096 + 5000 + 8 = 9104, not 9096.
    auto withMark = [](fixtures::Bytes program, size_t at) {
        // A mark alone, as a self-extractor's code may hold it, is no archive.
        const char mark[] = "Rar!\x1A\x07\x01\x00";
        // The array has a ninth byte, the literal's terminator, which mark + 8 leaves out.
        program.insert(program.begin() + long(at), mark, mark + 8);
        return program;
    };
    // The case beyond the first MiB puts the archive at 4096 + 1048576 = 1052672, past the limit
    // of 1048576, and expects it not to be found.
    const std::vector<Case> cases = {
        {"RAR 5 right after the image", behind(rar, 14848, 0), ArchiveType::Rar, 14848},
        {"RAR 5 far behind the image", behind(rar, 14848, 210432 - 14848), ArchiveType::Rar,
         210432},
        {"RAR 4 far behind the image", behind(rar4, 2048, 100000), ArchiveType::Rar, 102048},
        {"a mark in the code before the archive", withMark(behind(rar, 4096, 5000), 1000),
         ArchiveType::Rar, 9104},
        {"beyond the first MiB", behind(rar, 4096, 1024 * 1024), ArchiveType::none, 0},
        {"an ELF program", fixtures::elfProgram(rar, 2048), ArchiveType::Rar, 2048},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        put("sfx.exe", c.file);
        int32_t offset = 0;
        EXPECT_EQ(detectArchiveType("sfx.exe", offset), c.type);
        // Without an archive there is no offset to compare and nothing to list.
        if (c.type == ArchiveType::none) continue;
        EXPECT_EQ(offset, c.offset);
        ASSERT_EQ(listArchive(listing, "sfx.exe"), ArchiveType::Rar);
        // A loose bound: DamagedAndCutShortHeaders expects 5 lines for the whole RAR 4 fixture and
        // 6 for the RAR 5 one.
        EXPECT_GE(listing.lineCount(), 3);
    }
}

// The line between the two outcomes is the archive block. Damage in the mark or in that block
// means the file is no RAR archive at all; damage after it keeps the type and gives a stop reason.
TEST_F(RarReader, DamagedAndCutShortHeaders) {
    const fixtures::Bytes rar5 = fixture("sharpcompress_Rar5.solid.rar");
    const fixtures::Bytes rar4 = fixture("sharpcompress_Rar2.rar");
    if (rar5.empty() || rar4.empty()) GTEST_SKIP() << "no shared fixtures";
    auto changed = [](fixtures::Bytes b, size_t at) {
        // XOR with a value other than zero is sure to change the byte, whatever the fixture holds
        // there.
        b[at] ^= 0x55;
        return b;
    };
    auto cut = [](const fixtures::Bytes& b, size_t length) {
        return fixtures::Bytes(b.begin(), b.begin() + long(length));
    };
    // RAR 4: mark (7) and archive block (13); the first member block starts at 20.
    // RAR 5: mark (8), then the archive block.
    struct Case {
        const char* what;
        fixtures::Bytes bytes;
        ArchiveType type;
        int lines;
        std::string reason;
    };
    // Offsets follow from the layout above. In RAR 4, byte 6 is the last of the mark, byte 9 lies
    // in the archive block (7 to 19), and 20 + 32 = 52 lies in the first member's header. A cut at
    // 30 leaves ten bytes of that header. Dropping the last 7 bytes takes away the end block,
    // which costs neither a line nor a stop reason.
    const std::vector<Case> cases = {
        {"RAR 4 whole", rar4, ArchiveType::Rar, 5, ""},
        {"RAR 4 mark changed", changed(rar4, 6), ArchiveType::none, 0, ""},
        {"RAR 4 no archive block", changed(rar4, 9), ArchiveType::none, 0, ""},
        {"RAR 4 member header CRC wrong", changed(rar4, 20 + 32), ArchiveType::Rar, 0,
         "member header CRC wrong"},
        {"RAR 4 cut in a member header", cut(rar4, 30), ArchiveType::Rar, 0,
         "block header cut short"},
        {"RAR 4 without its end block", cut(rar4, rar4.size() - 7), ArchiveType::Rar, 5, ""},
        {"RAR 5 whole", rar5, ArchiveType::Rar, 6, ""},
        {"RAR 5 archive block CRC wrong", changed(rar5, 9), ArchiveType::none, 0, ""},
        {"RAR 5 cut in the archive block", cut(rar5, 12), ArchiveType::none, 0, ""},
        {"RAR 5 cut after the archive block", cut(rar5, 30), ArchiveType::Rar, 0,
         "block header cut short"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        put("d.rar", c.bytes);
        ByteSource source;
        ASSERT_TRUE(source.open("d.rar"));
        ReadResult result;
        EXPECT_EQ(listArchive(listing, source, "d.rar", &result), c.type);
        // The same listing object serves the cases in turn, so a 0 after the whole archive's lines
        // also shows that a new call drops the old rows.
        EXPECT_EQ(listing.lineCount(), c.lines);
        if (c.type != ArchiveType::none) {
            EXPECT_EQ(result.stopReason, c.reason);
        }
    }
}

}  // namespace
