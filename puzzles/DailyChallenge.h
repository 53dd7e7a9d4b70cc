// The daily challenge: one task a day out of a fixed table of 49, paying 1 to
// 9 coins once when a solved puzzle meets it.
//
// State: g.dcIX / g.dcCleared mirror "dcIX" / "dcCleared", which hold for the
// day stored in "dcDate". The challenge is chosen at launch (a new day draws
// a fresh one), may be shuffled for a coin while open, and is evaluated by the
// puzzle screen after every solve.
#pragma once

#include <cstdint>
#include <string>

#include "app/Global.h"
#include "app/Texts.h"

struct DailyChallenge {
    int64_t coins;   // reward; 0 in the terminating entry
    Text task;       // the task, in the string table; Text::Count in the terminator
};

constexpr int kNumDailyChallenges = 49;
// 49 challenges, then {0, Text::Count}.
extern const DailyChallenge g_dailyChallenge[kNumDailyChallenges + 1];

// What the challenge test needs to know about one solve, read just after it.
struct SolveRecord {
    GameMode mode = GameMode::Pack;
    int difficulty = 0;      // pack level, random level, 1 for rank; a daily question keeps the set's before it
    int qix = 0;             // the question
    std::string dailyRecord; // today's record in daily mode, after the solved question was marked
    int seconds = 0;         // elapsed play time in whole seconds
    bool usedHint = false;
    bool usedUndo = false;
    bool usedCandidates = false; // any pencil mark: by hand, long touch or automatic
    int lastNumber = 0;      // digit placed last, 0 when none
};

// True when challenge `ix` is met by the solve; false for ix outside 0..48.
bool dailyChallengeMet(int ix, const SolveRecord& r);
// Reward of challenge ix; 0 outside 0..48.
int64_t dailyChallengeCoins(int ix);
// Task text of challenge ix in the language; "" outside 0..48.
const char* dailyChallengeText(int ix, bool jpn);
// "デイリー チャレンジ" / "Daily Challenge".
const char* dailyChallengeTitle(bool jpn);

// Today's challenge at launch, after the coin balance is loaded. When "dcDate"
// is today, g.dcIX and g.dcCleared are loaded from the store; otherwise (and
// when the stored index is outside 0..48, which only a damaged or foreign
// store holds) a new index is drawn from g_mt, "dcCleared" is reset and
// "dcDate" becomes today. The overload takes today's date ("yyyy/MM/dd").
void chooseTodaysChallenge();
void chooseTodaysChallenge(const std::string& today);

// The shuffle button's logic (doSkipDC without its display).
enum class SkipResult {
    Ignored,   // today's challenge is cleared: nothing happens
    Shuffled,  // one coin spent, a different challenge drawn and stored
    NoCoins,   // no coin to spend: the caller shows noCoinsToShuffleText()
};
SkipResult skipDailyChallenge();
// The message box text when shuffling without coins (title "Puzzora Sudoku").
const char* noCoinsToShuffleText(bool jpn);

// The challenge step of a solve: unless today's challenge is already cleared,
// tests it; when met, sets dcCleared (stored), adds the reward to the coins
// (stored) and returns the reward. 0 when nothing was paid.
int64_t payDailyChallenge(const SolveRecord& r);
// "You got N coins as a daily challenge reward." in the language.
std::string dailyChallengeRewardText(int64_t coins, bool jpn);
