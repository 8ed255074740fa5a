// The ZIP central directory as an index from local header position to the sizes and CRC the
// directory records, for members whose local header leaves them out (flag bit 3).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "archive/byte_source.h"

namespace archive {

struct ZipCentralRecord {
    int64_t localHeaderAt = 0;  // file position of the member's local header
    uint32_t crc32 = 0;
    int64_t compressedSize = 0;  // the ZIP64 values where the 32-bit fields are too narrow
    int64_t uncompressedSize = 0;
    std::string name;  // as stored
    uint16_t madeBy = 0, flags = 0, method = 0, dosTime = 0, dosDate = 0;
    uint32_t externalAttributes = 0;
    size_t order = 0;  // the record's place in the directory
};

// Finds the end record in the last 64 KiB + 22 bytes of the file (not before archiveOffset)
// and reads the directory it names, sorted by local header position. The directory's offsets
// may count from the archive's start or from the file's start; the end record's own position
// decides; a ZIP64 end record, when one stands before the end record, gives the directory's
// size and offset. Empty when there is no usable directory. Leaves the file's position where it
// was.
std::vector<ZipCentralRecord> readZipCentralDirectory(ByteSource& file, int64_t archiveOffset);

// The record of the member whose local header is at `localHeaderAt`, or nullptr.
const ZipCentralRecord* findZipCentralRecord(const std::vector<ZipCentralRecord>& records,
                                             int64_t localHeaderAt);

}  // namespace archive
