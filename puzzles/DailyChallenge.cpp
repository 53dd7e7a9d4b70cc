/*
 * Picks the day's challenge, tests a solve against it and pays its coins. One index selects a row
 * in two parallel tables: coins and task text in one, the condition in the other. Choosing today's
 * challenge has to come first, because skipping and paying work on g.dcIX and g.dcCleared and
 * don't look at the date. While the challenge is open a skip replaces the index; a payment closes
 * it, and from then on both calls leave coins and index alone until a fresh challenge is chosen.
 */
#include "puzzles/DailyChallenge.h"

#include <algorithm>

#include "app/Keys.h"
#include "app/TextUtil.h"
#include "app/Texts.h"

// A row's position is the number stored as "dcIX", so moving rows changes the task and reward of a
// day already stored. The terminator sits at index 49, which inTable() rejects.
const DailyChallenge g_dailyChallenge[kNumDailyChallenges + 1] = {
    {1, Text::ChallengePackBeginner},
    {2, Text::ChallengePackEasy},
    {3, Text::ChallengePackNormal},
    {4, Text::ChallengePackHard},
    {5, Text::ChallengePackExtreme},
    {1, Text::ChallengeDaily1},
    {2, Text::ChallengeDaily3},
    {3, Text::ChallengeDaily5},
    {5, Text::ChallengeDaily10},
    {3, Text::ChallengePackBeginner100},
    {4, Text::ChallengePackEasy100},
    {5, Text::ChallengePackNormal100},
    {6, Text::ChallengePackHard100},
    {7, Text::ChallengePackExtreme100},
    {3, Text::ChallengeRandomBeginner},
    {4, Text::ChallengeRandomEasy},
    {5, Text::ChallengeRandomNormal},
    {6, Text::ChallengeRandomHard},
    {3, Text::ChallengeNoHintBeginner},
    {4, Text::ChallengeNoHintEasy},
    {5, Text::ChallengeNoHintNormal},
    {6, Text::ChallengeNoHintHard},
    {7, Text::ChallengeNoHintExtreme},
    {1, Text::ChallengeFiveMinutesBeginner},
    {2, Text::ChallengeFiveMinutesEasy},
    {3, Text::ChallengeFiveMinutesNormal},
    {5, Text::ChallengeFiveMinutesHard},
    {7, Text::ChallengeFiveMinutesExtreme},
    {2, Text::ChallengeNoMemoBeginner},
    {4, Text::ChallengeNoMemoEasy},
    {2, Text::ChallengeNoUndoBeginner},
    {3, Text::ChallengeNoUndoEasy},
    {4, Text::ChallengeNoUndoNormal},
    {5, Text::ChallengeNoUndoHard},
    {6, Text::ChallengeNoUndoExtreme},
    {2, Text::ChallengeThreeMinutesBeginner},
    {3, Text::ChallengeThreeMinutesEasy},
    {5, Text::ChallengeThreeMinutesNormal},
    {7, Text::ChallengeThreeMinutesHard},
    {9, Text::ChallengeThreeMinutesExtreme},
    {1, Text::ChallengeLastDigit1},
    {1, Text::ChallengeLastDigit2},
    {1, Text::ChallengeLastDigit3},
    {1, Text::ChallengeLastDigit4},
    {1, Text::ChallengeLastDigit5},
    {1, Text::ChallengeLastDigit6},
    {1, Text::ChallengeLastDigit7},
    {1, Text::ChallengeLastDigit8},
    {1, Text::ChallengeLastDigit9},
    {0, Text::Count},
};

namespace {

// The condition of each challenge: one test, optionally bound to a level.
enum class Test {
    Level,       // the level alone
    DailyCount,  // a daily question, and at least `arg` '0's in the daily record
    Question100, // question index `arg` (99: #100) at the level
    RandomMode,  // random mode at the level
    NoHint,      // no hint at the level
    TimeAtMost,  // at most `arg` seconds at the level
    NoMemo,      // no candidates at the level
    NoUndo,      // no undo at the level
    LastNumber,  // digit `arg` placed last, any mode
};

// Parallel to g_dailyChallenge: the test, the level it is bound to (0 for
// none) and its count, seconds or digit.
struct Rule {
    Test test;
    int level;
    int arg;
};

// Rows must keep the order of g_dailyChallenge: row 9, {Question100, 1, 99}, is the condition for
// ChallengePackBeginner100, which pays 3. Leaving a row out still compiles, but the later rows
// then shift against their texts and the last becomes {Level, 0, 0}.
constexpr Rule kRules[kNumDailyChallenges] = {
    {Test::Level, 1, 0}, {Test::Level, 2, 0}, {Test::Level, 3, 0}, {Test::Level, 4, 0}, {Test::Level, 5, 0},
    {Test::DailyCount, 0, 1}, {Test::DailyCount, 0, 3}, {Test::DailyCount, 0, 5}, {Test::DailyCount, 0, 10},
    {Test::Question100, 1, 99}, {Test::Question100, 2, 99}, {Test::Question100, 3, 99},
    {Test::Question100, 4, 99}, {Test::Question100, 5, 99},
    {Test::RandomMode, 1, 0}, {Test::RandomMode, 2, 0}, {Test::RandomMode, 3, 0}, {Test::RandomMode, 4, 0},
    {Test::NoHint, 1, 0}, {Test::NoHint, 2, 0}, {Test::NoHint, 3, 0}, {Test::NoHint, 4, 0}, {Test::NoHint, 5, 0},
    {Test::TimeAtMost, 1, 300}, {Test::TimeAtMost, 2, 300}, {Test::TimeAtMost, 3, 300},
    {Test::TimeAtMost, 4, 300}, {Test::TimeAtMost, 5, 300},
    {Test::NoMemo, 1, 0}, {Test::NoMemo, 2, 0},
    {Test::NoUndo, 1, 0}, {Test::NoUndo, 2, 0}, {Test::NoUndo, 3, 0}, {Test::NoUndo, 4, 0}, {Test::NoUndo, 5, 0},
    {Test::TimeAtMost, 1, 180}, {Test::TimeAtMost, 2, 180}, {Test::TimeAtMost, 3, 180},
    {Test::TimeAtMost, 4, 180}, {Test::TimeAtMost, 5, 180},
    {Test::LastNumber, 0, 1}, {Test::LastNumber, 0, 2}, {Test::LastNumber, 0, 3},
    {Test::LastNumber, 0, 4}, {Test::LastNumber, 0, 5}, {Test::LastNumber, 0, 6},
    {Test::LastNumber, 0, 7}, {Test::LastNumber, 0, 8}, {Test::LastNumber, 0, 9},
};

// The upper bound is exclusive, so the terminating entry counts as outside.
bool inTable(int ix) { return ix >= 0 && ix < kNumDailyChallenges; }

// The remainder keeps the index in 0..48. Each call advances the shared generator g_mt.
uint32_t drawChallenge() { return g_mt() % kNumDailyChallenges; }

}  // namespace

bool dailyChallengeMet(int ix, const SolveRecord& r) {
    if (!inTable(ix)) return false;
    const Rule& rule = kRules[ix];
    // Rules with level 0 (DailyCount and LastNumber) don't consult this, so they hold at whatever
    // difficulty the solve reports.
    const bool atLevel = r.difficulty == rule.level;
    switch (rule.test) {
    case Test::Level: return atLevel;
    // Only '0' counts as solved here: with arg 3, the record "00=-------" gives 2 and fails,
    // "000=------" passes.
    case Test::DailyCount:
        return r.mode == GameMode::Daily &&
               std::count(r.dailyRecord.begin(), r.dailyRecord.end(), '0') >= rule.arg;
    // Only a pack puzzle has a #100; a random or rank game keeps the qix of
    // the last pack question opened.
    case Test::Question100: return atLevel && r.mode == GameMode::Pack && r.qix == rule.arg;
    case Test::RandomMode: return atLevel && r.mode == GameMode::Random;
    case Test::NoHint: return atLevel && !r.usedHint;
    // The limit itself passes: with arg 300, a solve of 300 seconds meets the rule and one of 301
    // does not.
    case Test::TimeAtMost: return atLevel && r.seconds <= rule.arg;
    case Test::NoMemo: return atLevel && !r.usedCandidates;
    case Test::NoUndo: return atLevel && !r.usedUndo;
    // The args run from 1 to 9, so a lastNumber of 0 (no digit placed) matches no rule.
    case Test::LastNumber: return r.lastNumber == rule.arg;
    }
    // Each enumerator returns inside the switch; this line only covers a value outside the enum.
    return false;
}

int64_t dailyChallengeCoins(int ix) { return inTable(ix) ? g_dailyChallenge[ix].coins : 0; }

const char* dailyChallengeText(int ix, bool jpn) {
    if (!inTable(ix)) return "";
    return text(g_dailyChallenge[ix].task, jpn);
}

const char* dailyChallengeTitle(bool jpn) { return text(Text::DailyChallengeTitle, jpn); }

void chooseTodaysChallenge(const std::string& today) {
    // The dates are compared as plain text, so the caller must always use the same format.
    if (keys::dcDate.get() == today) {
        const int32_t ix = keys::dcIX.get();
        if (inTable(ix)) {
            // Assigned directly rather than through setDcIX(), since the value has just come from
            // the store.
            g.dcIX = ix;
            g.dcCleared = keys::dcCleared.get();
            return;
        }
        // An index no version of the game writes: choose today's challenge afresh.
    }
    setDcIX(static_cast<int32_t>(drawChallenge()));
    setDcCleared(false);
    // Set last: as long as the stored date is the earlier one, the next launch draws again instead
    // of taking a half-made choice for today's.
    keys::dcDate.set(today);
}

void chooseTodaysChallenge() { chooseTodaysChallenge(todayStr("/")); }

SkipResult skipDailyChallenge() {
    // Tested before the coins, so a cleared challenge gives Ignored even when the balance is zero.
    if (g.dcCleared) return SkipResult::Ignored;
    if (g.nCoin <= 0) return SkipResult::NoCoins;
    addCoins(-1);
    uint32_t ix;
    // Draws again while the result equals the current index, so the coin always buys a different
    // task. This ends because the table has more than one row.
    do {
        ix = drawChallenge();
    } while (static_cast<int32_t>(ix) == g.dcIX);
    setDcIX(static_cast<int32_t>(ix));
    return SkipResult::Shuffled;
}

const char* noCoinsToShuffleText(bool jpn) {
    return text(Text::NoCoinsToShuffle, jpn);
}

int64_t payDailyChallenge(const SolveRecord& r) {
    if (g.dcCleared) return 0;
    // Example: index 39 is {TimeAtMost, 5, 180} and pays 9 coins, so a level 5 solve in 180
    // seconds returns 9, and one in 181 returns 0 and leaves the challenge open.
    if (!dailyChallengeMet(g.dcIX, r)) return 0;
    const int64_t coins = dailyChallengeCoins(g.dcIX);
    // Closing the challenge is what makes the reward a single payment: a later call on the same
    // day stops at the first test.
    setDcCleared(true);
    addCoins(static_cast<int32_t>(coins));
    return coins;
}

std::string dailyChallengeRewardText(int64_t coins, bool jpn) {
    return textf(Text::DailyChallengeReward, jpn, {std::to_string(coins)});
}
