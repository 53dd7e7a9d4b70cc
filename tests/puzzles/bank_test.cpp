// The whole bank on every run: pack sizes, the characters and givens of every
// puzzle, exactly one solution, the grade band of its level, all distinct.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <unordered_set>

#include "board/BBoard99.h"
#include "puzzles/Packs.h"

namespace {

// Only level 5 has packs of other sizes. Its seven listed sizes add up to 574, and three full
// packs of 100 bring it to the 874 checked at the end.
int expectedSize(int level, int packNo) {
    if (level != 5) return 100;
    switch (packNo) {
    case 3: return 81;
    case 4: return 91;
    case 6: return 75;
    case 7: return 75;
    case 8: return 81;
    case 9: return 82;
    case 10: return 89;
    default: return 100;
    }
}

struct Band {
    int minGivens, maxGivens, minScore, maxScore;  // score: max exclusive
};
// Levels 1 and 2 share a score range and differ only in givens. Above them the ranges meet without
// a gap: 99 fits level 2, 100 needs level 3. A negative score fails at every level.
Band bandOf(int level) {
    switch (level) {
    case 1: return {46, 49, 0, 100};
    case 2: return {23, 39, 0, 100};
    case 3: return {23, 39, 100, 1000};
    case 4: return {23, 39, 1000, 10000};
    default: return {23, 39, 10000, 2147483647};
    }
}

TEST(Bank, EveryPackHasItsSizeAndEveryPuzzleItsLevel) {
    int total = 0, byLevel[6] = {};
    std::unordered_set<std::string> seen;
    BBoard99 b;
    for (int k = 0; k < kNumPacks; ++k) {
        const PackItem& item = g_packItems[k];
        const int n = numQuestions(item.list);
        // An assertion here ends the whole test, so the totals below are reached only when each
        // pack has its size.
        ASSERT_EQ(n, expectedSize(item.level, item.packNo)) << packStem(k);
        total += n;
        byLevel[item.level] += n;
        const Band band = bandOf(item.level);
        for (int i = 0; i < n; ++i) {
            const std::string q = item.list[i];
            const std::string where = packStem(k) + " #" + std::to_string(i + 1) + " " + q;
            ASSERT_EQ(q.size(), 81u) << where;
            // Must come before the conversion to bytes, which subtracts '0' from anything but a
            // dot.
            ASSERT_TRUE(std::all_of(q.begin(), q.end(), [](char c) { return c == '.' || (c >= '1' && c <= '9'); }))
                << where;
            const int givens = static_cast<int>(std::count_if(q.begin(), q.end(), [](char c) { return c != '.'; }));
            EXPECT_GE(givens, band.minGivens) << where;
            EXPECT_LE(givens, band.maxGivens) << where;
            // The set spans all packs, so a repeat in another pack or level is caught too, but
            // only if the text is identical.
            EXPECT_TRUE(seen.insert(q).second) << "repeated: " << where;

            unsigned char bytes[81];
            for (int c = 0; c < 81; ++c) bytes[c] = q[c] == '.' ? 0 : static_cast<unsigned char>(q[c] - '0');
            b.setQuest(bytes);
            EXPECT_TRUE(b.checkCandPruDtm()) << "not exactly one solution: " << where;
            // Loaded again so that grading starts from the givens, whatever the solution check did
            // to the board.
            b.setQuest(bytes);
            const int score = b.calcDifficulty(false);
            EXPECT_GE(score, band.minScore) << where;
            EXPECT_LT(score, band.maxScore) << where;
        }
    }
    // The five level counts below add up to this total.
    EXPECT_EQ(total, 9874);
    EXPECT_EQ(byLevel[1], 1000);
    EXPECT_EQ(byLevel[2], 2000);
    EXPECT_EQ(byLevel[3], 3000);
    EXPECT_EQ(byLevel[4], 3000);
    EXPECT_EQ(byLevel[5], 874);
}

}  // namespace
