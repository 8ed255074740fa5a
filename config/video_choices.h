// The video choices, which the window kit keeps as its video-method flags.
#pragma once

#include "config/defaults_file.h"

namespace config {

// The kit's "set video method" numbers.
enum VideoMethod : int { direct = 0, snowFree = 1, bios = 2, mappingOn = 3, mappingOff = 4 };

// The kit's flags as the defaults file stores them.
VideoNumbers currentVideoNumbers();
// Numbers read from the defaults file: BIOS output or direct writes, then snow suppression
// when asked for (the kit takes it on a CGA adapter only), then the monochrome mapping.
void applyVideoNumbers(const VideoNumbers& video);

}  // namespace config
