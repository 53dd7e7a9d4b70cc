/*
 * Keeps two comma-separated histories in the key store, solving times per suffix and completed
 * days, and converts dates to day numbers and back. Both adders work alike: they read the stored
 * text through the checking reader, append, and write the whole list back, so damaged or outdated
 * entries leave the store at the next add. The day window is measured with dayNumber, so it runs
 * correctly across month and year ends.
 */
#include "play/History.h"

#include <cstdio>
#include <cstdlib>
#include <sstream>

#include "app/Keys.h"

namespace play {

namespace {

std::vector<std::string> split(const std::string& s) {
    std::vector<std::string> out;
    std::stringstream in(s);
    std::string item;
    while (std::getline(in, item, ','))
        if (!item.empty()) out.push_back(item);
    return out;
}

std::string join(const std::vector<std::string>& items) {
    std::string out;
    for (const std::string& i : items) out += (out.empty() ? "" : ",") + i;
    return out;
}

} // namespace

std::vector<int> recentTimes(const std::string& suffix) {
    std::vector<int> out;
    for (const std::string& t : split(keys::solveTimes(suffix).get())) {
        char* end = nullptr;
        long v = std::strtol(t.c_str(), &end, 10);
        // A damaged entry is left out rather than drawn as a time.
        if (*end == '\0' && v >= 0 && v <= 359999) out.push_back(static_cast<int>(v));
    }
    if (out.size() > static_cast<std::size_t>(kKeptTimes)) out.erase(out.begin(), out.end() - kKeptTimes);
    return out;
}

void addSolveTime(const std::string& suffix, int seconds) {
    std::vector<int> times = recentTimes(suffix);
    times.push_back(seconds < 0 ? 0 : seconds);
    if (times.size() > static_cast<std::size_t>(kKeptTimes)) times.erase(times.begin(), times.end() - kKeptTimes);
    std::vector<std::string> items;
    for (int t : times) items.push_back(std::to_string(t));
    keys::solveTimes(suffix).set(join(items));
}

// Howard Hinnant's days-from-civil, for the proleptic Gregorian calendar.
bool dayNumber(const std::string& date, long* out) {
    int y = 0, m = 0, d = 0;
    char tail = 0;
    if (date.size() != 10 || std::sscanf(date.c_str(), "%4d/%2d/%2d%c", &y, &m, &d, &tail) != 3) return false;
    if (m < 1 || m > 12 || d < 1 || d > 31) return false;
    // Years are counted from March, so a leap day falls at the end of its year: 2000/02/29 belongs
    // to year 1999, and 2000/03/01 opens year 2000 with doy 0, giving day 11017.
    y -= m <= 2;
    long era = (y >= 0 ? y : y - 399) / 400;
    long yoe = y - era * 400;
    long doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    long doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    *out = era * 146097 + doe - 719468;
    return true;
}

std::string dateOfDay(long z) {
    z += 719468;
    long era = (z >= 0 ? z : z - 146096) / 146097;
    long doe = z - era * 146097;
    // Leap days are taken out before dividing by 365: for doe 146096 this is 145999 / 365 = 399,
    // where plain division would give 400, a year outside the era.
    long yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    long y = yoe + era * 400;
    long doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    long mp = (5 * doy + 2) / 153;
    long d = doy - (153 * mp + 2) / 5 + 1;
    long m = mp + (mp < 10 ? 3 : -9);
    y += m <= 2;
    char buf[80];
    std::snprintf(buf, sizeof buf, "%04ld/%02ld/%02ld", y, m, d);
    return buf;
}

std::vector<std::string> completedDays(const std::string& today) {
    long now = 0;
    std::vector<std::string> out;
    if (!dayNumber(today, &now)) return out;
    for (const std::string& day : split(keys::dqDays.get())) {
        long n = 0;
        // With now = 100, days 17 to 100 pass, 84 in all. The text comparison drops repeats and
        // entries out of order, since zero-padded dates sort as text.
        if (dayNumber(day, &n) && n <= now && n > now - kKeptDays && (out.empty() || out.back() < day))
            out.push_back(day);
    }
    return out;
}

void addCompletedDay(const std::string& today) {
    std::vector<std::string> days = completedDays(today);
    if (days.empty() || days.back() != today) days.push_back(today);
    keys::dqDays.set(join(days));
}

} // namespace play
