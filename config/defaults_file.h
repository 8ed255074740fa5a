// The twelve lines of ZORBEL.DEF, read and written without any screen.
#pragma once

#include <functional>
#include <string>

#include "config/settings.h"

namespace config {

// The three video numbers of lines 10 to 12, as they are stored.
struct VideoNumbers {
    int useBiosVideo = 0;
    int cgaSnow = 0;
    int monochrome = 0;
};

// Reads the file into `settings` and `video`. A file that ends early or holds a non-number
// leaves the rest empty, "N" or 0. False only when the file cannot be opened.
bool readDefaultsFile(const std::string& dosPath, Settings& settings, VideoNumbers& video);

enum class WriteResult { written, createFailed, writeFailed };

// Writes the twelve lines to a new file that replaces the old one only once it is whole.
// `afterCreate` runs before the lines are written. createFailed: the directory is missing.
WriteResult writeDefaultsFile(const std::string& dosPath, const Settings& settings,
                              const VideoNumbers& video,
                              const std::function<void()>& afterCreate = {});

}  // namespace config
