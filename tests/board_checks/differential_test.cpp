// The uniqueness test against a plain reference counter (oracle.h) on many boards, and
// the fast counter against the engine's plain search.
//
// Boards come from random complete grids with 20..50 cells blanked, in three kinds:
//   open       only blanks: unique and multi-solution boards
//   changed    one clue replaced by a digit that no clue of its houses holds: no
//              repeated clue, mostly no solution
//   repeated   one clue replaced by any other digit: often two equal clues in a house,
//              which the engine (and the reference) never compare with each other
// For every board: the result, m_nAnswer, m_ans (the first solution in cell order, or
// the earlier content when there is none) and the state the test leaves behind.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <random>
#include <string>

#include "board/BBoard99.h"
#include "board/FastSolve.h"
#include "tests/board_checks/oracle.h"

namespace {

std::string text81(const uint16_t v[81]) { return BBoard99::text(v); }

// Peers of a cell: same row, column or block.
bool arePeers(int a, int b) {
    return a != b && (a / 9 == b / 9 || a % 9 == b % 9 ||
                      (a / 27 == b / 27 && (a % 9) / 3 == (b % 9) / 3));
}

class BoardMaker {
public:
    explicit BoardMaker(uint32_t seed) : rng_(seed) { BBoard99::setSeed(static_cast<int>(seed)); }

    int below(int n) { return static_cast<int>(rng_() % static_cast<uint32_t>(n)); }

    // A random complete grid from the engine's own grid filler.
    void grid(uint16_t out[81]) {
        maker_.init();
        maker_.m_candStack.clear();
        ASSERT_TRUE(maker_.genQuest(0));
        std::memcpy(out, maker_.m_cell, 81 * sizeof(uint16_t));
    }

    // Blanks `blanks` distinct random cells.
    void blank(uint16_t q[81], int blanks) {
        int order[81];
        for (int i = 0; i < 81; ++i) order[i] = i;
        for (int i = 0; i < blanks; ++i) {
            const int j = i + below(81 - i);
            std::swap(order[i], order[j]);
            q[order[i]] = 0;
        }
    }

    int randomClue(const uint16_t q[81]) {
        for (;;) {
            const int ix = below(81);
            if (q[ix]) return ix;
        }
    }

    // Replaces one clue by a digit held by no clue of its houses; false when every
    // clue's houses hold all other digits.
    bool changeToFreeDigit(uint16_t q[81]) {
        for (int tries = 0; tries < 20; ++tries) {
            const int ix = randomClue(q);
            uint16_t used = q[ix];
            for (int o = 0; o < 81; ++o)
                if (arePeers(ix, o)) used |= q[o];
            uint16_t free = static_cast<uint16_t>(0x1FF & ~used);
            if (!free) continue;
            for (int k = below(__builtin_popcount(free)); k > 0; --k) free &= free - 1;
            q[ix] = static_cast<uint16_t>(free & -free);
            return true;
        }
        return false;
    }

    void changeToAnyDigit(uint16_t q[81]) {
        const int ix = randomClue(q);
        q[ix] = static_cast<uint16_t>(1u << ((bitsToNumber(q[ix]) + below(8)) % 9));
    }

private:
    std::mt19937 rng_;
    BBoard99 maker_;
};

struct Tally {
    int byCount[3] = {0, 0, 0};
};

// A pattern no solution can be: shows that m_ans is left alone.
constexpr uint16_t kUntouched = 0x0A5A;

// Runs one board through the engine (fast and plain) and the reference; returns the
// reference count.
int checkBoard(BBoard99& fast, BBoard99& plain, oracle::Counter& ref, const uint16_t q[81]) {
    uint16_t refAns[81];
    const int refCount = ref.run(q, 2, refAns);
    if (refCount == 0)
        for (uint16_t& v : refAns) v = kUntouched;

    unsigned char bytes[81];
    for (int i = 0; i < 81; ++i) bytes[i] = static_cast<unsigned char>(bitsToNumber(q[i]));
    BBoard99 expectCand;
    expectCand.setupCandidate(q);

    const std::string board = text81(q);
    for (BBoard99* b : {&fast, &plain}) {
        const bool isFast = b == &fast;
        b->setQuest(bytes);
        for (uint16_t& v : b->m_ans) v = kUntouched;
        const bool unique = isFast ? b->checkCandPruDtm() : b->checkCandPruDtmBasic();
        SCOPED_TRACE((isFast ? "checkCandPruDtm on " : "checkCandPruDtmBasic on ") + board);
        EXPECT_EQ(unique, refCount == 1);
        EXPECT_EQ(b->m_nAnswer, refCount);
        EXPECT_EQ(text81(b->m_ans), text81(refAns));
        EXPECT_EQ(std::memcmp(b->m_ans, refAns, sizeof refAns), 0);
        if (refCount <= 1) {
            EXPECT_EQ(std::memcmp(b->m_cell, b->m_quest, sizeof b->m_cell), 0);
            for (int i = 0; i < 81; ++i) EXPECT_EQ(b->m_fixed[i], q[i] != 0) << "cell " << i;
            EXPECT_EQ(std::memcmp(b->m_cand, expectCand.m_cand, sizeof b->m_cand), 0);
            EXPECT_TRUE(b->m_bitsOffLog.empty());
            EXPECT_TRUE(b->m_dtmList.empty());
        }
        if (::testing::Test::HasFailure()) return refCount;
    }
    return refCount;
}

TEST(UniquenessDifferential, AgreesWithReferenceOnRandomBoards) {
    BoardMaker maker(20240115);
    BBoard99 fast, plain;
    oracle::Counter ref;
    Tally open, changed, repeated;
    constexpr int kGrids = 4000;
    for (int g = 0; g < kGrids && !HasFailure(); ++g) {
        uint16_t full[81];
        maker.grid(full);
        ASSERT_FALSE(HasFatalFailure());
        uint16_t q[81];

        std::memcpy(q, full, sizeof q);
        maker.blank(q, 20 + maker.below(31));
        ++open.byCount[checkBoard(fast, plain, ref, q)];

        std::memcpy(q, full, sizeof q);
        maker.blank(q, 20 + maker.below(31));
        if (maker.changeToFreeDigit(q)) ++changed.byCount[checkBoard(fast, plain, ref, q)];

        std::memcpy(q, full, sizeof q);
        maker.blank(q, 20 + maker.below(31));
        maker.changeToAnyDigit(q);
        ++repeated.byCount[checkBoard(fast, plain, ref, q)];
    }
    // The mix must really hold every kind of board, or the comparison proves little.
    EXPECT_GT(open.byCount[1], 1000);
    EXPECT_GT(open.byCount[2], 500);
    EXPECT_GT(changed.byCount[0], 2000);
    EXPECT_GT(repeated.byCount[0], 1000);
    EXPECT_GT(repeated.byCount[1] + repeated.byCount[2], 200);
    const auto total = [](const Tally& t) { return t.byCount[0] + t.byCount[1] + t.byCount[2]; };
    EXPECT_GE(total(open) + total(changed) + total(repeated), 10000);
    RecordProperty("open_unique", open.byCount[1]);
    RecordProperty("open_multiple", open.byCount[2]);
    RecordProperty("changed_none", changed.byCount[0]);
    RecordProperty("repeated_none", repeated.byCount[0]);
}

// The fast counter's own limit: min(count, limit) and the same first solution for
// limits other than the engine's 2.
TEST(UniquenessDifferential, FastCounterHonoursItsLimit) {
    BoardMaker maker(77);
    oracle::Counter ref;
    for (int g = 0; g < 600 && !HasFailure(); ++g) {
        uint16_t q[81];
        maker.grid(q);
        maker.blank(q, 30 + maker.below(25));
        if (g % 3 == 1) maker.changeToAnyDigit(q);
        for (int limit : {1, 3, 5}) {
            uint16_t want[81], got[81];
            for (int i = 0; i < 81; ++i) want[i] = got[i] = kUntouched;
            const int n = ref.run(q, limit, want);
            EXPECT_EQ(fastCountSolutions(q, limit, got), n) << text81(q) << " limit " << limit;
            EXPECT_EQ(text81(got), text81(want)) << text81(q) << " limit " << limit;
            EXPECT_EQ(fastCountSolutions(q, limit, nullptr), n) << text81(q) << " limit " << limit;
        }
    }
}

// The candidates the counter hands back are setupCandidate's, for any masks (several
// bits, bits above 8) on the fixed cells.
TEST(UniquenessDifferential, ClueCandidatesEqualSetupCandidate) {
    std::mt19937 rng(4);
    BBoard99 b;
    for (int t = 0; t < 2000; ++t) {
        uint16_t q[81];
        for (uint16_t& v : q) {
            const uint32_t r = rng();
            v = r % 3 ? 0 : (r >> 8) % 7 ? static_cast<uint16_t>(1u << ((r >> 4) % 9))
                                         : static_cast<uint16_t>(r >> 12);
        }
        uint16_t cand[81];
        b.setupCandidate(q);
        fastCountSolutions(q, 1, nullptr, cand);
        ASSERT_EQ(std::memcmp(cand, b.m_cand, sizeof cand), 0) << "board " << t;
    }
}

// Boards the reference is too slow for, each with a known answer.
TEST(UniquenessDifferential, HardBoardsWithKnownAnswers) {
    struct Case {
        const char* board;
        int count;
        const char* first;  // nullptr: m_ans untouched
    };
    const Case cases[] = {
        // Two 3s side by side in one row; blocks 2 and 8 both need their 3 in column 4,
        // so there is no solution. Searching cells alone never finds that out in time.
        {".9................1............33................................................",
         0, nullptr},
        // Two 6s in column 8; columns 7 and 9 then both need their 6 in block 9.
        {".7..1..8...84...6.6..2....4......1.5.78..9.6.....................................",
         0, nullptr},
        // The empty board: the first grid in cell order.
        {".................................................................................",
         2, "123456789456789123789123456214365897365897214897214365531642978642978531978531642"},
        // A 17-clue puzzle (quick for the plain search): one solution.
        {".................1.....2.3......3.2...1.4......5....6..3......4.7..8...962...7...",
         1, nullptr},
    };
    for (const Case& c : cases) {
        unsigned char bytes[81];
        for (int i = 0; i < 81; ++i)
            bytes[i] = static_cast<unsigned char>(c.board[i] == '.' ? 0 : c.board[i] - '0');
        BBoard99 b;
        b.setQuest(bytes);
        for (uint16_t& v : b.m_ans) v = kUntouched;
        EXPECT_EQ(b.checkCandPruDtm(), c.count == 1) << c.board;
        EXPECT_EQ(b.m_nAnswer, c.count) << c.board;
        if (c.count == 0) {
            for (uint16_t v : b.m_ans) EXPECT_EQ(v, kUntouched) << c.board;
        } else if (c.first) {
            EXPECT_EQ(b.ansText(), c.first) << c.board;
        } else {
            // Unique: the plain search must find the same solution.
            BBoard99 plain;
            plain.setQuest(bytes);
            EXPECT_TRUE(plain.checkCandPruDtmBasic()) << c.board;
            EXPECT_EQ(b.ansText(), plain.ansText()) << c.board;
        }
    }
}

// Boards with several solutions on which the cell-order search meets its contradictions
// before its first solution and gives up: after the count, the smallest solution is
// looked for again, and must still be the one the cell order reaches first.
TEST(UniquenessDifferential, SeveralSolutionsAfterTheCellOrderGivesUp) {
    const char* boards[] = {
        "..2..4....978...4.83..7.....6...5..7..8.2.6..2..1...5.....4..93.8...146....5..1..",
        ".6.295.4.8.......9....1.....28...59....652....35...42.....4....2.......4.5.723.8.",
        "......3...496......1..792.6.7.9..4....5.6.1....6..1.3.9.428..1......382...2......",
        ".89.7.2.14.....9..1......34....53...6..219..7...74....51......9..6.....39.4.2.51.",
        "...7..6.5......2...............7.9...2.1.8..4...6.4..1.3.45.8...9.2..16......14..",
        "....8.2....8..2..........7..9.1.37.....................357....21.....34.7...3158.",
        "9......2.7.3..289...........62...91.4..............5.8...5..17....6....2.1.237...",
        "9.4...6..71...6..86.3.5..79......2....6...5...9........6......45...3.8.6.7.1.....",
    };
    oracle::Counter ref;
    for (const char* text : boards) {
        uint16_t q[81];
        for (int i = 0; i < 81; ++i) q[i] = text[i] == '.' ? 0 : static_cast<uint16_t>(1u << (text[i] - '1'));
        for (int limit : {2, 3}) {
            uint16_t want[81], got[81];
            for (int i = 0; i < 81; ++i) want[i] = got[i] = kUntouched;
            const int n = ref.run(q, limit, want);
            EXPECT_EQ(n, limit) << text;
            EXPECT_EQ(fastCountSolutions(q, limit, got), n) << text << " limit " << limit;
            EXPECT_EQ(text81(got), text81(want)) << text << " limit " << limit;
        }
    }
}

// The generator's removal test against its grid: removing random cells one group at a
// time from a complete grid, keeping what stays unique, fastOnlySolution must answer
// exactly what the counter answers on every board, down to boards far past the point
// where uniqueness is lost. What singles decided, kept as the generator keeps it (from
// the last removal that stayed), must lead the techniques test to its answer from the
// clues.
TEST(UniquenessDifferential, RemovalTestAgainstTheGridAgreesWithTheCounter) {
    BoardMaker maker(4242);
    int unique = 0, tested = 0, carried = 0;
    for (int attempt = 0; attempt < 60; ++attempt) {
        uint16_t grid[81], q[81];
        maker.grid(grid);
        std::memcpy(q, grid, sizeof q);
        SolvedGrid known;
        fastSolvedGrid(grid, known);
        SinglesProgress progress;
        for (int step = 0; step < 60; ++step) {
            int cells[4], n = 1 + maker.below(4);
            for (int k = 0; k < n; ++k) cells[k] = maker.randomClue(q);
            std::sort(cells, cells + n);
            n = static_cast<int>(std::unique(cells, cells + n) - cells);
            uint16_t saved[4];
            for (int k = 0; k < n; ++k) {
                saved[k] = q[cells[k]];
                q[cells[k]] = 0;
            }
            const bool expected = fastCountSolutions(q, 2, nullptr) == 1;
            ASSERT_EQ(fastOnlySolution(q, known, cells, n, &progress), expected) << text81(q);
            ++tested;
            if (expected) {
                ++unique;
            } else {
                for (int k = 0; k < n; ++k) q[cells[k]] = saved[k];
            }
            if (progress.valid) {
                ASSERT_EQ(fastTechniquesNeeded(q, &progress), fastTechniquesNeeded(q)) << text81(q);
                ++carried;
            }
        }
    }
    // Both answers occur often.
    EXPECT_GT(unique, tested / 5);
    EXPECT_LT(unique, tested * 4 / 5);
    EXPECT_GT(carried, tested / 5);
}

}  // namespace
