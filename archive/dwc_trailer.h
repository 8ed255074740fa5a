#pragma once

#include "archive/archive_file.h"

namespace archive {

// True when the file ends in a DWC trailer of the right size (searched as the DWC reader does).
bool hasDwcTrailer(ArchiveFile& file);

}  // namespace archive
