// The CRC-32 that ARJ and RAR put on their headers.
#pragma once

#include <cstddef>
#include <cstdint>

namespace archive {

uint32_t crc32Of(const uint8_t* bytes, size_t count);

}  // namespace archive
