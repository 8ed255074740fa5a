// A temporary drive C for each test, archive files written onto it, and the report lines read
// back as fields.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "archive/archive.h"
#include "archive/archive_kinds.h"
#include "tests/fixtures/archive_fixtures.h"

namespace archive_test {

// One member as the tests compare it, from its record.
struct Row {
    std::string shownName;
    int64_t size = -1;
    std::string method;
    int64_t compressedSize = -1;
    int64_t ratio = -1;
    std::string date, time, crc;
    bool twoRows = false;
    std::string isoDate;  // "2001-03-15", from the member record (not from a parsed line)
};

// Runs a directory reader on a file of drive C: 0 when it listed, -1 when it failed or the
// file would not open (the reader still runs, on nothing).
int readFile(archive::DirectoryReader reader, archive::ArchiveListing& listing,
             const std::string& name, int32_t archiveOffset = 0);

class ArchiveTest : public ::testing::Test {
  protected:
    void SetUp() override;
    void TearDown() override;

    // Writes the bytes as a file on drive C and returns its DOS name.
    std::string put(const std::string& name, const fixtures::Bytes& bytes);
    std::string hostPath(const std::string& name) const { return directory_ + "/" + name; }
    // The bytes of a file on drive C.
    fixtures::Bytes hostBytes(const std::string& name) const;
    // Writes TEXT.TXT (text), EMPTY.TXT and SUB/PART.TXT (text's first partLength bytes) for a
    // zipper to pack; returns their names in that order.
    std::vector<std::string> putZipperInputs(const std::string& text, size_t partLength);
    std::vector<Row> rows() const;

    std::string directory_;
    archive::ArchiveListing listing;
};

}  // namespace archive_test
