// The uniqueness test: result, count, first solution and the state left behind, for
// the fast counter and for the plain search alike.
#include <gtest/gtest.h>

#include <algorithm>

#include "board_fixtures.h"

using fixtures::kGrid;

namespace {

enum class Solver { Fast, Basic };

bool runTest(BBoard99& b, Solver s) { return s == Solver::Fast ? b.checkCandPruDtm() : b.checkCandPruDtmBasic(); }

class Uniqueness : public ::testing::TestWithParam<Solver> {};

// After zero or one solution, the board is as the clues alone make it.
void expectRestState(const BBoard99& b) {
    for (int i = 0; i < 81; ++i) {
        EXPECT_EQ(b.m_cell[i], b.m_quest[i]) << i;
        EXPECT_EQ(b.m_fixed[i], b.m_quest[i] != 0) << i;
    }
    BBoard99 c;
    c.setupCandidate(b.m_quest);
    EXPECT_EQ(fixtures::cands(b), fixtures::cands(c));
    EXPECT_TRUE(b.m_bitsOffLog.empty());
    EXPECT_TRUE(b.m_dtmList.empty());
}

}  // namespace

TEST_P(Uniqueness, FilledGridIsItsOwnSolution) {
    BBoard99 b;
    fixtures::load(b, kGrid);
    EXPECT_TRUE(runTest(b, GetParam()));
    EXPECT_EQ(b.m_nAnswer, 1);
    EXPECT_EQ(b.ansText(), kGrid);
    expectRestState(b);
}

TEST_P(Uniqueness, EmptyPuzzleHasManyAndTheFirstGridInOrder) {
    BBoard99 b;
    unsigned char q[81] = {0};
    b.setQuest(q);
    EXPECT_FALSE(runTest(b, GetParam()));
    EXPECT_EQ(b.m_nAnswer, 2);
    EXPECT_EQ(b.ansText(), kGrid);
}

TEST_P(Uniqueness, DeadlyRectangleHasTwo) {
    BBoard99 b;
    fixtures::load(b, fixtures::deadlyRectangle());
    EXPECT_FALSE(runTest(b, GetParam()));
    EXPECT_EQ(b.m_nAnswer, 2);
    EXPECT_EQ(b.ansText(), kGrid);  // 1 before 2 in cell 0: the original grid comes first
}

TEST_P(Uniqueness, UnsolvableLeavesTheOldAnswer) {
    BBoard99 b;
    fixtures::load(b, kGrid);
    ASSERT_TRUE(runTest(b, GetParam()));
    // Same instance, new puzzle loaded by editing m_quest (as the generator does).
    BBoard99 fresh;
    fixtures::load(fresh, fixtures::kUnsolvable);
    std::memcpy(b.m_quest, fresh.m_quest, sizeof b.m_quest);
    EXPECT_FALSE(runTest(b, GetParam()));
    EXPECT_EQ(b.m_nAnswer, 0);
    EXPECT_EQ(b.ansText(), kGrid);
    expectRestState(b);

    // After setQuest the previous answer is gone.
    fixtures::load(b, fixtures::kUnsolvable);
    EXPECT_FALSE(runTest(b, GetParam()));
    EXPECT_EQ(b.ansText(), std::string(81, '.'));
}

TEST_P(Uniqueness, RepeatedTestOnAUniquePuzzleIsStable) {
    // Clues of the known grid thinned out while the answer stays unique.
    BBoard99 b;
    fixtures::load(b, kGrid);
    for (int i = 0; i < 81; i += 1) {
        const uint16_t keep = b.m_quest[i];
        b.m_quest[i] = 0;
        if (!runTest(b, GetParam())) b.m_quest[i] = keep;
    }
    const std::string q = b.qText();
    ASSERT_LT(std::count(q.begin(), q.end(), '.'), 81 - 17);
    ASSERT_GT(std::count(q.begin(), q.end(), '.'), 40);
    for (int round = 0; round < 2; ++round) {
        EXPECT_TRUE(runTest(b, GetParam()));
        EXPECT_EQ(b.m_nAnswer, 1);
        EXPECT_EQ(b.ansText(), kGrid);
        EXPECT_EQ(b.qText(), q);
        expectRestState(b);
    }
}

TEST_P(Uniqueness, ClueConflictsAreNotLookedAt) {
    // Two 1s in row 0 among the clues; the blanks alone decide.
    std::string p = kGrid;
    p[1] = '1';  // the grid's 2 in cell 1 becomes a second 1
    p[80] = '.';
    BBoard99 b;
    fixtures::load(b, p);
    // Cell 80 can only be 2 (its row, column and block hold everything else).
    EXPECT_TRUE(runTest(b, GetParam()));
    EXPECT_EQ(b.ansText(), p.substr(0, 80) + "2");
}

INSTANTIATE_TEST_SUITE_P(BothSolvers, Uniqueness, ::testing::Values(Solver::Fast, Solver::Basic),
                         [](const ::testing::TestParamInfo<Solver>& i) {
                             return i.param == Solver::Fast ? std::string("Fast") : std::string("Basic");
                         });

TEST(UniquenessSearch, StepPrimitives) {
    // makeBitsOffPruDtm logs every removal and queues cells left with one candidate;
    // on a contradiction it stops with the pair already logged.
    BBoard99 b;
    fixtures::blankSlate(b);
    fixtures::open(b, 1, {3, 4});
    fixtures::open(b, 9, {3});
    fixtures::open(b, 80, {3});  // not a peer of cell 0
    b.m_cell[0] = numberToBits(4);
    b.m_bitsOffLog.clear();
    b.m_dtmList.clear();
    EXPECT_TRUE(b.makeBitsOffPruDtm(0, numberToBits(4)));
    EXPECT_EQ(b.m_bitsOffLog, (std::vector<int32_t>{1, 0x00C}));
    EXPECT_EQ(b.m_dtmList, (std::vector<int32_t>{1}));
    EXPECT_EQ(b.m_cand[1], numberToBits(3));

    // Placing cell 1 = 3 empties cell 9 (same block): contradiction.
    EXPECT_FALSE(b.putDeterminedPos(0));
    EXPECT_TRUE(b.m_fixed[1]);
    EXPECT_EQ(b.m_cell[1], numberToBits(3));
    EXPECT_EQ(b.m_bitsOffLog.size(), 4u);
    EXPECT_EQ(b.m_bitsOffLog[2], 9);
    EXPECT_EQ(b.m_bitsOffLog[3], 0x004);
    EXPECT_EQ(b.m_cand[80], numberToBits(3));
}
