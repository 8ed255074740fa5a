#include "archive/date_text.h"

#include <cstdio>
#include <ctime>

#include "archive/archive.h"

namespace archive {

namespace {

std::string threeNumbers(const char* pattern, int a, int b, int c) {
    char text[40];
    std::snprintf(text, sizeof text, pattern, a, b, c);
    return text;
}

}  // namespace

std::string dosDateText(uint16_t date) {
    return threeNumbers("%02d-%02d-%02d", (date >> 5) & 0x0F, date & 0x1F, (date >> 9) + 80);
}

std::string dosTimeText(uint16_t time) {
    return threeNumbers("%02d:%02d:%02d", time >> 11, (time >> 5) & 0x3F, (time & 0x1F) * 2);
}

std::string lzhDateText(uint16_t date) {
    return threeNumbers("%02d-%02d-%02d", (date >> 5) & 0x0F, date & 0x1F,
                        (((date >> 9) & 0x7F) + 80) % 100);
}

void unixTimeTexts(uint32_t seconds, bool yearsSince1900, std::string& dateText,
                   std::string& timeText) {
    std::time_t stamp = static_cast<std::time_t>(seconds);
    const std::tm* local = std::localtime(&stamp);
    if (!local) {
        dateText = "00-00-00";
        timeText = "00:00:00";
        return;
    }
    int year = yearsSince1900 ? local->tm_year : local->tm_year % 100;
    dateText = threeNumbers("%02d-%02d-%02d", local->tm_mon + 1, local->tm_mday, year);
    timeText = threeNumbers("%02d:%02d:%02d", local->tm_hour, local->tm_min, local->tm_sec);
}

}  // namespace archive
