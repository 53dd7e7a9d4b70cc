// The generator: its random draws, determinism, and what a generated puzzle is.
#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "board/GenAttempt.h"
#include "board_fixtures.h"

namespace {

bool mirrorSymmetric(const BBoard99& b) {
    for (int r = 0; r < 9; ++r)
        for (int c = 0; c < 9; ++c) {
            const bool clue = b.m_quest[9 * r + c] != 0;
            if (clue != (b.m_quest[9 * r + 8 - c] != 0) || clue != (b.m_quest[9 * (8 - r) + c] != 0)) return false;
        }
    return true;
}

bool diagonalSymmetric(const BBoard99& b) {
    for (int r = 0; r < 9; ++r)
        for (int c = 0; c < 9; ++c) {
            const bool clue = b.m_quest[9 * r + c] != 0;
            if (clue != (b.m_quest[9 * c + r] != 0) || clue != (b.m_quest[9 * (8 - c) + 8 - r] != 0)) return false;
        }
    return true;
}

int blanks(const BBoard99& b) {
    int n = 0;
    for (int i = 0; i < 81; ++i) n += b.m_quest[i] == 0;
    return n;
}

// The groups of one symmetry, each as its list of cells.
std::vector<std::vector<int>> groups(bool mirror) {
    std::vector<std::vector<int>> out;
    std::vector<bool> seen(81, false);
    for (int ix = 0; ix < 81; ++ix) {
        if (seen[ix]) continue;
        const int r = ix / 9, c = ix % 9;
        std::vector<int> g = mirror ? std::vector<int>{ix, 9 * r + 8 - c, 9 * (8 - r) + c, 9 * (8 - r) + 8 - c}
                                    : std::vector<int>{ix, 9 * c + r, 9 * (8 - c) + 8 - r, 9 * (8 - r) + 8 - c};
        std::sort(g.begin(), g.end());
        g.erase(std::unique(g.begin(), g.end()), g.end());
        for (int k : g) seen[k] = true;
        out.push_back(g);
    }
    return out;
}

bool isValidGrid(const uint16_t g[81]) {
    for (int h = 0; h < 9; ++h) {
        unsigned row = 0, col = 0, blk = 0;
        const int b0 = 27 * (h / 3) + 3 * (h % 3);
        for (int k = 0; k < 9; ++k) {
            row |= g[9 * h + k];
            col |= g[h + 9 * k];
            blk |= g[b0 + g_blockOffset[k]];
        }
        if (row != 0x1FF || col != 0x1FF || blk != 0x1FF) return false;
    }
    for (int i = 0; i < 81; ++i)
        if (__builtin_popcount(g[i]) != 1) return false;
    return true;
}

}  // namespace

TEST(GeneratorDraws, FollowTheirDefinitions) {
    // Seeding is the standard one: the well-known first output for 5489.
    BBoard99::setSeed(5489);
    EXPECT_EQ(BBoard99::engineRandom()(), 3499211612u);
    // Negative seeds are taken modulo 2^32.
    BBoard99::setSeed(-1);
    std::mt19937 ref(4294967295u);
    EXPECT_EQ(BBoard99::engineRandom()(), ref());

    // uniform [0, d]: low w bits of one output, rejected while above d; d = 0 draws nothing.
    BBoard99::setSeed(31);
    ref.seed(31u);
    EXPECT_EQ(BBoard99::randUniform(0), 0u);
    for (uint32_t d : {1u, 2u, 5u, 7u, 8u, 80u, 1000u, 0x7FFFFFFFu, 0xFFFFFFFFu}) {
        for (int k = 0; k < 20; ++k) {
            const int w = 32 - __builtin_clz(d);
            const uint32_t mask = w == 32 ? 0xFFFFFFFFu : (1u << w) - 1;
            uint32_t x;
            do x = ref() & mask;
            while (x > d);
            ASSERT_EQ(BBoard99::randUniform(d), x) << d;
        }
    }
    // coin: odd side on an odd output.
    for (int k = 0; k < 20; ++k) EXPECT_EQ(BBoard99::randCoin(), (ref() & 1u) != 0);
    // shuffle: j uniform in [0, n-1-i], swap when j != 0; a single entry draws nothing.
    uint8_t one[1] = {7};
    BBoard99::randShuffle(one, 1);
    uint8_t a[9] = {0, 1, 2, 3, 4, 5, 6, 7, 8}, e[9] = {0, 1, 2, 3, 4, 5, 6, 7, 8};
    BBoard99::randShuffle(a, 9);
    for (int i = 0; i <= 7; ++i) {
        const uint32_t d = static_cast<uint32_t>(8 - i);
        const int w = 32 - __builtin_clz(d);
        uint32_t j;
        do j = ref() & ((1u << w) - 1);
        while (j > d);
        if (j) std::swap(e[i], e[i + j]);
    }
    EXPECT_TRUE(std::equal(a, a + 9, e));
    EXPECT_EQ(BBoard99::engineRandom()(), ref());  // both streams are in step
}

TEST(Generator, RandomGridIsValid) {
    BBoard99::setSeed(3);
    BBoard99 b;
    for (int n = 0; n < 20; ++n) {
        for (int i = 0; i < 81; ++i) b.m_cell[i] = 0;
        b.m_candStack.clear();
        ASSERT_TRUE(b.genQuest(0));
        EXPECT_TRUE(isValidGrid(b.m_cell)) << BBoard99::text(b.m_cell);
    }
}

TEST(Generator, TheRemoversStartFromTheGridGenQuestFills) {
    // The removers fill their random grid with a loop of their own; from the
    // same seed it is the grid genQuest(0) fills. With a blank limit of 0 the
    // attempt stops after its first removal (and the centre's): the rest are
    // that grid's digits.
    BBoard99 filled, removed;
    for (int seed = 1; seed <= 200; ++seed) {
        BBoard99::setSeed(seed);
        for (int i = 0; i < 81; ++i) filled.m_cell[i] = 0;
        filled.m_candStack.clear();
        ASSERT_TRUE(filled.genQuest(0));
        BBoard99::setSeed(seed);
        ASSERT_TRUE(seed % 2 ? removed.genQuestGreedySym2(0) : removed.genQuestGreedySymX2(0));
        const std::string puzzle = removed.qText(), grid = BBoard99::text(filled.m_cell);
        int givens = 0;
        for (int i = 0; i < 81; ++i) {
            if (puzzle[i] == '.') continue;
            ++givens;
            ASSERT_EQ(puzzle[i], grid[i]) << "seed " << seed << " cell " << i;
        }
        EXPECT_GE(givens, 76) << "seed " << seed;  // one group of four and the centre at most
    }
}

TEST(Generator, SameSeedSamePuzzlesAndOneSharedGenerator) {
    BBoard99 a, b, c;
    BBoard99::setSeed(123456);
    const int da1 = a.genQuest(81, 0, 100);
    const std::string qa1 = a.qText();
    const int da2 = a.genQuest(81, 100, 1000);
    const std::string qa2 = a.qText();
    // Two instances drawing in turn continue one sequence.
    BBoard99::setSeed(123456);
    EXPECT_EQ(b.genQuest(81, 0, 100), da1);
    EXPECT_EQ(b.qText(), qa1);
    EXPECT_EQ(c.genQuest(81, 100, 1000), da2);
    EXPECT_EQ(c.qText(), qa2);
    EXPECT_NE(qa1, qa2);
}

TEST(Generator, PinnedSequence) {
    // Daily puzzles depend on this exact sequence; any change to the draws or the
    // removal loops shows up here first.
    BBoard99 b;
    BBoard99::setSeed(1);
    EXPECT_EQ(b.genQuest(30, 0, 100), 47);
    EXPECT_EQ(b.qText(), "98.513.2754.8.7.9327..6..1539..8..52.1.....7.42..9..6885..7..3613.6.5.8976.238.41");
    BBoard99::setSeed(7);
    EXPECT_EQ(b.genQuest(81, 1000, 10000), 1278);
    EXPECT_EQ(b.qText(), ".....2.18....19.35..958......2..5.81.73...59.84.1..6......768..78.92....23.8.....");
}

TEST(Generator, PuzzlesAreUniqueSymmetricInBandAndMaximal) {
    struct Band {
        int limit, minScore, maxScore, count;
    };
    const Band bands[] = {{30, 0, 100, 6}, {81, 0, 100, 6}, {81, 100, 1000, 6}, {81, 1000, 10000, 4}};
    BBoard99::setSeed(42);
    BBoard99 g;
    int mirrors = 0, diagonals = 0;
    for (const Band& band : bands) {
        for (int n = 0; n < band.count; ++n) {
            const int d = g.genQuest(band.limit, band.minScore, band.maxScore);
            const std::string q = g.qText();
            SCOPED_TRACE(q);
            EXPECT_GE(d, band.minScore);
            EXPECT_LT(d, band.maxScore);
            EXPECT_TRUE(g.m_candStack.empty());
            EXPECT_TRUE(isValidGrid(g.m_cell));  // grading ended on the solution

            BBoard99 t;
            std::memcpy(t.m_quest, g.m_quest, sizeof t.m_quest);
            ASSERT_TRUE(t.checkCandPruDtm());
            EXPECT_EQ(t.ansText(), BBoard99::text(g.m_cell));
            EXPECT_EQ(t.calcDifficulty(false), d);
            // Every clue belongs to the grid it was taken from.
            for (int i = 0; i < 81; ++i)
                if (g.m_quest[i]) { EXPECT_EQ(g.m_quest[i], g.m_cell[i]); }

            const bool mirror = mirrorSymmetric(g), diagonal = diagonalSymmetric(g);
            EXPECT_TRUE(mirror || diagonal);
            mirrors += mirror;
            diagonals += diagonal;

            if (band.limit == 30) {
                // The loop stops at the first removal past 30 blanks; the centre
                // may follow.
                EXPECT_GT(blanks(g), 30);
                EXPECT_LE(blanks(g), 35);
                continue;
            }
            // Greedy to the end: no group of its symmetry can go without losing
            // uniqueness (the centre included). A puzzle with both symmetries does
            // not tell which remover made it.
            if (mirror && diagonal) continue;
            for (const auto& grp : groups(mirror)) {
                if (!g.m_quest[grp[0]]) continue;
                std::memcpy(t.m_quest, g.m_quest, sizeof t.m_quest);
                for (int ix : grp) t.m_quest[ix] = 0;
                EXPECT_FALSE(t.checkCandPruDtm()) << "group of cell " << grp[0] << " is removable";
            }
        }
    }
    // Both removers run.
    EXPECT_GT(mirrors, 0);
    EXPECT_GT(diagonals, 0);
}

TEST(Generator, ExtremeBand) {
    BBoard99::setSeed(5);
    BBoard99 g;
    const int d = g.genQuest(81, 10000, 2147483647);
    EXPECT_GE(d, 10000);
    BBoard99 t;
    std::memcpy(t.m_quest, g.m_quest, sizeof t.m_quest);
    EXPECT_TRUE(t.checkCandPruDtm());
    EXPECT_TRUE(mirrorSymmetric(g) || diagonalSymmetric(g));
}

// A board given a generator of its own makes, from the same seed, exactly what the
// shared generator makes, also with several boards generating at once on threads.
TEST(GeneratorInstances, OwnGeneratorMatchesTheSharedOneAcrossThreads) {
    struct Job {
        uint32_t seed;
        int limit, minScore, maxScore;
    };
    const Job jobs[] = {{11, 30, 0, 100}, {12, 81, 0, 100}, {13, 81, 100, 1000}, {14, 81, 1000, 10000}};
    std::vector<std::string> expected;
    for (const Job& j : jobs) {
        BBoard99::setSeed(static_cast<int>(j.seed));
        BBoard99 b;
        std::string out;
        for (int n = 0; n < 3; ++n) {
            const int score = b.genQuest(j.limit, j.minScore, j.maxScore);
            out += b.qText() + " " + std::to_string(score) + "\n";
        }
        expected.push_back(out);
    }
    BBoard99::setSeed(99);
    const uint32_t sharedNext = BBoard99::engineRandom()();
    BBoard99::setSeed(99);
    std::vector<std::string> got(std::size(jobs));
    std::vector<std::thread> threads;
    for (size_t k = 0; k < std::size(jobs); ++k) {
        threads.emplace_back([&, k] {
            const Job& j = jobs[k];
            EngineRandom random(j.seed);
            BBoard99 b;
            b.useRandom(random);
            for (int n = 0; n < 3; ++n) {
                const int score = b.genQuest(j.limit, j.minScore, j.maxScore);
                got[k] += b.qText() + " " + std::to_string(score) + "\n";
            }
        });
    }
    for (std::thread& t : threads) t.join();
    for (size_t k = 0; k < std::size(jobs); ++k) EXPECT_EQ(got[k], expected[k]) << "job " << k;
    // The shared generator was not drawn from meanwhile.
    EXPECT_EQ(BBoard99::engineRandom()(), sharedNext);
}

// What the threads guess from: an attempt's tests decide how far it draws only through
// its number of rounds, so skipping an attempt of that many rounds (coin, grid, one
// shuffle per round) ends where making it does, for both removers, with and without a
// blank limit; and one more or one fewer round ends elsewhere.
TEST(Generator, AnAttemptDrawsAsItsRoundsSay) {
    int mirrors = 0;
    for (const int limit : {81, 30}) {
        EngineRandom random(2024u);
        BBoard99 made, scratch;
        made.useRandom(random);
        for (int k = 0; k < 60; ++k) {
            EngineRandom start = random;
            int grade = 0;
            genattempt::Shape shape;
            genattempt::oneAttempt(made, limit, 10000, 2147483647, &grade, &shape);
            mirrors += shape.mirror;
            SCOPED_TRACE("limit " + std::to_string(limit) + ", attempt " + std::to_string(k));
            for (const int off : {0, -1, 1}) {
                EngineRandom skipped = start;
                genattempt::skipAttempt(skipped, scratch, shape.rounds + off);
                EXPECT_EQ(skipped.samePlace(random), off == 0) << "rounds " << shape.rounds << " + " << off;
            }
        }
    }
    EXPECT_GT(mirrors, 20);
    EXPECT_LT(mirrors, 100);
}

// With threads guessing ahead the generator makes the puzzles one thread makes, leaves
// the board as it does and the shared generator at the same place: Hard and Extreme
// make more attempts than the ones done alone first, so the threads take part.
TEST(Generator, ThreadsMakeTheSamePuzzles) {
    struct Run {
        std::string puzzle, grid;
        int grade;
        uint32_t next;  // the shared generator's next draw
    };
    const auto run = [](int threads, int seed, int minScore, int maxScore) {
        BBoard99::setGeneratorThreads(threads);
        BBoard99::setSeed(seed);
        BBoard99 b;
        const int grade = b.genQuest(81, minScore, maxScore);
        BBoard99::setGeneratorThreads(0);
        return Run{b.qText(), BBoard99::text(b.m_cell), grade, BBoard99::engineRandom()()};
    };
    const struct {
        int seed, minScore, maxScore;
    } cases[] = {{3, 1000, 10000}, {11, 1000, 10000}, {1, 10000, 2147483647}, {2, 10000, 2147483647}};
    for (const auto& c : cases) {
        const Run one = run(1, c.seed, c.minScore, c.maxScore);
        for (const int threads : {2, 4}) {
            const Run many = run(threads, c.seed, c.minScore, c.maxScore);
            SCOPED_TRACE("seed " + std::to_string(c.seed) + ", " + std::to_string(threads) + " threads");
            EXPECT_EQ(many.puzzle, one.puzzle);
            EXPECT_EQ(many.grid, one.grid);
            EXPECT_EQ(many.grade, one.grade);
            EXPECT_EQ(many.next, one.next);
        }
    }
}
