#include <ctime>

#include "archive/archive.h"
#include "platform/dos/dos.h"

namespace archive {

MemberTime dosMemberTime(uint16_t date, uint16_t time) {
    dos::DosDateTime t = dos::unpackDateTime(date, time);
    return {t.year, t.month, t.day, t.hour, t.minute, t.second};
}

MemberTime unixMemberTime(uint32_t seconds) {
    std::time_t stamp = static_cast<std::time_t>(seconds);
    // localtime_r reads the zone once; localtime looks at /etc/localtime again on every call.
    static const bool zoneRead = (tzset(), true);
    (void)zoneRead;
    std::tm local{};
    if (localtime_r(&stamp, &local) == nullptr) return {};
    return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday,
            local.tm_hour,        local.tm_min,     local.tm_sec};
}

}  // namespace archive
