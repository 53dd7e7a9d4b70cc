/*
 * Turns dates, durations and numbers into text and cuts separated text into pieces. Each date
 * function without a clock passes the engine's clock to its twin that takes one. All dates end in
 * dateOf, whose zero padding makes four-digit years with the same separator sort as text in date
 * order.
 */
#include "app/TextUtil.h"


#include "engine/Clock.h"
#include "engine/Engine.h"

namespace {
std::string dateOf(const engine::CalendarTime& c, const std::string& sep) {
    return to_string0(c.year, 4) + sep + to_string0(c.month, 2) + sep + to_string0(c.day, 2);
}
} // namespace

std::string todayStr(const engine::Clock& clock, const std::string& sep) {
    return dateOf(clock.localNow(), sep);
}

std::string todayStr(const std::string& sep) { return todayStr(engine::engine().clock(), sep); }

std::string getNDaysAgoStr(const engine::Clock& clock, int n, const std::string& sep) {
    return dateOf(clock.localTime(clock.nowSeconds() - static_cast<int64_t>(n) * 86400), sep);
}

std::string getNDaysAgoStr(int n, const std::string& sep) {
    return getNDaysAgoStr(engine::engine().clock(), n, sep);
}

std::string yesterdayStr(const engine::Clock& clock) {
    // The calendar day before today's local date. Going back 86,400 s instead
    // would land two days back just after midnight when the day before had
    // only 23 hours (a change to summer time).
    engine::CalendarTime c = clock.localNow();
    // Day numbers carry over month and year ends: 1 January less one gives 31 December.
    int64_t days = engine::VirtualClock::daysFromCivil(c.year, c.month, c.day) - 1;
    engine::CalendarTime y = engine::VirtualClock().localTime(days * 86400);
    return dateOf(y, "/");
}

std::string yesterdayStr() { return yesterdayStr(engine::engine().clock()); }

std::string to_string0(int value, int width) {
    bool negative = value < 0;
    // Through int64 so that INT_MIN has a magnitude.
    std::string digits = std::to_string(negative ? -static_cast<int64_t>(value) : static_cast<int64_t>(value));
    // The sign counts towards the width, so -5 at width 3 gives "-05"; a longer number is never
    // cut.
    int fill = width - static_cast<int>(digits.size()) - (negative ? 1 : 0);
    return (negative ? "-" : "") + std::string(fill > 0 ? fill : 0, '0') + digits;
}

std::string secToMinSecString(int sec) {
    // INT32_MIN has no positive int counterpart, so it shows as INT32_MAX, one second short; -75
    // gives "-1:15".
    if (sec < 0) return "-" + secToMinSecString(sec == INT32_MIN ? INT32_MAX : -sec);
    // Minutes do not roll over into hours: 3600 gives "60:00".
    return std::to_string(sec / 60) + ":" + to_string0(sec % 60, 2);
}

std::string to_hexString(uint32_t value, bool lower) {
    const char* digits = lower ? "0123456789abcdef" : "0123456789ABCDEF";
    std::string out;
    // Runs at least once, so that 0 gives "0" and not an empty string.
    do {
        out.insert(out.begin(), digits[value & 0xF]);
        value >>= 4;
    } while (value != 0);
    return out;
}

std::vector<std::string> split(const std::string& text, char sep) {
    std::vector<std::string> out;
    std::size_t start = 0;
    // Empty pieces inside are kept, but a separator at the end adds none: "a,,b," gives "a", "",
    // "b".
    while (start < text.size()) {
        std::size_t at = text.find(sep, start);
        if (at == std::string::npos) {
            out.push_back(text.substr(start));
            break;
        }
        out.push_back(text.substr(start, at - start));
        start = at + 1;
    }
    return out;
}
