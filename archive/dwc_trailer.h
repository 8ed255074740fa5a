#pragma once

#include "archive/byte_source.h"

namespace archive {

// True when the file ends in a DWC trailer of the right size (searched as the DWC reader does).
bool hasDwcTrailer(ByteSource& file);

}  // namespace archive
