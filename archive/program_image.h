// Where the code of a program file ends, for the archive a self-extracting program carries
// behind it: a DOS image (MZ header), a Windows image behind its DOS stub (PE or NE), or a
// Linux program (ELF).
#pragma once

#include <cstddef>
#include <cstdint>

#include "archive/byte_source.h"

namespace archive {

// `head` holds the first `count` bytes of the file. The file position after the image, or -1
// when the file is no program of these kinds or its headers do not read. Moves the file's
// position.
int32_t programImageEnd(ByteSource& file, const uint8_t* head, size_t count);

}  // namespace archive
