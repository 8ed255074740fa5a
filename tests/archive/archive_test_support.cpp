/*
 * Gives each archive test a temporary host directory mapped as DOS drive C. SetUp must have made
 * that mapping before a reader can open by DOS name what put wrote through the host path. readFile
 * then fills a listing, and rows turns its member records into plain fields for comparison.
 * TearDown removes the directory with everything in it.
 */
#include "tests/archive/archive_test_support.h"

#include <stdlib.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>

#include "platform/dos/dos.h"

namespace archive_test {

int readFile(archive::DirectoryReader reader, archive::ArchiveListing& listing,
             const std::string& name, int32_t archiveOffset) {
    archive::ByteSource source;
    // A reader given a source that did not open reads nothing, and must not fail worse.
    const bool opened = source.open(name);
    // The reader is called before its result is joined with `opened`; written as one condition, a
    // failed open would skip the call.
    const bool listed = reader(listing, source, name, archiveOffset).listed;
    return opened && listed ? 0 : -1;
}

void ArchiveTest::SetUp() {
    std::string pattern = (std::filesystem::temp_directory_path() / "arctest-XXXXXX").string();
    // mkdtemp writes the final name over the X's in the string itself, so directory_ takes its
    // value from `pattern` only afterwards.
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    directory_ = pattern;
    std::string error;
    ASSERT_TRUE(dos::initDrivesFrom("C=" + directory_, directory_, error)) << error;
}

void ArchiveTest::TearDown() {
    std::error_code ignored;
    // With an error code the removal does not throw, so a leftover file cannot fail a test that
    // has passed.
    std::filesystem::remove_all(directory_, ignored);
}

std::string ArchiveTest::put(const std::string& name, const fixtures::Bytes& bytes) {
    // An existing file is replaced, so a test may reuse one name for several cases. The stream
    // closes on return, which puts the bytes on disk before a reader opens them.
    std::ofstream out(hostPath(name), std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
    return name;
}

fixtures::Bytes ArchiveTest::hostBytes(const std::string& name) const {
    std::ifstream in(hostPath(name), std::ios::binary);
    // A file that cannot be opened gives no bytes, the same as an empty one.
    return fixtures::Bytes(std::istreambuf_iterator<char>(in), {});
}

std::vector<std::string> ArchiveTest::putZipperInputs(const std::string& text, size_t partLength) {
    // SUB has to exist first, as opening a stream creates no directories.
    std::filesystem::create_directory(hostPath("SUB"));
    std::ofstream(hostPath("TEXT.TXT"), std::ios::binary) << text;
    std::ofstream(hostPath("SUB/PART.TXT"), std::ios::binary) << text.substr(0, partLength);
    std::ofstream(hostPath("EMPTY.TXT"), std::ios::binary) << "";
    return {"TEXT.TXT", "EMPTY.TXT", "SUB/PART.TXT"};
}

std::vector<Row> ArchiveTest::rows() const {
    std::vector<Row> out;
    for (const archive::MemberRecord& m : listing.members) {
        Row row;
        row.shownName = archive::shownName(m.storedName);
        row.size = m.uncompressedSize;
        row.method = m.methodText;
        row.compressedSize = m.compressedSize;
        row.ratio = archive::ratioPercent(m.uncompressedSize, m.compressedSize);
        row.date = archive::memberDateText(m.time);
        row.time = archive::memberTimeText(m.time);
        char iso[48];
        std::snprintf(iso, sizeof iso, "%04d-%02d-%02d", m.time.year, m.time.month, m.time.day);
        row.isoDate = iso;
        char crc[8];
        std::snprintf(crc, sizeof crc, "%04X", unsigned{m.crc});
        row.crc = crc;
        // The one field taken from the rendered report line: a line break inside it means that the
        // member needs two rows.
        row.twoRows = archive::reportLine(m).find('\n') != std::string::npos;
        out.push_back(row);
    }
    return out;
}

}  // namespace archive_test
