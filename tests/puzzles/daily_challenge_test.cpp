// The daily challenge: its table, the condition of every entry at its
// boundaries, choosing at launch, shuffling and paying out.
#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "puzzles_fixture.h"
#include "app/Keys.h"
#include "puzzles/DailyChallenge.h"

namespace {

using Challenge = PuzzlesTest;

// Entries 0 to 48 are the real challenges and entry 49 is the terminator, with no coins,
// Text::Count as its task and an empty text. A row added or dropped moves the terminator and fails
// the checks after the loop.
TEST_F(Challenge, TableHas49EntriesAndATerminator) {
    for (int i = 0; i < kNumDailyChallenges; ++i) {
        SCOPED_TRACE(i);
        EXPECT_GE(g_dailyChallenge[i].coins, 1);
        EXPECT_LE(g_dailyChallenge[i].coins, 9);
        EXPECT_GT(std::strlen(dailyChallengeText(i, true)), 0u);
        EXPECT_GT(std::strlen(dailyChallengeText(i, false)), 0u);
        // The cast matters where plain char is signed: a byte above 127 would then be negative and
        // slip under the limit of 128.
        for (const char* c = dailyChallengeText(i, false); *c; ++c) EXPECT_LT(static_cast<unsigned char>(*c), 128);
    }
    EXPECT_EQ(g_dailyChallenge[49].coins, 0);
    EXPECT_EQ(g_dailyChallenge[49].task, Text::Count);
    EXPECT_STREQ(dailyChallengeText(49, false), "");
    // A few rows as the game shows them.
    EXPECT_STREQ(dailyChallengeText(0, false), "Solve a Beginner pack Q");
    EXPECT_STREQ(dailyChallengeText(8, true), "毎日の問題を10問解く");
    EXPECT_STREQ(dailyChallengeText(27, false), "Solve a Extreme Q with <= 5 min");
    EXPECT_STREQ(dailyChallengeText(30, true), "Undo未使用で入門問題を解く");
    EXPECT_EQ(g_dailyChallenge[39].coins, 9);
    EXPECT_STREQ(dailyChallengeText(48, false), "Solved with the number 9 last");
    EXPECT_STREQ(dailyChallengeText(22, true), "ノーヒントで難問を解く");
    EXPECT_STREQ(dailyChallengeText(49, false), "");
    // An index below the table must give 0 coins rather than read in front of the array.
    EXPECT_EQ(dailyChallengeCoins(-1), 0);
}

// One solve and every challenge it clears; all others must not be cleared.
struct Solve {
    // Printed with the challenge index when an expectation fails, since the loop over all solves
    // has no other way to tell them apart.
    const char* what;
    SolveRecord r;
    // The complete set of challenges this solve clears. An index left out is a claim too: that
    // challenge must report not met.
    std::set<int> met;
};

// A last number of 1 to 9 clears challenge 39 + last, so 1 gives 40 and 9 gives 48. Rows that pass
// 0 clear none of those nine.
SolveRecord rec(GameMode mode, int level, int qix, int seconds, bool hint, bool undo, bool cand, int last,
                std::string daily = "") {
    SolveRecord r;
    r.mode = mode;
    r.difficulty = level;
    // Zero-based, so puzzle #100 of a pack is 99. It counts for the #100 challenges in Pack mode
    // only, which the rows with a left-over 99 check.
    r.qix = qix;
    r.seconds = seconds;
    r.usedHint = hint;
    r.usedUndo = undo;
    r.usedCandidates = cand;
    r.lastNumber = last;
    // Daily solves are judged by the number of '0' characters here: one is enough for challenge 5,
    // three for 6, five for 7 and ten for 8. In a pack solve the same string clears nothing.
    r.dailyRecord = std::move(daily);
    return r;
}

// Short names keep each row of the table below on one line. The three flags stand in the order
// hint, undo, candidates.
constexpr bool Y = true, N = false;
const GameMode P = GameMode::Pack, R = GameMode::Random, D = GameMode::Daily, K = GameMode::Rank;

// Rows come in pairs around each limit. For Beginner, 180 s still clears the 3-minute challenge 35
// and 181 s does not, while 300 s clears the 5-minute challenge 23 and 301 s does not. The level
// counts in every mode, so a rank game at level 1 clears 0, but only a random game clears 14.
const std::vector<Solve>& solves() {
    static const std::vector<Solve> s = {
        {"pack beginner #100, clean, 180 s", rec(P, 1, 99, 180, N, N, N, 1), {0, 9, 18, 23, 28, 30, 35, 40}},
        {"pack beginner #99, 181 s, all aids", rec(P, 1, 98, 181, Y, Y, Y, 2), {0, 23, 41}},
        {"pack beginner #100, 301 s", rec(P, 1, 99, 301, Y, Y, Y, 3), {0, 9, 42}},
        {"pack beginner #101", rec(P, 1, 100, 999, Y, Y, Y, 0), {0}},
        {"random beginner, 300 s", rec(R, 1, 0, 300, Y, Y, Y, 4), {0, 14, 23, 43}},
        {"rank game, 179 s", rec(K, 1, 0, 179, Y, Y, Y, 5), {0, 23, 35, 44}},
        {"random easy, clean, 179 s", rec(R, 2, 0, 179, N, N, N, 5), {1, 15, 19, 24, 29, 31, 36, 44}},
        {"pack easy #100, 301 s", rec(P, 2, 99, 301, Y, Y, Y, 6), {1, 10, 45}},
        {"random normal, 180 s", rec(R, 3, 0, 180, Y, Y, Y, 6), {2, 16, 25, 37, 45}},
        {"pack normal #100, clean, 301 s", rec(P, 3, 99, 301, N, N, N, 7), {2, 11, 20, 32, 46}},
        {"random hard, 300 s", rec(R, 4, 0, 300, Y, Y, Y, 8), {3, 17, 26, 47}},
        {"pack hard #100, clean, 181 s", rec(P, 4, 99, 181, N, N, N, 9), {3, 12, 21, 26, 33, 48}},
        {"pack hard, 180 s, candidates", rec(P, 4, 5, 180, Y, Y, Y, 0), {3, 26, 38}},
        {"pack extreme #100, clean, 180 s", rec(P, 5, 99, 180, N, N, N, 9), {4, 13, 22, 27, 34, 39, 48}},
        {"random extreme, 301 s", rec(R, 5, 0, 301, Y, Y, Y, 0), {4}},
        // A random or rank game after #100 of a pack was opened keeps qix 99:
        // it is not #100 of a pack.
        {"random beginner after pack #100", rec(R, 1, 99, 999, Y, Y, Y, 0), {0, 14}},
        {"rank game after pack #100", rec(K, 1, 99, 999, Y, Y, Y, 0), {0}},
        {"random hard after pack #100", rec(R, 4, 99, 999, Y, Y, Y, 0), {3, 17}},
        {"level outside 1..5", rec(P, 0, 99, 1, N, N, N, 0), {}},
        {"level 6", rec(R, 6, 99, 1, N, N, N, 0), {}},
        {"daily, first solved", rec(D, 0, 0, 10, N, N, N, 0, "0---------"), {5}},
        {"daily, two solved", rec(D, 0, 1, 10, N, N, N, 0, "00--------"), {5}},
        {"daily, three solved", rec(D, 0, 2, 10, N, N, N, 0, "000-------"), {5, 6}},
        {"daily, four solved", rec(D, 0, 3, 10, N, N, N, 0, "-0-0-0-0--"), {5, 6}},
        {"daily, five solved", rec(D, 0, 4, 10, N, N, N, 0, "0-0-0-0-0-"), {5, 6, 7}},
        {"daily, nine solved", rec(D, 0, 8, 10, N, N, N, 0, "000000000-"), {5, 6, 7}},
        {"daily, ten solved", rec(D, 0, 9, 10, N, N, N, 0, "0000000000"), {5, 6, 7, 8}},
        {"daily, only '0' counts", rec(D, 0, 9, 10, N, N, N, 0, "1230123=--"), {5}},
        {"daily after a normal game", rec(D, 3, 9, 10, Y, Y, Y, 0, "0---------"), {2, 5, 25, 37}},
        {"pack record full of zeros", rec(P, 0, 9, 10, Y, Y, Y, 0, "0000000000"), {}},
    };
    return s;
}

// Every solve is held against all 49 challenges in both directions, so a condition that is too
// wide fails just as one that is too narrow.
TEST_F(Challenge, EveryConditionAtItsBoundaries) {
    std::set<int> seen;
    for (const Solve& s : solves()) {
        for (int ix = 0; ix < kNumDailyChallenges; ++ix)
            EXPECT_EQ(dailyChallengeMet(ix, s.r), s.met.count(ix) == 1) << s.what << ": challenge " << ix;
        EXPECT_FALSE(dailyChallengeMet(-1, s.r));
        EXPECT_FALSE(dailyChallengeMet(49, s.r));
        // Collects what the rows cover. Without the size check at the end, a challenge that can
        // never be met would pass unnoticed if no row claimed it.
        seen.insert(s.met.begin(), s.met.end());
    }
    EXPECT_EQ(seen.size(), 49u) << "every challenge is cleared by some solve above";
}

// Walks through three launches: a first one that draws and stores, a second on the same date that
// must read the stored state back, and one on a later date that must start over.
TEST_F(Challenge, ChosenOncePerDayAndResetOnANewDay) {
    chooseTodaysChallenge("2024/05/01");
    const int first = g.dcIX;
    EXPECT_GE(first, 0);
    EXPECT_LT(first, 49);
    EXPECT_FALSE(g.dcCleared);
    EXPECT_EQ(keys::dcDate.get(), "2024/05/01");
    EXPECT_EQ(keys::dcIX.get(), first);
    setDcCleared(true);

    // A second launch on the same day: the same challenge, still cleared.
    g = Global();
    // Another seed makes a fresh draw unlikely to land on the same index, so the match below
    // points to the stored value.
    g_mt.seed(999);
    chooseTodaysChallenge("2024/05/01");
    EXPECT_EQ(g.dcIX, first);
    EXPECT_TRUE(g.dcCleared);

    // The next day: drawn afresh and open again.
    chooseTodaysChallenge("2024/05/02");
    // The new index is not compared with the old one, because a fresh draw may hit the same
    // challenge by chance.
    EXPECT_FALSE(g.dcCleared);
    EXPECT_FALSE(keys::dcCleared.get());
    EXPECT_EQ(keys::dcDate.get(), "2024/05/02");
    EXPECT_EQ(keys::dcIX.get(), g.dcIX);
}

TEST_F(Challenge, DrawIsTheNextSharedDrawModulo49) {
    // The copy is taken before the call, so its next output is the number the call will draw. That
    // output is unsigned, so the remainder is always 0 to 48.
    std::mt19937 copy = g_mt;
    chooseTodaysChallenge("2024/05/01");
    EXPECT_EQ(g.dcIX, static_cast<int>(copy() % 49));
}

TEST_F(Challenge, StoredIndexOutsideTheTableIsDrawnAgain) {
    // The values lie just below the table, on its terminator and far beyond it.
    for (int bad : {-1, 49, 1000}) {
        SCOPED_TRACE(bad);
        // The stored date is already today, so only the bad index can cause the new draw. The
        // cleared flag belonged to that unusable entry and must fall with it.
        keys::dcDate.set("2024/05/01");
        keys::dcIX.set(bad);
        keys::dcCleared.set(true);
        std::mt19937 copy = g_mt;
        chooseTodaysChallenge("2024/05/01");
        EXPECT_EQ(g.dcIX, static_cast<int>(copy() % 49));
        EXPECT_EQ(keys::dcIX.get(), g.dcIX);
        EXPECT_FALSE(g.dcCleared);
        EXPECT_FALSE(keys::dcCleared.get());
        EXPECT_EQ(keys::dcDate.get(), "2024/05/01");
    }
}

TEST_F(Challenge, ShuffleSpendsACoinAndNeverRepeats) {
    chooseTodaysChallenge("2024/05/01");
    // As many coins as rounds, so the balance reaches exactly 0 if each shuffle costs one.
    setCoins(300);
    for (int i = 0; i < 300; ++i) {
        const int before = g.dcIX;
        ASSERT_EQ(skipDailyChallenge(), SkipResult::Shuffled);
        // A plain draw from 49 would repeat the current challenge about once in 49 rounds, so 300
        // rounds would almost surely show it.
        ASSERT_NE(g.dcIX, before);
        ASSERT_GE(g.dcIX, 0);
        ASSERT_LT(g.dcIX, 49);
    }
    EXPECT_EQ(g.nCoin, 0);
    EXPECT_EQ(keys::nCoin.get(), 0);
    EXPECT_EQ(keys::dcIX.get(), g.dcIX);
    EXPECT_EQ(keys::dcDate.get(), "2024/05/01");
}

TEST_F(Challenge, LastCoinThenNoCoinsThenCleared) {
    chooseTodaysChallenge("2024/05/01");
    setCoins(1);
    ASSERT_EQ(skipDailyChallenge(), SkipResult::Shuffled);
    EXPECT_EQ(keys::nCoin.get(), 0);
    const int ix = g.dcIX;
    EXPECT_EQ(skipDailyChallenge(), SkipResult::NoCoins);
    // A refused shuffle must leave both the challenge and the balance as they were.
    EXPECT_EQ(g.dcIX, ix);
    EXPECT_EQ(g.nCoin, 0);
    setCoins(-3);  // a damaged store: no coin to spend either
    EXPECT_EQ(skipDailyChallenge(), SkipResult::NoCoins);
    EXPECT_EQ(g.nCoin, -3);

    // With coins in hand again, only the cleared flag can be the reason for the refusal: a cleared
    // challenge is not shuffled and costs nothing.
    setCoins(5);
    setDcCleared(true);
    EXPECT_EQ(skipDailyChallenge(), SkipResult::Ignored);
    EXPECT_EQ(g.nCoin, 5);
    EXPECT_EQ(g.dcIX, ix);
    EXPECT_EQ(std::string(noCoinsToShuffleText(false)),
              "can't shuffle because of no coins.\nYou can increase coins when you see reward ads.");
}

TEST_F(Challenge, PaysOnceADay) {
    chooseTodaysChallenge("2024/05/01");
    setDcIX(39);  // Extreme within 3 minutes: 9 coins
    setCoins(10);
    // The two solves differ by one second only, and both use every aid, so the time limit alone
    // decides.
    const SolveRecord slow = rec(P, 5, 0, 181, Y, Y, Y, 1);
    const SolveRecord fast = rec(P, 5, 0, 180, Y, Y, Y, 1);
    // A solve that misses the condition pays nothing and leaves the challenge open, so a later one
    // can still earn it.
    EXPECT_EQ(payDailyChallenge(slow), 0);
    EXPECT_FALSE(g.dcCleared);
    EXPECT_EQ(keys::nCoin.get(), 10);

    // Paying returns the coins, sets the cleared flag and stores the new balance: 10 + 9 = 19.
    EXPECT_EQ(payDailyChallenge(fast), 9);
    EXPECT_TRUE(g.dcCleared);
    EXPECT_TRUE(keys::dcCleared.get());
    EXPECT_EQ(g.nCoin, 19);
    EXPECT_EQ(keys::nCoin.get(), 19);

    EXPECT_EQ(payDailyChallenge(fast), 0);
    EXPECT_EQ(keys::nCoin.get(), 19);
    // The next launch on the same day still knows it has paid.
    g = Global();
    // Resetting g dropped balance and challenge alike. This call brings back the 19 coins and the
    // next one the cleared flag, which is what blocks a second payment.
    loadCoins();
    chooseTodaysChallenge("2024/05/01");
    EXPECT_EQ(payDailyChallenge(fast), 0);
    EXPECT_EQ(g.nCoin, 19);
}

TEST_F(Challenge, TextsOfTheBlockAndTheReward) {
    EXPECT_EQ(dailyChallengeRewardText(9, false), "You got 9 coins as a daily challenge reward.");
    EXPECT_EQ(dailyChallengeRewardText(3, true), "デイリーチャレンジ報酬として3コインをゲットしました。");
    EXPECT_STREQ(dailyChallengeTitle(true), "デイリー チャレンジ");
    EXPECT_STREQ(dailyChallengeTitle(false), "Daily Challenge");
}

}  // namespace
