// Wall time and the local calendar, as the game sees them.
//
// The engine reads time only through its Clock. The system clock is the
// default; tests and the driver install a VirtualClock and step it, so every
// timer, action and transition moves exactly as far as they say.
#pragma once

#include <cstdint>

namespace engine {

// Broken-down local time.
struct CalendarTime {
    int year = 1970;  // e.g. 2025
    int month = 1;    // 1..12
    int day = 1;      // 1..31
    int hour = 0, minute = 0, second = 0;
    int weekday = 4;  // 0 Sunday .. 6 Saturday
};

class Clock {
public:
    virtual ~Clock() = default;
    // Microseconds since the Unix epoch.
    virtual int64_t nowMicros() const = 0;
    // The local calendar for a moment given in seconds since the epoch.
    virtual CalendarTime localTime(int64_t epochSeconds) const = 0;

    int64_t nowSeconds() const { return nowMicros() / 1000000; }
    CalendarTime localNow() const { return localTime(nowSeconds()); }
};

// The machine's clock and time zone.
class SystemClock : public Clock {
public:
    int64_t nowMicros() const override;
    CalendarTime localTime(int64_t epochSeconds) const override;
};

// A clock that moves only when told. Its local calendar has no time zone
// offset: the time it is set to is the local time the game sees.
class VirtualClock : public Clock {
public:
    // Starts at 2025-01-15 10:00:00 local time.
    VirtualClock();
    void setLocal(int year, int month, int day, int hour, int minute, int second);
    void setMicros(int64_t us) { now_ = us; }
    void advanceMicros(int64_t us) { now_ += us; }
    int64_t nowMicros() const override { return now_; }
    CalendarTime localTime(int64_t epochSeconds) const override;

    // Days since 1970-01-01 of a civil date (proleptic Gregorian).
    static int64_t daysFromCivil(int y, int m, int d);

private:
    int64_t now_ = 0;
};

} // namespace engine
