/*
 * Reads time from the machine or from a counter moved by hand, and breaks seconds since 1970 down
 * into a calendar date. The system half asks the C++ and C libraries, so its dates follow the
 * machine's time zone. The virtual half does its own integer arithmetic: setLocal encodes a date
 * into the counter and localTime decodes it, so both directions must change together.
 */
#include "engine/Clock.h"

#include <chrono>
#include <ctime>

namespace engine {

int64_t SystemClock::nowMicros() const {
    using namespace std::chrono;
    return duration_cast<microseconds>(system_clock::now().time_since_epoch()).count();
}

CalendarTime SystemClock::localTime(int64_t epochSeconds) const {
    std::time_t t = static_cast<std::time_t>(epochSeconds);
    std::tm tm{};
    localtime_r(&t, &tm);
    CalendarTime c;
    c.year = tm.tm_year + 1900;
    c.month = tm.tm_mon + 1;
    c.day = tm.tm_mday;
    c.hour = tm.tm_hour;
    c.minute = tm.tm_min;
    c.second = tm.tm_sec;
    c.weekday = tm.tm_wday;
    return c;
}

// Howard Hinnant's civil-date algorithm: days since 1970-01-01.
int64_t VirtualClock::daysFromCivil(int y, int m, int d) {
    // Years run from March here, which puts the leap day last. For 2025-01-15, y becomes 2024, era
    // 5, yoe 24, doy 320 and doe 9086, giving day 20103.
    y -= m <= 2;
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const int64_t yoe = y - era * 400;
    const int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}

VirtualClock::VirtualClock() { setLocal(2025, 1, 15, 10, 0, 0); }

void VirtualClock::setLocal(int year, int month, int day, int hour, int minute, int second) {
    int64_t s = daysFromCivil(year, month, day) * 86400 + hour * 3600 + minute * 60 + second;
    now_ = s * 1000000;
}

CalendarTime VirtualClock::localTime(int64_t epochSeconds) const {
    // Rounds down for times before 1970 too: -1 gives day -1 with rem 86399, which is 23:59:59 on
    // 31 December 1969.
    int64_t days = epochSeconds >= 0 ? epochSeconds / 86400 : -((-epochSeconds + 86399) / 86400);
    int64_t rem = epochSeconds - days * 86400;
    // Inverse of daysFromCivil.
    int64_t z = days + 719468;
    const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const int64_t doe = z - era * 146097;
    const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    int64_t y = yoe + era * 400;
    const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const int64_t mp = (5 * doy + 2) / 153;
    const int64_t d = doy - (153 * mp + 2) / 5 + 1;
    const int64_t m = mp + (mp < 10 ? 3 : -9);
    y += m <= 2;
    CalendarTime c;
    c.year = static_cast<int>(y);
    c.month = static_cast<int>(m);
    c.day = static_cast<int>(d);
    c.hour = static_cast<int>(rem / 3600);
    c.minute = static_cast<int>(rem / 60 % 60);
    c.second = static_cast<int>(rem % 60);
    int64_t wd = (days + 4) % 7; // 1970-01-01 was a Thursday
    // A negative day can leave a negative remainder: day -5 gives -1, moved up to 6, Saturday.
    c.weekday = static_cast<int>(wd < 0 ? wd + 7 : wd);
    return c;
}

} // namespace engine
