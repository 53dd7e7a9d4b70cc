/*
 * Checks the date, number and split helpers, largely through tables of inputs and expected
 * strings. The date helpers come in two forms: one takes a clock as an argument, the other reads
 * the clock set on the shared engine. A test of the second form lends the engine a local clock and
 * has to take it back before that clock goes out of scope. SummerTimeClock supplies days of 23 and
 * 25 hours, where 24 hours back and one calendar day back differ.
 */
#include <gtest/gtest.h>

#include "app/TextUtil.h"
#include "engine/Clock.h"
#include "engine/Engine.h"

namespace {

engine::VirtualClock clockAt(int y, int m, int d, int hh = 10, int mm = 0, int ss = 0) {
    engine::VirtualClock c;
    c.setLocal(y, m, d, hh, mm, ss);
    return c;
}

TEST(Dates, TodayUsesTwoDigitMonthAndDayWithTheGivenSeparator) {
    auto c = clockAt(2025, 1, 5);
    EXPECT_EQ(todayStr(c, "/"), "2025/01/05");
    EXPECT_EQ(todayStr(c, "-"), "2025-01-05");
    EXPECT_EQ(todayStr(c, ""), "20250105");
    EXPECT_EQ(todayStr(clockAt(2024, 12, 31, 23, 59, 59), "/"), "2024/12/31");
}

TEST(Dates, DaysAgoCrossesMonthYearAndLeapDay) {
    struct Case {
        int y, m, d, n;
        const char* want;
    } cases[] = {
        {2025, 3, 1, 1, "2025/02/28"},
        {2024, 3, 1, 1, "2024/02/29"},
        {2025, 1, 1, 1, "2024/12/31"},
        {2025, 1, 15, 0, "2025/01/15"},
        {2025, 1, 15, 365, "2024/01/16"},
        {2025, 1, 15, -1, "2025/01/16"}, // a negative count looks ahead
    };
    for (const Case& k : cases) {
        auto c = clockAt(k.y, k.m, k.d);
        EXPECT_EQ(getNDaysAgoStr(c, k.n, "/"), k.want) << k.y << "-" << k.m << "-" << k.d << " n=" << k.n;
    }
    // Exactly 86,400 s back: just after midnight stays on the day before.
    EXPECT_EQ(yesterdayStr(clockAt(2025, 1, 1, 0, 0, 1)), "2024/12/31");
}

// A zone that moves its clocks forward one hour at 2025-03-30 02:00 local
// time (so that day has 23 hours) and back again at 2025-10-26 03:00.
class SummerTimeClock : public engine::Clock {
public:
    int64_t nowMicros() const override { return now; }
    engine::CalendarTime localTime(int64_t t) const override {
        // t is in seconds, unlike now. The offset goes in first, so VirtualClock only has to turn
        // the shifted count into a date and time.
        return engine::VirtualClock().localTime(t + offsetAt(t));
    }
    // Sets the clock to a local time that exists in the zone.
    void setLocal(int y, int m, int d, int hh, int mm) {
        int64_t local = engine::VirtualClock::daysFromCivil(y, m, d) * 86400 + hh * 3600 + mm * 60;
        // Tries summer time first: 31 March 00:30 gives t = 30 March 23:30, where the offset is
        // 3600, so t stays. If the offset there is 0, t is the local count itself. 02:30 on 26
        // October occurs twice and resolves to the first pass.
        int64_t t = local - 3600;
        if (offsetAt(t) != 3600) t = local;
        now = t * 1000000;
    }
    int64_t now = 0;

private:
    static int64_t offsetAt(int64_t t) {
        int64_t on = engine::VirtualClock::daysFromCivil(2025, 3, 30) * 86400 + 2 * 3600;
        int64_t off = engine::VirtualClock::daysFromCivil(2025, 10, 26) * 86400 + 2 * 3600;
        return t >= on && t < off ? 3600 : 0;
    }
};

TEST(Dates, YesterdayIsTheCalendarDayBeforeAcrossClockChanges) {
    struct Case {
        int m, d, hh, mm;
        const char* today;
        const char* yesterday;
    } cases[] = {
        {3, 31, 0, 30, "2025/03/31", "2025/03/30"}, // the day before had 23 hours
        {3, 30, 23, 59, "2025/03/30", "2025/03/29"},
        {10, 27, 0, 30, "2025/10/27", "2025/10/26"}, // the day before had 25 hours
        {10, 26, 23, 30, "2025/10/26", "2025/10/25"},
        {1, 1, 0, 0, "2025/01/01", "2024/12/31"},
    };
    // Simply taking off 86,400 s would fail two rows: 31 March 00:30 would land on 29 March at
    // 23:30, and 26 October 23:30 on 00:30 of the same day.
    for (const Case& k : cases) {
        SummerTimeClock c;
        c.setLocal(2025, k.m, k.d, k.hh, k.mm);
        EXPECT_EQ(todayStr(c, "/"), k.today);
        EXPECT_EQ(yesterdayStr(c), k.yesterday) << k.today << " " << k.hh << ":" << k.mm;
        // The form the daily screen calls reads the engine's clock.
        engine::engine().setClock(&c);
        EXPECT_EQ(yesterdayStr(), k.yesterday) << k.today << " " << k.hh << ":" << k.mm;
        engine::engine().setClock(nullptr);
    }
}

TEST(Dates, FollowTheEngineClock) {
    auto c = clockAt(2026, 7, 9, 8, 30, 0);
    engine::engine().setClock(&c);
    EXPECT_EQ(todayStr("/"), "2026/07/09");
    EXPECT_EQ(yesterdayStr(), "2026/07/08");
    EXPECT_EQ(getNDaysAgoStr(10, "."), "2026.06.29");
    // 08:30 plus 16 hours is 00:30 on the 10th. The engine reads c through the pointer, so no
    // second setClock is needed.
    c.advanceMicros(int64_t(16) * 3600 * 1000000); // past midnight
    EXPECT_EQ(todayStr("/"), "2026/07/10");
    engine::engine().setClock(nullptr);
}

TEST(Numbers, ZeroPadding) {
    // The width is a minimum that counts the minus sign: -5 in width 3 gets one zero, while 123 in
    // width 2 is not cut.
    struct Case {
        int v, w;
        const char* want;
    } cases[] = {
        {7, 2, "07"}, {12, 2, "12"}, {123, 2, "123"}, {0, 3, "000"}, {5, 0, "5"}, {-5, 3, "-05"}, {2025, 4, "2025"},
    };
    for (const Case& k : cases) EXPECT_EQ(to_string0(k.v, k.w), k.want) << k.v << "," << k.w;
}

TEST(Numbers, MinutesAndSeconds) {
    // Minutes never roll over into hours, and a negative time carries a single sign in front: -65
    // is -1:05, not -1:-5.
    struct Case {
        int sec;
        const char* want;
    } cases[] = {
        {0, "0:00"}, {5, "0:05"}, {59, "0:59"}, {60, "1:00"}, {65, "1:05"},
        {600, "10:00"}, {3599, "59:59"}, {3600, "60:00"}, {6005, "100:05"}, {-65, "-1:05"},
    };
    for (const Case& k : cases) EXPECT_EQ(secToMinSecString(k.sec), k.want) << k.sec;
}

TEST(Numbers, Hexadecimal) {
    EXPECT_EQ(to_hexString(2048, true), "800");
    EXPECT_EQ(to_hexString(511, false), "1FF");
    EXPECT_EQ(to_hexString(511, true), "1ff");
    EXPECT_EQ(to_hexString(0, true), "0");
    EXPECT_EQ(to_hexString(0xFFFFFFFFu, false), "FFFFFFFF");
    EXPECT_EQ(to_hexString(0x0ABC0010u, true), "abc0010");
}

TEST(Text, Split) {
    using V = std::vector<std::string>;
    // A separator ends a piece, so one at the very end adds no empty piece after it: "1,2,,3,,"
    // has five separators and gives five pieces, and empty text gives none.
    struct Case {
        std::string text;
        char sep;
        V want;
    } cases[] = {
        {"", ' ', V{}},
        {"ab", ' ', V{"ab"}},
        {"a b", ' ', V{"a", "b"}},
        {"a  b ", ' ', V{"a", "", "b"}},
        {" a", ' ', V{"", "a"}},
        {",", ',', V{""}},
        {"1,2,,3,,", ',', V{"1", "2", "", "3", ""}},
        {"x\ny", '\n', V{"x", "y"}},
    };
    for (const Case& k : cases) EXPECT_EQ(split(k.text, k.sep), k.want) << "[" << k.text << "]";
}

} // namespace
