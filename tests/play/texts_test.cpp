/*
 * Checks the strings and rank numbers that play/GameTexts.h builds from seconds, scores and flags.
 * Each expectation is an exact match, so a change in spacing, punctuation or the English/Japanese
 * choice fails here.
 */
#include "play/GameTexts.h"

#include <gtest/gtest.h>

using namespace play;

TEST(GameTexts, SecToRankBoundaries) {
    // Pairs sit on either side of a step: 59 s is still rank 0 and 60 s is rank 1. From 900 s the
    // rank stays at 25.
    struct { int t, r; } cases[] = {{0, 0},    {59, 0},   {60, 1},   {75, 2},   {119, 6},  {120, 7},
                                    {179, 9},  {180, 10}, {359, 15}, {360, 16}, {899, 24}, {900, 25},
                                    {5000, 25}};
    for (auto c : cases) EXPECT_EQ(secToRank(c.t), c.r) << c.t;
}

TEST(GameTexts, RankNamesInBothLanguages) {
    struct { int r; const char* en; const char* ja; } cases[] = {
        {0, " (GMaster)", "（名人）"}, {1, " (9-dan)", "（九段）"},   {9, " (shodan)", "（初段）"},
        {10, " (1-kyu)", "（1級）"},   {25, " (16-kyu)", "（16級）"}};
    for (auto c : cases) {
        EXPECT_EQ(rankString(c.r, false), c.en);
        EXPECT_EQ(rankString(c.r, true), c.ja);
    }
}

TEST(GameTexts, StatisticsLineAndRank) {
    EXPECT_EQ(statisticsLine(1, 75, 75, false, false), "N: 1, ave: 1:15, best: 1:15");
    // The rank comes from the best time, not the average: 75 s is rank 2, hence letter C and
    // 8-dan.
    EXPECT_EQ(statisticsLine(3, 600, 75, true, false), "N: 3, ave: 10:00, best: 1:15 Rank-C (8-dan)");
    EXPECT_EQ(statisticsLine(1, 1000, 1000, true, true), "N: 1, ave: 16:40, best: 16:40 Rank-Z（16級）");
}

TEST(GameTexts, GradeCheckAndMessages) {
    // The grade is the base-10 logarithm of the score: log10(339) is about 2.53. Score 0 has no
    // logarithm yet must print 0.00.
    EXPECT_EQ(gradeText(339, false), "Grade: 2.53");
    EXPECT_EQ(gradeText(0, true), "Grade: 0.00");
    EXPECT_EQ(gradeText(10000, false), "Grade: 4.00");
    EXPECT_EQ(gradeText(-1, false), "Grade: beyond the hints");
    EXPECT_EQ(gradeText(-1, true), "Grade: ヒントの解法外");
    EXPECT_EQ(spcText(51, 51), "#spc: 51/51");
    EXPECT_EQ(checkResultText(0, false), "There are no mistakes.");
    EXPECT_EQ(checkResultText(1, false), "There is one mistake.");
    EXPECT_EQ(checkResultText(3, false), "There are 3 mistakes.");
    EXPECT_EQ(checkResultText(2, true), "2箇所の間違いがあります。");
    // A promotion outranks a new best when both hold.
    EXPECT_EQ(solvedMessage(true, true, false), "Excellent, Rank promoted !");
    EXPECT_EQ(solvedMessage(false, true, false), "Excellent, best updated !");
    EXPECT_EQ(solvedMessage(false, false, true), "グッジョブ！");
    // The index counts from 0, the title from 1.
    EXPECT_EQ(titleText("BeginnerPack-3", true, 4), "BeginnerPack-3 #5");
}
