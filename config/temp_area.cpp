/*
 * Asks for a new temporary path, showing the current one as the default; a cancelled or empty
 * answer keeps that path and skips the save.
 */
#include "config/settings.h"
#include "platform/kit/text.h"

namespace config {

void setTempArea(Settings& settings, const Services& services) {
    trimTrailingWhiteSpace(settings.tempPath);
    std::string typed;
    std::string title = kit::formatText("[ Default: %s ]", settings.tempPath.c_str());
    if (!services.promptWithDefault(80, "New tmp area ==> ", title, typed) || typed.empty()) return;
    settings.tempPath = typed;  // as typed: no trimming, no backslash
    saveDefaults(settings, services);
}

}  // namespace config
