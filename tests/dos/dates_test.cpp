/*
 * Checks the packed DOS date and time words and the conversion of host seconds into them. Expected
 * host times are built through local time, so the results don't depend on the machine's time zone.
 */
#include <ctime>

#include "platform/dos/dos.h"
#include "tests/dos/temp_tree.h"

namespace {

int64_t localSeconds(int year, int month, int day, int hour, int minute, int second) {
    struct tm local = {};
    local.tm_year = year - 1900;
    local.tm_mon = month - 1;
    local.tm_mday = day;
    local.tm_hour = hour;
    local.tm_min = minute;
    local.tm_sec = second;
    // A negative value makes mktime work out for itself whether daylight saving applies on that
    // day.
    local.tm_isdst = -1;
    return static_cast<int64_t>(mktime(&local));
}

TEST(Dates, WordsPackAndUnpack) {
    // Years count from 1980 in the top seven bits, then come four bits of month and five of day:
    // 0, 1 and 1 give 32 + 1 = 0x0021. Seconds are stored halved, so 31 comes back as 30 below.
    EXPECT_EQ(dos::packDate(1980, 1, 1), 0x0021);
    EXPECT_EQ(dos::packDate(2107, 12, 31), 0xff9f);
    EXPECT_EQ(dos::packTime(23, 59, 59), 0xbf7d);
    dos::DosDateTime value =
        dos::unpackDateTime(dos::packDate(1994, 6, 15), dos::packTime(13, 45, 31));
    EXPECT_EQ(value.year, 1994);
    EXPECT_EQ(value.month, 6);
    EXPECT_EQ(value.day, 15);
    EXPECT_EQ(value.hour, 13);
    EXPECT_EQ(value.minute, 45);
    EXPECT_EQ(value.second, 30);
}

TEST(Dates, HostTimesInLocalTimeClampedToTheDosRange) {
    struct Case {
        int64_t seconds;
        uint16_t date, time;
    };
    const Case cases[] = {
        {localSeconds(1994, 6, 15, 13, 45, 31), dos::packDate(1994, 6, 15),
         dos::packTime(13, 45, 30)},
        {localSeconds(2024, 2, 29, 0, 0, 0), dos::packDate(2024, 2, 29), dos::packTime(0, 0, 0)},
        {localSeconds(1975, 7, 20, 12, 0, 0), dos::packDate(1980, 1, 1), dos::packTime(0, 0, 0)},
        {0, dos::packDate(1980, 1, 1), dos::packTime(0, 0, 0)},
        {localSeconds(2200, 5, 5, 5, 5, 5), dos::packDate(2107, 12, 31), dos::packTime(23, 59, 58)},
    };
    for (const Case& c : cases) {
        // No case expects 1 in either word, so an output that was left unwritten shows up.
        uint16_t date = 1, time = 1;
        dos::hostTimeToDos(c.seconds, date, time);
        EXPECT_EQ(date, c.date) << c.seconds;
        EXPECT_EQ(time, c.time) << c.seconds;
    }
}

}  // namespace
