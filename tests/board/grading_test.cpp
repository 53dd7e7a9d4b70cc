// Grading: scores by the techniques needed, failures, termination and the trace.
#include <gtest/gtest.h>

#include <algorithm>
#include <regex>
#include <set>

#include "board/FastSolve.h"
#include "board_fixtures.h"

using fixtures::kGrid;

namespace {

// Needs one X-Wing; everything else is singles and locked candidates.
const char* kXWingPuzzle = ".629.134..8.5.4.6...9...8...58...69.9.......8.16...72...5...4...9.2.7.3..314.598.";

int blanks(const std::string& p) { return static_cast<int>(std::count(p.begin(), p.end(), '.')); }

int grade(const std::string& p) {
    BBoard99 b;
    fixtures::load(b, p);
    return b.calcDifficulty(false);
}

}  // namespace

TEST(Grading, SmallCases) {
    std::string oneBlank = kGrid;
    oneBlank[40] = '.';
    struct Case {
        std::string puzzle;
        int score;
    };
    const Case cases[] = {
        {kGrid, 0},
        {oneBlank, 1},                         // a Full House
        {fixtures::deadlyRectangle(), -1},     // two solutions: never decided
        {std::string(81, '.'), -1},            // nothing to start from
        {fixtures::kUnsolvable, -1},           // ends although a step would change nothing
    };
    for (const Case& c : cases) EXPECT_EQ(grade(c.puzzle), c.score) << c.puzzle;
}

TEST(Grading, ScoresFollowTheHardestTechnique) {
    const int xw = grade(kXWingPuzzle);
    EXPECT_GE(xw, 1000);
    EXPECT_LT(xw, 2000);

    BBoard99 g;
    BBoard99::setSeed(2024);
    for (int n = 0; n < 5; ++n) {
        // Singles only: between one and three points per blank.
        const int easy = g.genQuest(81, 0, 100);
        const int nb = blanks(g.qText());
        EXPECT_GE(easy, nb);
        EXPECT_LE(easy, 3 * nb);
        // Locked candidates needed: at least 100, singles for the rest.
        const int normal = g.genQuest(81, 100, 1000);
        EXPECT_GE(normal, 100 + blanks(g.qText()));
    }
}

TEST(Grading, LeavesThePuzzleAloneAndRepeats) {
    BBoard99 b;
    fixtures::load(b, kXWingPuzzle);
    const std::string q = b.qText();
    const int first = b.calcDifficulty(false);
    EXPECT_EQ(b.qText(), q);
    EXPECT_EQ(b.m_difficulty, first);
    ASSERT_TRUE(b.checkCandPruDtm());
    EXPECT_EQ(BBoard99::text(b.m_cell), q);
    const int second = b.calcDifficulty(false);
    EXPECT_EQ(second, first);
    // Grading ended on the solved grid with no candidates left.
    EXPECT_EQ(BBoard99::text(b.m_cell), b.ansText());
    for (int i = 0; i < 81; ++i) EXPECT_EQ(b.m_cand[i], 0);
}

TEST(Grading, ApplyWithoutATechniqueDoesNothing) {
    BBoard99 b;
    fixtures::load(b, kXWingPuzzle);
    b.calcCandidates();
    b.m_difficulty = 7;
    for (int t : {TECH_NONE, 10, -1}) {  // none, and codes outside 1..9
        Hint h;
        h.tech = t;
        const auto cells = fixtures::cells(b), cands = fixtures::cands(b);
        EXPECT_FALSE(b.applyTech(h));
        EXPECT_EQ(fixtures::cells(b), cells);
        EXPECT_EQ(fixtures::cands(b), cands);
        EXPECT_EQ(b.m_difficulty, 7);
    }
}

TEST(Grading, ContradictoryCluesAlwaysEnd) {
    // Boards with clues copied from a grid and a few digits changed at random, so
    // houses repeat digits; grading must finish (and fail) on every one of them.
    uint32_t x = 99;
    auto next = [&x]() { return x = x * 1664525u + 1013904223u; };
    int failed = 0;
    for (int round = 0; round < 300; ++round) {
        std::string p = kGrid;
        for (int i = 0; i < 81; ++i)
            if ((next() >> 24) % 2) p[i] = '.';
        for (int k = 0; k < 3; ++k) {
            const int ix = (next() >> 8) % 81;
            p[ix] = static_cast<char>('1' + (next() >> 8) % 9);
        }
        failed += grade(p) == -1;
    }
    EXPECT_GT(failed, 0);
}

TEST(Grading, TraceWritesThePositionBeforeEachSearch) {
    std::string oneBlank = kGrid;
    oneBlank[4] = '.';
    BBoard99 b;
    fixtures::load(b, oneBlank);
    const std::string trace = fixtures::captureStdout([&] { EXPECT_EQ(b.calcDifficulty(true), 1); });
    BBoard99 ref;
    fixtures::load(ref, oneBlank);
    ref.setupCandidate(ref.m_cell);
    std::string expected = BBoard99::textDB(ref.m_cell) + "\n" + ref.candText9() + "\n";
    expected += "Full House:\nix = E1, n = 5\n";
    ref.setCell(4, 5);
    expected += BBoard99::textDB(ref.m_cell) + "\n" + ref.candText9() + "\n";
    EXPECT_EQ(trace, expected);
    // Without the switch, nothing is written.
    EXPECT_EQ(fixtures::captureStdout([&] { b.calcDifficulty(false); }), "");
}

TEST(Grading, TraceLinesOfEveryTechnique) {
    // Every line of a trace is a grid line or one of the application lines.
    const std::regex grid(R"(  (ＡＢＣＤＥＦＧＨＩ)|[1-9]:.*|       A.*|)");
    const std::regex step(
        "(Full House|Hidden Single|Naked Single|X-Wing|Naked Triples|Naked Pairs|Hidden Pairs|Hidden Triples):|"
        "ix = [A-I][1-9], n = [1-9]|"
        "locked num = [1-9]|lock src: (HORZ|VERT|BLOCK)|lock src ix: [A-I][1-9]|m_lockDstBIX0 = [A-I][1-9]|"
        "lock src block ix: [A-I][1-9]|lock dst: VERT, x = [0-8]|lock dst: HORZ, y = [0-8]|"
        "hintType = (HORZ|VERT|BLOCK), hintIX0 = [0-9]+, hintEmpIX0 = [A-I][1-9]|"
        "m_hintEmpIX0 = [A-I][1-9]|bit = [1-9-]{9}|TYPE_(HORZ|VERT|BLOCK)");
    const std::regex title("[A-Z][A-Za-z -]+:");
    std::vector<std::string> puzzles = {kXWingPuzzle};
    BBoard99 g;
    BBoard99::setSeed(77);
    for (int n = 0; n < 3; ++n) {
        g.genQuest(81, 1000, 10000);
        puzzles.push_back(g.qText());
    }
    g.genQuest(81, 10000, 2147483647);
    puzzles.push_back(g.qText());
    std::set<std::string> titles;
    for (const std::string& p : puzzles) {
        BBoard99 b;
        fixtures::load(b, p);
        int score = 0;
        const std::string trace = fixtures::captureStdout([&] { score = b.calcDifficulty(true); });
        EXPECT_GT(score, 0);
        std::istringstream in(trace);
        std::string line;
        while (std::getline(in, line)) {
            const bool ok = std::regex_match(line, grid) || std::regex_match(line, step);
            EXPECT_TRUE(ok) << "unexpected trace line: " << line;
            if (std::regex_match(line, title)) titles.insert(line);
        }
        // The hardest technique shows in the trace: a score of 10000 or more means a triple.
        if (score >= 10000) { EXPECT_TRUE(trace.find("Triples:\n") != std::string::npos); }
    }
    EXPECT_TRUE(titles.count("X-Wing:"));
    EXPECT_TRUE(titles.count("Naked Single:"));
}

// The generator skips grading an attempt that singles alone finish (its score is then
// at most 3 a blank): the quick test must say so exactly when the grader's own walk uses
// singles only. Raw attempts of both removers give every outcome: singles, locked
// candidates, pairs and beyond, and -1.
TEST(Grading, SinglesTestAgreesWithTheGrader) {
    std::vector<std::string> puzzles = {kGrid, kXWingPuzzle, fixtures::deadlyRectangle(), std::string(81, '.')};
    BBoard99 g;
    BBoard99::setSeed(4242);
    for (int n = 0; n < 300; ++n) {
        if (n % 2) g.genQuestGreedySym2(81); else g.genQuestGreedySymX2(81);
        puzzles.push_back(g.qText());
    }
    int singles = 0, others = 0;
    for (const std::string& p : puzzles) {
        BBoard99 b;
        fixtures::load(b, p);
        const bool bySingles = fastSolvedBySingles(b.m_quest);
        const int score = b.calcDifficulty(false);
        EXPECT_EQ(bySingles, score >= 0 && score < 100) << p << " scores " << score;
        ++(bySingles ? singles : others);
    }
    EXPECT_GT(singles, 20);
    EXPECT_GT(others, 20);
}

// The generator also drops, ungraded, an attempt the wide techniques leave with blanks:
// its grade must be -1 then. And singles must be told as the singles test tells them.
// Raw attempts of both removers give every outcome.
TEST(Grading, TechniquesTestNeverDropsAGradedPuzzle) {
    std::vector<std::string> puzzles = {kGrid, kXWingPuzzle, std::string(81, '.')};
    BBoard99 g;
    BBoard99::setSeed(777);
    for (int n = 0; n < 400; ++n) {
        if (n % 2) g.genQuestGreedySym2(81); else g.genQuestGreedySymX2(81);
        puzzles.push_back(g.qText());
    }
    int seen[3] = {};
    for (const std::string& p : puzzles) {
        BBoard99 b;
        fixtures::load(b, p);
        const int needed = fastTechniquesNeeded(b.m_quest);
        const bool bySingles = fastSolvedBySingles(b.m_quest);
        const int score = b.calcDifficulty(false);
        ASSERT_TRUE(needed >= 0 && needed <= 2);
        EXPECT_EQ(needed == 0, bySingles) << p;
        if (needed == 2) {
            EXPECT_EQ(score, -1) << p;
        }
        ++seen[needed];
    }
    EXPECT_GT(seen[0], 20);
    EXPECT_GT(seen[1], 10);
    EXPECT_GT(seen[2], 20);
}
