#include "puzzles/DailyChallenge.h"

#include <algorithm>

#include "app/Texts.h"
#include "app/Keys.h"
#include "app/TextUtil.h"

const DailyChallenge g_dailyChallenge[kNumDailyChallenges + 1] = {
    {1, "入門パックの問題を１問解く", "Solve a Beginner pack Q"},
    {2, "初級パックの問題を１問解く", "Solve a Easy pack Q"},
    {3, "中級パックの問題を１問解く", "Solve a Normal pack Q"},
    {4, "上級パックの問題を１問解く", "Solve a Hard pack Q"},
    {5, "難問パックの問題を１問解く", "Solve a Extreme pack Q"},
    {1, "毎日の問題を１問解く", "Solve a Daily Quests"},
    {2, "毎日の問題を３問解く", "Solve 3 Qs of the Daily Quests"},
    {3, "毎日の問題を５問解く", "Solve 5 Qs of the Daily Quests"},
    {5, "毎日の問題を10問解く", "Solve 10 Qs of the Daily Quests"},
    {3, "入門パックの#100を解く", "Solve #100 of the Beginner pack"},
    {4, "初級パックの#100を解く", "Solve #100 of the Easy pack"},
    {5, "中級パックの#100を解く", "Solve #100 of the Normal pack"},
    {6, "上級パックの#100を解く", "Solve #100 of the Hard pack"},
    {7, "難問パックの#100を解く", "Solve #100 of the Extreme pack"},
    {3, "ランダム入門問題を解く", "Solve a Random Beginner Q"},
    {4, "ランダム初級問題を解く", "Solve a Random Easy Q"},
    {5, "ランダム中級問題を解く", "Solve a Random Normal Q"},
    {6, "ランダム上級問題を解く", "Solve a Random Hard Q"},
    {3, "ノーヒントで入門問題を解く", "Solve a Beginner Q without hint"},
    {4, "ノーヒントで初級問題を解く", "Solve a Easy Q without hint"},
    {5, "ノーヒントで中級問題を解く", "Solve a Normal Q without hint"},
    {6, "ノーヒントで上級問題を解く", "Solve a Hard Q without hint"},
    {7, "ノーヒントで難問を解く", "Solve a Extreme Q without hint"},
    {1, "５分以下で入門問題を解く", "Solve a Beginner Q with <= 5 min"},
    {2, "５分以下で初級問題を解く", "Solve a Easy Q with <= 5 min"},
    {3, "５分以下で中級問題を解く", "Solve a Normal Q with <= 5 min"},
    {5, "５分以下で上級問題を解く", "Solve a Hard Q with <= 5 min"},
    {7, "５分以下で難問を解く", "Solve a Extreme Q with <= 5 min"},
    {2, "候補数字無しに入門を解く", "Solve a Beginner Q without memo"},
    {4, "候補数字無しに初級を解く", "Solve a Easy Q without memo"},
    {2, "Undo未使用で入門問題を解く", "Solve a Beginner Q without Undo"},
    {3, "Undo未使用で初級問題を解く", "Solve a Easy Q without Undo"},
    {4, "Undo未使用で中級問題を解く", "Solve a Normal Q without Undo"},
    {5, "Undo未使用で上級問題を解く", "Solve a Hard Q without Undo"},
    {6, "Undo未使用で難問を解く", "Solve a Extreme Q without Undo"},
    {2, "３分以下で入門問題を解く", "Solve a Beginner Q with <= 3 min"},
    {3, "３分以下で初級問題を解く", "Solve a Easy Q with <= 3 min"},
    {5, "３分以下で中級問題を解く", "Solve a Normal Q with <= 3 min"},
    {7, "３分以下で上級問題を解く", "Solve a Hard Q with <= 3 min"},
    {9, "３分以下で難問を解く", "Solve a Extreme Q with <= 3 min"},
    {1, "最後に数字1を入れて完成", "Solved with the number 1 last"},
    {1, "最後に数字2を入れて完成", "Solved with the number 2 last"},
    {1, "最後に数字3を入れて完成", "Solved with the number 3 last"},
    {1, "最後に数字4を入れて完成", "Solved with the number 4 last"},
    {1, "最後に数字5を入れて完成", "Solved with the number 5 last"},
    {1, "最後に数字6を入れて完成", "Solved with the number 6 last"},
    {1, "最後に数字7を入れて完成", "Solved with the number 7 last"},
    {1, "最後に数字8を入れて完成", "Solved with the number 8 last"},
    {1, "最後に数字9を入れて完成", "Solved with the number 9 last"},
    {0, nullptr, nullptr},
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

bool inTable(int ix) { return ix >= 0 && ix < kNumDailyChallenges; }

uint32_t drawChallenge() { return g_mt() % kNumDailyChallenges; }

}  // namespace

SolveRecord solveRecordFromGlobal(int seconds, bool usedHint, bool usedUndo, bool usedCandidates,
                                  int lastNumber) {
    SolveRecord r;
    r.mode = g.mode;
    r.difficulty = g.difficulty;
    r.qix = g.qix;
    r.dailyRecord = g.packRec;
    r.seconds = seconds;
    r.usedHint = usedHint;
    r.usedUndo = usedUndo;
    r.usedCandidates = usedCandidates;
    r.lastNumber = lastNumber;
    return r;
}

bool dailyChallengeMet(int ix, const SolveRecord& r) {
    if (!inTable(ix)) return false;
    const Rule& rule = kRules[ix];
    const bool atLevel = r.difficulty == rule.level;
    switch (rule.test) {
    case Test::Level: return atLevel;
    case Test::DailyCount:
        return r.mode == GameMode::Daily &&
               std::count(r.dailyRecord.begin(), r.dailyRecord.end(), '0') >= rule.arg;
    // Only a pack puzzle has a #100; a random or rank game keeps the qix of
    // the last pack question opened.
    case Test::Question100: return atLevel && r.mode == GameMode::Pack && r.qix == rule.arg;
    case Test::RandomMode: return atLevel && r.mode == GameMode::Random;
    case Test::NoHint: return atLevel && !r.usedHint;
    case Test::TimeAtMost: return atLevel && r.seconds <= rule.arg;
    case Test::NoMemo: return atLevel && !r.usedCandidates;
    case Test::NoUndo: return atLevel && !r.usedUndo;
    case Test::LastNumber: return r.lastNumber == rule.arg;
    }
    return false;
}

int64_t dailyChallengeCoins(int ix) { return inTable(ix) ? g_dailyChallenge[ix].coins : 0; }

const char* dailyChallengeText(int ix, bool jpn) {
    if (!inTable(ix)) return "";
    return jpn ? g_dailyChallenge[ix].ja : g_dailyChallenge[ix].en;
}

const char* dailyChallengeTitle(bool jpn) { return text(Text::DailyChallengeTitle, jpn); }

void chooseTodaysChallenge(const std::string& today) {
    if (keys::dcDate.get() == today) {
        const int32_t ix = keys::dcIX.get();
        if (inTable(ix)) {
            g.dcIX = ix;
            g.dcCleared = keys::dcCleared.get();
            return;
        }
        // An index no version of the game writes: choose today's challenge afresh.
    }
    setDcIX(static_cast<int32_t>(drawChallenge()));
    setDcCleared(false);
    keys::dcDate.set(today);
}

void chooseTodaysChallenge() { chooseTodaysChallenge(todayStr("/")); }

SkipResult skipDailyChallenge() {
    if (g.dcCleared) return SkipResult::Ignored;
    if (g.nCoin <= 0) return SkipResult::NoCoins;
    addCoins(-1);
    uint32_t ix;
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
    if (!dailyChallengeMet(g.dcIX, r)) return 0;
    const int64_t coins = dailyChallengeCoins(g.dcIX);
    setDcCleared(true);
    addCoins(static_cast<int32_t>(coins));
    return coins;
}

std::string dailyChallengeRewardText(int64_t coins, bool jpn) {
    return textf(Text::DailyChallengeReward, jpn, {std::to_string(coins)});
}
