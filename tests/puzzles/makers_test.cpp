// Random puzzles by difficulty and the daily questions of a date.
#include <algorithm>
#include <chrono>
#include <thread>
#include <string>
#include <utility>
#include <vector>

#include "puzzles_fixture.h"
#include "app/Keys.h"
#include "board/BBoard99.h"
#include "engine/Clock.h"
#include "puzzles/DailyQuestions.h"
#include "puzzles/PuzzleJob.h"
#include "puzzles/RandomPuzzle.h"

namespace {

int givens(const std::string& q) {
    return static_cast<int>(std::count_if(q.begin(), q.end(), [](char c) { return c >= '1' && c <= '9'; }));
}

// Unchanged by both middle mirrors, or by both diagonal reflections.
bool symmetric(const std::string& q) {
    auto at = [&](int r, int c) { return q[9 * r + c] != '.'; };
    bool mirror = true, diagonal = true;
    for (int r = 0; r < 9; ++r)
        for (int c = 0; c < 9; ++c) {
            mirror = mirror && at(r, c) == at(r, 8 - c) && at(r, c) == at(8 - r, c);
            diagonal = diagonal && at(r, c) == at(c, r) && at(r, c) == at(8 - c, 8 - r);
        }
    return mirror || diagonal;
}

struct Graded {
    bool unique;
    int score;
};
Graded grade(const std::string& q) {
    BBoard99 b;
    unsigned char bytes[81];
    questionBytes(q, bytes);
    b.setQuest(bytes);
    const bool unique = b.checkCandPruDtm();
    b.setQuest(bytes);
    return {unique, b.calcDifficulty(false)};
}

using Makers = PuzzlesTest;

TEST_F(Makers, RandomPuzzlesFallInTheirLevel) {
    struct Case {
        int difficulty, minGivens, maxGivens, minScore, maxScore;
    };
    const Case cases[] = {
        {1, 46, 50, 0, 100},  // Beginner and Rank: blank limit 30
        {2, 17, 81, 0, 100},
        {3, 17, 81, 100, 1000},
        {4, 17, 81, 1000, 10000},
        {0, 17, 81, 0, 100},  // anything else is made like Easy
    };
    BBoard99 board;
    for (const Case& c : cases)
        for (uint32_t seed : {1u, 77u, 4000000000u}) {
            const std::string q = makeRandomQuestion(board, c.difficulty, seed);
            SCOPED_TRACE("difficulty " + std::to_string(c.difficulty) + " seed " + std::to_string(seed) + " " + q);
            ASSERT_EQ(q.size(), 81u);
            EXPECT_GE(givens(q), c.minGivens);
            EXPECT_LE(givens(q), c.maxGivens);
            const Graded gr = grade(q);
            EXPECT_TRUE(gr.unique);
            EXPECT_GE(gr.score, c.minScore);
            EXPECT_LT(gr.score, c.maxScore);
            EXPECT_TRUE(symmetric(q));
        }
    // Only easy puzzles are blanked beyond 30 cells.
    EXPECT_LT(givens(makeRandomQuestion(board, 2, 1)), 46);
}

TEST_F(Makers, RandomSeedComesFromTheRandomDevice) {
    BBoard99 board;
    // Two games in a row differ.
    EXPECT_NE(makeRandomQuestion(board, 2), makeRandomQuestion(board, 2));
    // A seeded device gives a repeatable game, made from its next draw.
    seedRandomForTests(5);
    RandomDevice copy = g_rd;
    const std::string q = makeRandomQuestion(board, 2);
    EXPECT_EQ(q, makeRandomQuestion(board, 2, copy()));
}

TEST_F(Makers, QuestionBytes) {
    unsigned char out[81];
    questionBytes("1.3x9" + std::string(76, '.'), out);
    EXPECT_EQ(out[0], 1);
    EXPECT_EQ(out[1], 0);
    EXPECT_EQ(out[2], 3);
    EXPECT_EQ(out[3], 0);
    EXPECT_EQ(out[4], 9);
    questionBytes("5", out);  // short: the rest is blank
    EXPECT_EQ(out[0], 5);
    EXPECT_EQ(out[80], 0);
}

TEST_F(Makers, DateSeed) {
    EXPECT_EQ(dailySeed(2024, 1, 15), 752974);
    EXPECT_EQ(dailySeed(2024, 2, 1), 752974 - 14 + 31);
    EXPECT_EQ(dailySeed(2025, 1, 1), 752960 + 31 * 12);
}

TEST_F(Makers, DailyQuestionsOfADate) {
    engine::VirtualClock clock;
    clock.setLocal(2024, 1, 15, 23, 59, 0);
    std::vector<std::string> qs(10);
    genDailyQuestionsIfEmpty(clock, store(), qs);
    for (int i = 0; i < 10; ++i) {
        SCOPED_TRACE(i);
        ASSERT_EQ(qs[i].size(), 81u);
        EXPECT_EQ(keys::todayQ(i).get(store()), qs[i]);
        const Graded gr = grade(qs[i]);
        EXPECT_TRUE(gr.unique);
        EXPECT_GE(gr.score, g_gqTable[i].minScore);
        EXPECT_LT(gr.score, g_gqTable[i].maxScore);
    }
    EXPECT_GE(givens(qs[0]), 46);
    EXPECT_GE(givens(qs[1]), 46);
    EXPECT_GE(grade(qs[8]).score, 1000);
    EXPECT_GE(grade(qs[9]).score, 1000);

    // Another device on the same day, any time of it, gets the same ten.
    engine::VirtualClock morning;
    morning.setLocal(2024, 1, 15, 0, 0, 1);
    std::vector<std::string> again(10);
    engine::Store other;
    genDailyQuestionsIfEmpty(morning, other, again);
    EXPECT_EQ(again, qs);

    // The next day gives others.
    engine::VirtualClock next;
    next.setLocal(2024, 1, 16, 0, 0, 0);
    std::vector<std::string> tomorrow(10);
    genDailyQuestionsIfEmpty(next, other, tomorrow);
    for (int i = 0; i < 10; ++i) EXPECT_NE(tomorrow[i], qs[i]) << i;
    EXPECT_EQ(keys::todayQ(9).get(other), tomorrow[9]);
}

TEST_F(Makers, FilledEntriesStayAndDrawNothing) {
    std::vector<std::string> fresh(10);
    fillDailyQuestions(fresh, 752974);

    // All ten there: nothing is made, all ten are stored again.
    engine::VirtualClock clock;
    clock.setLocal(2024, 1, 15, 12, 0, 0);
    std::vector<std::string> full = fresh;
    genDailyQuestionsIfEmpty(clock, store(), full);
    EXPECT_EQ(full, fresh);
    EXPECT_EQ(keys::todayQ(3).get(store()), fresh[3]);

    // Entry 0 kept: entry 1 comes from the freshly seeded generator, so it is
    // the puzzle a fresh day puts first (rows 0 and 1 are alike).
    std::vector<std::string> partial(10);
    partial[0] = "kept";
    fillDailyQuestions(partial, 752974);
    EXPECT_EQ(partial[0], "kept");
    EXPECT_EQ(partial[1], fresh[0]);

    // The global list through the engine's store.
    g_dailyQuestions.assign(10, "");
    g_dailyQuestions[2] = fresh[2];
    EXPECT_EQ(dailyQuestion(2), fresh[2]);
    EXPECT_EQ(dailyQuestion(10), "");
    EXPECT_EQ(dailyQuestion(-1), "");
}

}  // namespace

// Made on a thread of its own or in steps on the caller's thread (the
// browser build's way), a puzzle is the one the main thread makes from the
// same seed; a job dropped at once stops without a puzzle.
TEST_F(Makers, APuzzleMadeAwayFromTheFrameIsTheSamePuzzle) {
    BBoard99 board;
    for (PuzzleJob::Runs runs : {PuzzleJob::Runs::OnThread, PuzzleJob::Runs::InSteps})
        for (int difficulty : {1, 3, 4})
            for (uint32_t seed : {5u, 123456u}) {
                PuzzleJob job(difficulty, seed, runs);
                const std::string here = makeRandomQuestion(board, difficulty, seed);
                int steps = 0;
                while (!job.step(200)) {
                    ++steps;
                    if (runs == PuzzleJob::Runs::OnThread) std::this_thread::sleep_for(std::chrono::milliseconds(1));
                }
                EXPECT_EQ(job.puzzle(), here) << difficulty << " " << seed << " after " << steps << " steps";
            }
    for (PuzzleJob::Runs runs : {PuzzleJob::Runs::OnThread, PuzzleJob::Runs::InSteps}) {
        {
            PuzzleJob dropped(5, 99, runs);
            dropped.cancel();
            dropped.step(100000);
        }  // joins: the search stopped after the attempt in hand
        PuzzleJob waiting(5, 99, runs);
        EXPECT_EQ(waiting.ready() ? 81u : 0u, waiting.puzzle().size()) << "no puzzle before it is ready";
    }
}

// A list of rows gives fillDailyQuestions' puzzles, kept entries included,
// and each entry can be read as soon as it is made.
TEST_F(Makers, AListMadeAwayFromTheFrameIsTheDailyList) {
    std::vector<std::string> fresh(10);
    fillDailyQuestions(fresh, 752974);
    std::vector<std::string> partial(10);
    partial[0] = "kept";
    partial[6] = "also kept";
    std::vector<std::string> expected = partial;
    fillDailyQuestions(expected, 752974);
    const std::vector<GenParams> rows(std::begin(g_gqTable), std::end(g_gqTable));
    for (PuzzleJob::Runs runs : {PuzzleJob::Runs::OnThread, PuzzleJob::Runs::InSteps})
        for (const auto& [start, want] : {std::make_pair(std::vector<std::string>(), fresh),
                                          std::make_pair(partial, expected)}) {
            PuzzleJob job(rows, 752974, start, runs);
            EXPECT_EQ(job.size(), 10);
            // A kept entry is there at once; a fresh one only once made (on
            // the thread it may be made already).
            if (!start.empty()) {
                EXPECT_EQ(job.puzzle(6), "also kept") << "a kept entry is there at once";
            } else if (runs == PuzzleJob::Runs::InSteps) {
                EXPECT_EQ(job.puzzle(6), "") << "nothing is made before the first step";
            }
            std::vector<std::string> seen(10);
            while (!job.step(300)) {
                for (int i = 0; i < 10; ++i)
                    if (job.has(i)) {
                        if (seen[i].empty()) seen[i] = job.puzzle(i);
                        EXPECT_EQ(job.puzzle(i), want[i]) << i << " changed after it was there";
                    }
                if (runs == PuzzleJob::Runs::OnThread) std::this_thread::sleep_for(std::chrono::microseconds(300));
            }
            for (int i = 0; i < 10; ++i) EXPECT_EQ(job.puzzle(i), want[i]) << i;
            if (runs == PuzzleJob::Runs::InSteps) {
                EXPECT_GT(std::count_if(seen.begin(), seen.end(), [](const std::string& q) { return !q.empty(); }), 0)
                    << "no entry was there before the last step";
            }
        }
}
