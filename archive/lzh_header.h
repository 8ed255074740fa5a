// One LZH member header, of any of the header levels 0 to 3.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "archive/archive.h"
#include "archive/byte_source.h"

namespace archive {

struct LzhHeader {
    int level = 0;
    std::vector<uint8_t> bytes;   // the whole header as read
    uint32_t compressedSize = 0;  // member data after the header (and its extensions)
    uint32_t uncompressedSize = 0;
    std::string name;  // directory part joined with '/' for levels 2 and 3
    MemberTime time;
    uint16_t crcShown = 0;  // the CRC-16 of the member's data
    bool endMark = false;   // set when the read met the end mark or the end of the file
};

// Reads the header at the file's position and leaves the file at the member data. False at the
// end mark (a 0 byte) or at the end of the file (endMark set), on a short header or a wrong
// checksum.
bool readLzhHeader(ByteSource& file, LzhHeader& header);

}  // namespace archive
