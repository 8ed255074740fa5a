#include <ctime>

#include "archive/archive.h"

namespace archive {

MemberTime dosMemberTime(uint16_t date, uint16_t time) {
    MemberTime t;
    t.year = 1980 + (date >> 9);
    t.month = (date >> 5) & 0x0F;
    t.day = date & 0x1F;
    t.hour = time >> 11;
    t.minute = (time >> 5) & 0x3F;
    t.second = (time & 0x1F) * 2;
    return t;
}

MemberTime unixMemberTime(uint32_t seconds) {
    std::time_t stamp = static_cast<std::time_t>(seconds);
    const std::tm* local = std::localtime(&stamp);
    if (local == nullptr) return {};
    return {local->tm_year + 1900, local->tm_mon + 1, local->tm_mday,
            local->tm_hour,        local->tm_min,     local->tm_sec};
}

}  // namespace archive
