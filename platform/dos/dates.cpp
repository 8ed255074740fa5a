// DOS date and time words in local time.
#include <ctime>

#include "platform/dos/internal.h"

namespace dos {

namespace {

// Converts between Unix seconds and packed 16-bit DOS date and time words, going through local
// time both ways. hostTimeToDos splits the seconds into local fields and packs them; dosToHostTime
// unpacks the words and lets mktime rebuild the seconds. Seconds are halved when packed, so an odd
// second comes back one lower.
int clampInt(int value, int low, int high) {
    return value < low ? low : value > high ? high : value;
}

}  // namespace

// Clamps the year alone; month and day are just masked to their bits. 2024-03-15 gives 44 << 9 | 3
// << 5 | 15 = 0x586f.
uint16_t packDate(int year, int month, int day) {
    year = clampInt(year, 1980, 2107);
    return static_cast<uint16_t>(((year - 1980) << 9) | ((month & 0x0f) << 5) | (day & 0x1f));
}

uint16_t packTime(int hour, int minute, int second) {
    return static_cast<uint16_t>(((hour & 0x1f) << 11) | ((minute & 0x3f) << 5) |
                                 ((second / 2) & 0x1f));
}

DosDateTime unpackDateTime(uint16_t date, uint16_t time) {
    DosDateTime value;
    value.year = 1980 + (date >> 9);
    value.month = (date >> 5) & 0x0f;
    value.day = date & 0x1f;
    value.hour = time >> 11;
    value.minute = (time >> 5) & 0x3f;
    value.second = (time & 0x1f) * 2;
    return value;
}

void hostTimeToDos(int64_t unixSeconds, uint16_t& date, uint16_t& time) {
    time_t seconds = static_cast<time_t>(unixSeconds);
    struct tm local;
    if (localtime_r(&seconds, &local) == nullptr || local.tm_year + 1900 < 1980) {
        date = packDate(1980, 1, 1);
        time = packTime(0, 0, 0);
        return;
    }
    // Handled before packDate, whose clamp would change only the year and turn 2110-02-03 into
    // 2107-02-03.
    if (local.tm_year + 1900 > 2107) {
        date = packDate(2107, 12, 31);
        time = packTime(23, 59, 58);
        return;
    }
    date = packDate(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday);
    time = packTime(local.tm_hour, local.tm_min, local.tm_sec);
}

namespace detail {

int64_t dosToHostTime(uint16_t date, uint16_t time) {
    DosDateTime value = unpackDateTime(date, time);
    struct tm local = {};
    local.tm_year = value.year - 1900;
    // A zero month or day counts as 1, since mktime would otherwise roll back into the previous
    // year or month.
    local.tm_mon = (value.month > 0 ? value.month : 1) - 1;
    local.tm_mday = value.day > 0 ? value.day : 1;
    local.tm_hour = value.hour;
    local.tm_min = value.minute;
    local.tm_sec = value.second;
    // Negative leaves it to mktime to decide whether daylight saving time applies.
    local.tm_isdst = -1;
    return static_cast<int64_t>(mktime(&local));
}

}  // namespace detail
}  // namespace dos
