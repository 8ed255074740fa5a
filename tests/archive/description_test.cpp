// Descriptions taken from archives: the text rules on plain bytes, then FILE_ID.DIZ and
// DESC.SDI read out of archives that zip and jlha make at test time, and damaged ones.
#include <gtest/gtest.h>
#include <zlib.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "archive/description_member.h"
#include "archive/description_text.h"
#include "platform/dos/dos.h"
#include "tests/archive/archive_test_support.h"
#include "tests/archive/peer_tools.h"

namespace {

using namespace archive;
using namespace archive_test;
using Lines = std::vector<std::string>;

std::string numberedLines(int count) {
    std::string text;
    for (int i = 1; i <= count; ++i) text += "line " + std::to_string(i) + "\r\n";
    return text;
}

Lines firstNumbered(int count) {
    Lines lines;
    for (int i = 1; i <= count; ++i) lines.push_back("line " + std::to_string(i));
    return lines;
}

std::string sauceRecord(int comments) {
    std::string record = "SAUCE00" + std::string(121, ' ');
    record[104] = static_cast<char>(comments);
    return record;
}

struct TextCase {
    const char* name;
    std::string bytes;
    Lines lines;
};

// Cases are named in test names; the same name when one fails.
void PrintTo(const TextCase& c, std::ostream* out) {
    *out << c.name;
}

class DescriptionText : public ::testing::TestWithParam<TextCase> {};

TEST_P(DescriptionText, Lines) {
    EXPECT_EQ(descriptionLines(GetParam().bytes), GetParam().lines);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DescriptionText,
    ::testing::Values(
        TextCase{"OneLine", "A fine utility\r\n", {"A fine utility"}},
        TextCase{"TenLines", numberedLines(10), firstNumbered(10)},
        TextCase{"TwelveKeepTen", numberedLines(12), firstNumbered(10)},
        TextCase{"CtrlZEnds", "Before\r\n\x1A junk\r\nmore junk", {"Before"}},
        TextCase{"SauceAfterCtrlZ", "Art\r\n\x1A" + sauceRecord(0), {"Art"}},
        TextCase{"SauceWithoutCtrlZ", "Art\r\n" + sauceRecord(0), {"Art"}},
        TextCase{"SauceComments", "Art\r\nCOMNT" + std::string(64, 'c') + sauceRecord(1), {"Art"}},
        TextCase{"ControlBytesGoTabStays", "A\aB\tC\x1B[1mD\x7F\x01", {"AB\tC[1mD"}},
        TextCase{"BlankEdgesTrailingBlanks",
                 "\r\n  \r\n\tFirst  \r\n\r\nThird\t \r\n \r\n\r\n",
                 {"\tFirst", "", "Third"}},
        TextCase{"BlankAfterTenthGoes", numberedLines(9) + "\r\n\r\nline 12\r\n", firstNumbered(9)},
        TextCase{"Cp437Kept",
                 "\xC9\xCD\xCD\xBB Box \xB0\xB1\xB2",
                 {"\xC9\xCD\xCD\xBB Box \xB0\xB1\xB2"}},
        TextCase{
            "Utf8Kept", "Gr\xC3\xBC\xC3\x9F \xE2\x95\x94", {"Gr\xC3\xBC\xC3\x9F \xE2\x95\x94"}},
        TextCase{"LoneCrAndLf", "one\rtwo\nthree", {"one", "two", "three"}},
        TextCase{"NothingLeft", "\x1A\r\nall after", {}},
        TextCase{"OnlyBlanks", " \r\n\t\r\n", {}}),
    [](const auto& param) { return std::string(param.param.name); });

TEST(DescriptionTextLimit, ReadsAtMost64KiB) {
    std::string text(100 * 1024, 'x');
    Lines lines = descriptionLines(text);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].size(), descriptionReadLimit);
}

// Archives made by the real archivers.
struct Packer {
    const char* name;
    std::vector<std::string> command;  // the archive's name and the members follow
    const char* archive;
    bool keepsPaths = true;  // arc stores the last part of a name only
};

void PrintTo(const Packer& packer, std::ostream* out) {
    *out << packer.name;
}

const Packer packers[] = {
    {"Zip", {"zip", "-q", "-X"}, "T.ZIP"},
    {"ZipStored", {"zip", "-q", "-X", "-0"}, "T.ZIP"},
    {"Jlha", {"jlha", "a"}, "T.LZH"},
    // These go through their archiver programs.
    {"Arc", {"arc", "a"}, "T.ARC", false},
    {"Arj", {"arj", "a", "-y"}, "T.ARJ"},
    {"ZipBzip2", {"zip", "-q", "-X", "-Z", "bzip2"}, "T.ZIP"},
};

class ArchiveDescriptions : public ArchiveTest, public ::testing::WithParamInterface<Packer> {
  protected:
    void write(const std::string& name, const std::string& text) {
        std::filesystem::path path = hostPath(name);
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary) << text;
    }
    // Packs the members (written first), returns the archive's DOS name.
    std::string pack(const std::vector<std::pair<std::string, std::string>>& members) {
        const Packer& packer = GetParam();
        std::vector<std::string> command = packer.command;
        command.push_back(packer.archive);
        for (const auto& [name, text] : members) {
            write(name, text);
            command.push_back(name);
        }
        EXPECT_EQ(runProgram(command, directory_).status, 0);
        return packer.archive;
    }
    std::string bytesOf(const std::string& name) {
        std::ifstream in(hostPath(name), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    void SetUp() override {
        ArchiveTest::SetUp();
        if (!onPath(GetParam().command[0])) GTEST_SKIP() << GetParam().command[0] << " missing";
        dos::setAdapterDirectory(ZORBEL_ARCHIVERS_DIR);
    }
    void TearDown() override {
        dos::setAdapterDirectory("");
        ArchiveTest::TearDown();
    }
};

const std::string readme = "Read me first\r\n";
const std::string art = "\xC9\xCD\xBB ART \xB2\xB2\r\n\x1Ajunk after the end\r\n" + sauceRecord(0);

struct MemberCase {
    const char* name;
    std::vector<std::pair<std::string, std::string>> members;
    DescriptionFound found;
    Lines lines;
};

const MemberCase memberCases[] = {
    {"OneLine",
     {{"README.TXT", readme}, {"FILE_ID.DIZ", "Super tool v1.0\r\n"}},
     DescriptionFound::found,
     {"Super tool v1.0"}},
    {"TenLines", {{"FILE_ID.DIZ", numberedLines(10)}}, DescriptionFound::found, firstNumbered(10)},
    {"TwelveLines",
     {{"FILE_ID.DIZ", numberedLines(12)}},
     DescriptionFound::found,
     firstNumbered(10)},
    {"BoxCtrlZSauce",
     {{"FILE_ID.DIZ", art}},
     DescriptionFound::found,
     {"\xC9\xCD\xBB ART \xB2\xB2"}},
    {"LowerCase", {{"file_id.diz", "small letters\n"}}, DescriptionFound::found, {"small letters"}},
    {"InSubdirectoryIgnored",
     {{"SUB/FILE_ID.DIZ", "deep\r\n"}, {"README.TXT", readme}},
     DescriptionFound::none,
     {}},
    {"DescSdiOnly",
     {{"DESC.SDI", "One line from SDI\r\n"}},
     DescriptionFound::found,
     {"One line from SDI"}},
    {"DizWinsOverSdi",
     {{"DESC.SDI", "from sdi\r\n"}, {"FILE_ID.DIZ", "from diz\r\n"}},
     DescriptionFound::found,
     {"from diz"}},
    {"None", {{"README.TXT", readme}}, DescriptionFound::none, {}},
    {"LargeDeflatable",
     {{"FILE_ID.DIZ", std::string(200000, 'z') + "\r\n"}},
     DescriptionFound::found,
     {std::string(descriptionReadLimit, 'z')}},
};

TEST_P(ArchiveDescriptions, Members) {
    for (const MemberCase& c : memberCases) {
        SCOPED_TRACE(c.name);
        if (!GetParam().keepsPaths && std::string(c.name) == "InSubdirectoryIgnored") continue;
        std::filesystem::remove(hostPath(GetParam().archive));
        ArchiveDescription description = readArchiveDescription(pack(c.members));
        EXPECT_EQ(description.found, c.found);
        EXPECT_EQ(description.lines, c.lines);
    }
}

TEST_P(ArchiveDescriptions, DamagedMemberGivesUnreadable) {
    std::string text;
    for (int i = 0; i < 40; ++i) text += "varied text " + std::to_string(i * 7919) + "\r\n";
    std::string name = pack({{"FILE_ID.DIZ", text}});
    std::string bytes = bytesOf(name);
    // the member's data sits behind its local header: spoil it in the middle
    size_t at = bytes.find("FILE_ID.DIZ") + 11 + 40;
    ASSERT_LT(at, bytes.size());
    bytes[at] = static_cast<char>(bytes[at] ^ 0x55);
    bytes[at + 1] = static_cast<char>(bytes[at + 1] ^ 0x55);
    std::ofstream(hostPath(name), std::ios::binary) << bytes;
    ArchiveDescription description = readArchiveDescription(name);
    EXPECT_NE(description.found, DescriptionFound::found);
    EXPECT_TRUE(description.lines.empty());
}

TEST_P(ArchiveDescriptions, TruncatedArchiveNeverFound) {
    std::string name = pack({{"README.TXT", readme}, {"FILE_ID.DIZ", numberedLines(10)}});
    std::string bytes = bytesOf(name);
    for (size_t keep : {size_t{0}, size_t{10}, bytes.size() / 2, bytes.size() - 3}) {
        std::ofstream(hostPath(name), std::ios::binary) << bytes.substr(0, keep);
        EXPECT_NE(readArchiveDescription(name).found, DescriptionFound::found) << keep;
    }
}

INSTANTIATE_TEST_SUITE_P(Packers, ArchiveDescriptions, ::testing::ValuesIn(packers),
                         [](const auto& param) { return std::string(param.param.name); });

// ZIP faults that zip itself does not make: sizes edited in the central directory, encryption.
class ZipDescriptionFaults : public ArchiveTest {
  protected:
    void SetUp() override {
        ArchiveTest::SetUp();
        if (!onPath("zip")) GTEST_SKIP() << "zip missing";
        std::ofstream(hostPath("FILE_ID.DIZ"), std::ios::binary) << numberedLines(200);
    }
    std::string bytesOf(const std::string& name) {
        std::ifstream in(hostPath(name), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    // The central record's uncompressed size set to `size`.
    void declareSize(const std::string& name, uint32_t size) {
        std::string bytes = bytesOf(name);
        size_t at = bytes.find("PK\1\2");
        ASSERT_NE(at, std::string::npos);
        for (int i = 0; i < 4; ++i) bytes[at + 24 + i] = static_cast<char>(size >> (8 * i));
        std::ofstream(hostPath(name), std::ios::binary) << bytes;
    }
};

TEST_F(ZipDescriptionFaults, EncryptedIsUnreadable) {
    ASSERT_EQ(runProgram({"zip", "-q", "-P", "secret", "E.ZIP", "FILE_ID.DIZ"}, directory_).status,
              0);
    EXPECT_EQ(readArchiveDescription("E.ZIP").found, DescriptionFound::unreadable);
}

TEST_F(ZipDescriptionFaults, DeclaredSizesThatLie) {
    ASSERT_EQ(runProgram({"zip", "-q", "D.ZIP", "FILE_ID.DIZ"}, directory_).status, 0);
    ASSERT_EQ(readArchiveDescription("D.ZIP").found, DescriptionFound::found);
    // far beyond what a description is, and smaller than the stream unpacks to
    for (uint32_t size : {1024u * 1024 * 1024, 0xFFFFFFFFu, 100u, 0u}) {
        declareSize("D.ZIP", size);
        EXPECT_EQ(readArchiveDescription("D.ZIP").found, DescriptionFound::unreadable) << size;
    }
}

// FILE_ID.DIZ of 1 GiB of zeros, as zip writes a member it deflates from a pipe (`head -c 1G
// /dev/zero | zip -1 H.ZIP -`, renamed): a local header whose sizes are in its Zip64 extra
// field, real sizes in the directory. Made without deflating a gigabyte: a MiB of zeros deflated
// and fully flushed refers to nothing before it, so the member's data is that piece 1024 times
// over, then an empty last block.
std::string hugeZeroZip() {
    constexpr uint64_t piece = uint64_t{1} << 20, pieces = 1024, size = piece * pieces;
    const std::vector<Bytef> zeros(piece, 0);
    std::vector<Bytef> deflated(compressBound(piece) + 64);
    z_stream z{};
    EXPECT_EQ(deflateInit2(&z, 1, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY), Z_OK);
    z.next_in = const_cast<Bytef*>(zeros.data());
    z.avail_in = static_cast<uInt>(piece);
    z.next_out = deflated.data();
    z.avail_out = static_cast<uInt>(deflated.size());
    EXPECT_EQ(deflate(&z, Z_FULL_FLUSH), Z_OK);
    EXPECT_EQ(z.avail_in, 0u);
    const std::string one(reinterpret_cast<const char*>(deflated.data()), z.total_out);
    deflateEnd(&z);
    std::string data;
    for (uint64_t i = 0; i < pieces; ++i) data += one;
    data += std::string("\x03\x00", 2);  // the last block, empty
    uLong crc = crc32(0, zeros.data(), static_cast<uInt>(piece));
    const uLong pieceCrc = crc;
    for (uint64_t i = 1; i < pieces; ++i) crc = crc32_combine(crc, pieceCrc, piece);

    auto put = [](std::string& out, uint64_t value, int bytes) {
        for (int i = 0; i < bytes; ++i) out += static_cast<char>((value >> (8 * i)) & 0xFF);
    };
    const std::string name = "FILE_ID.DIZ";
    std::string zip = "PK\x03\x04";
    put(zip, 45, 2);  // version needed: Zip64
    put(zip, 4, 2);   // deflated fast
    put(zip, 8, 2);
    put(zip, 0x5021, 2);  // 10:01:02
    put(zip, 0x1C71, 2);  // 1994-03-17
    put(zip, crc, 4);
    put(zip, 0xFFFFFFFF, 4);
    put(zip, 0xFFFFFFFF, 4);
    put(zip, name.size(), 2);
    put(zip, 20, 2);
    zip += name;
    put(zip, 1, 2);  // Zip64 extra field: the sizes
    put(zip, 16, 2);
    put(zip, size, 8);
    put(zip, data.size(), 8);
    zip += data;
    const uint64_t centralAt = zip.size();
    zip += "PK\x01\x02";
    put(zip, 0x031E, 2);
    put(zip, 45, 2);
    put(zip, 4, 2);
    put(zip, 8, 2);
    put(zip, 0x5021, 2);
    put(zip, 0x1C71, 2);
    put(zip, crc, 4);
    put(zip, data.size(), 4);
    put(zip, size, 4);
    put(zip, name.size(), 2);
    put(zip, 0, 8);              // extra, comment, disk, internal attributes
    put(zip, 0x11800000ull, 4);  // -rw-------
    put(zip, 0, 4);              // the local header's offset
    zip += name;
    const uint64_t centralSize = zip.size() - centralAt;
    zip += "PK\x05\x06";
    put(zip, 0, 4);
    put(zip, 1, 2);
    put(zip, 1, 2);
    put(zip, centralSize, 4);
    put(zip, centralAt, 4);
    put(zip, 0, 2);
    return zip;
}

// A member of 1 GiB is never unpacked.
TEST_F(ZipDescriptionFaults, HugeDeflatedMemberIsNotUnpacked) {
    std::ofstream(hostPath("H.ZIP"), std::ios::binary) << hugeZeroZip();
    ArchiveDescription description = readArchiveDescription("H.ZIP");
    EXPECT_EQ(description.found, DescriptionFound::unreadable);
    EXPECT_TRUE(description.lines.empty());
}

TEST_F(ZipDescriptionFaults, NotAnArchiveOrMissing) {
    std::ofstream(hostPath("PLAIN.TXT"), std::ios::binary) << "just text\r\n";
    EXPECT_EQ(readArchiveDescription("PLAIN.TXT").found, DescriptionFound::none);
    EXPECT_EQ(readArchiveDescription("NOSUCH.ZIP").found, DescriptionFound::none);
}

}  // namespace

namespace {

// ZOO, which no Debian tool writes: built here with a stored FILE_ID.DIZ and read through the
// ZOO program's extraction; a CRC that does not match gives unreadable.
class ZooDescription : public ArchiveTest {
  protected:
    void SetUp() override {
        ArchiveTest::SetUp();
        if (!onPath("unar")) GTEST_SKIP() << "unar missing";
        dos::setAdapterDirectory(ZORBEL_ARCHIVERS_DIR);
    }
    void TearDown() override {
        dos::setAdapterDirectory("");
        ArchiveTest::TearDown();
    }
};

fixtures::ZooMember storedZoo(const std::string& name, const std::string& data) {
    fixtures::ZooMember m;
    m.name = name;
    m.date = 0x5021;
    m.data = data;
    m.compressedSize = m.uncompressedSize = static_cast<uint32_t>(data.size());
    m.fileCrc = fixtures::crc16Of(fixtures::Bytes(data.begin(), data.end()));
    return m;
}

TEST_F(ZooDescription, ThroughTheZooProgram) {
    struct Case {
        const char* what;
        uint16_t crcChange;
        DescriptionFound found;
        Lines lines;
    };
    const Case cases[] = {
        {"intact", 0, DescriptionFound::found, {"Zoo keeper 2.1", "feeds them all"}},
        {"its CRC wrong", 0x1234, DescriptionFound::unreadable, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fixtures::ZooMember diz = storedZoo("FILE_ID.DIZ", "Zoo keeper 2.1\r\nfeeds them all\r\n");
        diz.fileCrc = static_cast<uint16_t>(diz.fileCrc ^ c.crcChange);
        std::string name =
            put("T.ZOO", fixtures::zooArchive({storedZoo("README.TXT", "read me\r\n"), diz}));
        ArchiveDescription d = readArchiveDescription(name);
        EXPECT_EQ(d.found, c.found);
        EXPECT_EQ(d.lines, c.lines);
    }
}

// The ZOO program hands unar the description member alone: a member beside it that declares
// more than a description run may write (its data cut to a few bytes) is never unpacked, so it
// no longer keeps the description from being read. The tool still checks the member it reads.
TEST_F(ZooDescription, OnlyTheDescriptionMemberCounts) {
    struct Case {
        const char* what;
        uint32_t otherDeclares;
        uint16_t crcChange;
        DescriptionFound found;
    };
    const Case cases[] = {
        {"a member beside it declares 300 MiB", 300u * 1024 * 1024, 0, DescriptionFound::found},
        {"and its own CRC is wrong", 300u * 1024 * 1024, 0x1234, DescriptionFound::unreadable},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fixtures::ZooMember big = storedZoo("BIG.DAT", "cut short");
        big.uncompressedSize = c.otherDeclares;
        fixtures::ZooMember diz = storedZoo("FILE_ID.DIZ", "Small tool 1.0\r\n");
        diz.fileCrc = static_cast<uint16_t>(diz.fileCrc ^ c.crcChange);
        std::string name = put("B.ZOO", fixtures::zooArchive({big, diz}));
        ArchiveDescription d = readArchiveDescription(name);
        EXPECT_EQ(d.found, c.found);
        if (c.found == DescriptionFound::found) {
            EXPECT_EQ(d.lines, Lines{"Small tool 1.0"});
        }
    }
}

}  // namespace
