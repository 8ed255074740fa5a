/*
 * Reads the kit's video flags out as 0 or 1 and sets them again from stored numbers, where any
 * nonzero value counts as on.
 */
#include "config/video_choices.h"

#include "platform/kit/video.h"

namespace config {

VideoNumbers currentVideoNumbers() {
    return {kit::useBiosVideo() ? 1 : 0, kit::cgaSnow() ? 1 : 0, kit::monochromeMapping() ? 1 : 0};
}

void applyVideoNumbers(const VideoNumbers& video) {
    kit::setVideoMethod(video.useBiosVideo != 0 ? bios : direct);
    if (video.cgaSnow != 0) kit::setVideoMethod(snowFree);
    kit::setVideoMethod(video.monochrome != 0 ? mappingOn : mappingOff);
}

}  // namespace config
