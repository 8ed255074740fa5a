// One ARJ header: the basic header checked against its CRC-32, extended headers skipped.
#pragma once

#include <cstdint>
#include <vector>

#include "archive/byte_source.h"

namespace archive {

enum class ArjHeaderRead { ok, end, cutShort, damaged };

// Reads the header at the file's position into `basic` (the basic header's bytes) and leaves
// the file at what follows it: the member data, or the first local header after the main one.
ArjHeaderRead readArjHeader(ByteSource& file, std::vector<uint8_t>& basic);

// True when an ARJ main header starts at `at`. Moves the file's position.
bool isArjMainHeaderAt(ByteSource& file, int64_t at);

}  // namespace archive
