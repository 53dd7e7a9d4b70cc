// What the statistics screen draws beyond the counts: the last solving times
// of each set and the days whose daily questions were all solved.
//   solveTimes + suffix: the last kKeptTimes solves, oldest first
//   dqDays: the completed days of the last kKeptDays days, oldest first
#pragma once

#include <string>
#include <vector>

namespace play {

inline constexpr int kKeptTimes = 30;
inline constexpr int kKeptDays = 84; // 12 weeks

// The kept solving times of a set (suffix "RB".."RF", "RR" or a pack's), oldest first.
std::vector<int> recentTimes(const std::string& suffix);
// Adds a solve of `seconds`; the oldest beyond kKeptTimes are dropped.
void addSolveTime(const std::string& suffix, int seconds);

// The completed days ("yyyy/MM/dd"), oldest first, of the kKeptDays days up
// to `today`.
std::vector<std::string> completedDays(const std::string& today);
// Adds `today` (once); days more than kKeptDays - 1 days before it are dropped.
void addCompletedDay(const std::string& today);

// Days since 1970/01/01 of a "yyyy/MM/dd" date; false when it is none.
bool dayNumber(const std::string& date, long* out);
// The date `days` after 1970/01/01, as "yyyy/MM/dd".
std::string dateOfDay(long days);

} // namespace play
