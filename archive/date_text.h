// Date and time texts of the formats whose stamps are not DOS words with years from 1900.
#pragma once

#include <cstdint>
#include <string>

namespace archive {

// LZH DOS words: the year within its century ("01" for 2001).
std::string lzhDateText(uint16_t date);
// A stamp in seconds since 1970 as local calendar time. `yearsSince1900` keeps the year as
// years since 1900 (DWC); otherwise the year within its century (LZH).
void unixTimeTexts(uint32_t seconds, bool yearsSince1900, std::string& dateText,
                   std::string& timeText);

}  // namespace archive
