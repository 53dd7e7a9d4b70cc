// velvane-engine, run as a separate process: output formats, batch mode and errors.
#include <gtest/gtest.h>

#include "board_fixtures.h"
#include "engine_process.h"

namespace {

// Gives 81 fields without a trailing comma. The bad-input test cuts at fixed offsets and relies on
// three characters per field plus the comma.
std::string candsOf(const BBoard99& b) {
    std::string s;
    for (int i = 0; i < 81; ++i) s += (i ? "," : "") + to_hex3str(b.m_cand[i]);
    return s;
}

const char* kXWingPuzzle = ".629.134..8.5.4.6...9...8...58...69.9.......8.16...72...5...4...9.2.7.3..314.598.";

}  // namespace

TEST(EngineCli, Unique) {
    const std::string grid = fixtures::kGrid;
    EXPECT_EQ(engine({"unique", grid}).out, "1 1 " + grid + "\n");
    EXPECT_EQ(engine({"unique", fixtures::deadlyRectangle()}).out, "0 2 " + grid + "\n");
    // Any character other than 1-9 is a blank.
    std::string empty(81, 'x');
    // An empty board has far more than two solutions, so the 2 shows that counting stops there.
    EXPECT_EQ(engine({"unique", empty}).out, "0 2 " + grid + "\n");
    // Having no solution is a valid answer, hence exit 0 and 81 dots in place of a grid.
    const ProcResult r = engine({"unique", fixtures::kUnsolvable});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, "0 0 " + std::string(81, '.') + "\n");
    EXPECT_EQ(r.err, "");
}

TEST(EngineCli, GradeMatchesTheEngineAndItsTrace) {
    BBoard99 b;
    fixtures::load(b, kXWingPuzzle);
    int score = 0;
    // One call supplies both the trace and the score; -v must print that trace ahead of the score
    // line.
    const std::string trace = fixtures::captureStdout([&] { score = b.calcDifficulty(true); });
    EXPECT_EQ(engine({"grade", kXWingPuzzle}).out, std::to_string(score) + "\n");
    EXPECT_EQ(engine({"grade", "-v", kXWingPuzzle}).out, trace + std::to_string(score) + "\n");
    EXPECT_EQ(engine({"grade", fixtures::deadlyRectangle()}).out, "-1\n");
}

TEST(EngineCli, GenIsSetSeedThenRepeatedGenQuest) {
    BBoard99::setSeed(9);
    BBoard99 b;
    std::string expected;
    for (int n = 0; n < 3; ++n) {
        // All three puzzles come from one seeding, so the second and third depend on the draws
        // made before them.
        const int d = b.genQuest(81, 0, 100);
        expected += b.qText() + " " + std::to_string(d) + "\n";
    }
    EXPECT_EQ(engine({"gen", "9", "81", "0", "100", "3"}).out, expected);
    // The plain search gives the same puzzles.
    EXPECT_EQ(engine({"--plain", "gen", "9", "81", "0", "100", "3"}).out, expected);
    // One puzzle by default; seeds are taken modulo 2^32.
    const std::string one = expected.substr(0, expected.find('\n') + 1);
    // 4294967305 is 2^32 + 9 and therefore acts as seed 9.
    EXPECT_EQ(engine({"gen", "4294967305", "81", "0", "100"}).out, one);
    EXPECT_EQ(engine({"gen", "-1", "30", "0", "100"}).out, engine({"gen", "4294967295", "30", "0", "100"}).out);
}

TEST(EngineCli, SearchPrintsTheRecordOfTheFoundTechnique) {
    // Candidates given: the X-Wing fixture of the search tests.
    BBoard99 b;
    fixtures::blankSlate(b);
    // Digit 6 forms corners in rows 1 and 6, columns 2 and 7. Cells 29 (row 3, column 2) and 79
    // (row 8, column 7) hold it too, so they are the ones listed in m_xwCells. The row starts 9
    // and 54 appear as m_hintEmpIX0 and m_hintEmpIX0b.
    for (int ix : {11, 16, 56, 61}) fixtures::open(b, ix, {6, 1});
    fixtures::open(b, 29, {6, 2});
    fixtures::open(b, 79, {6, 2});
    const std::string grid = fixtures::kGrid;  // filled cells: digits are irrelevant to the search
    std::string puzzle = grid;
    for (int ix : {11, 16, 56, 61, 29, 79}) puzzle[ix] = '.';
    const std::string cands = candsOf(b);
    EXPECT_EQ(engine({"search", "xWing", puzzle, cands}).out,
              "m_tech=7\nm_hintType=0\nm_hintEmpType=0\nm_hintEmpIX0=9\nm_hintEmpIX0b=54\n"
              "m_xwX1=2\nm_xwX2=7\nm_xwY1=1\nm_xwY2=6\nm_hintNum=6\nm_xwCells=29,79\nm_xwNums=6,6\n");
    // Upper-case hex is accepted the same.
    std::string upper = cands;
    for (char& ch : upper) ch = static_cast<char>(toupper(ch));
    EXPECT_EQ(engine({"search", "xWing", puzzle, upper}).out, engine({"search", "xWing", puzzle, cands}).out);

    // Candidates from the digits; nothing found prints the code alone.
    std::string oneBlank = grid;
    oneBlank[4] = '.';
    // The same blank cell satisfies several searches: searchTech reports the full house, code 1,
    // while the naked single search called directly reports code 3.
    EXPECT_EQ(engine({"search", "searchTech", oneBlank}).out,
              "m_tech=1\nm_hintIX=4\nm_hintNum=5\nm_hintEmpType=0\nm_hintEmpIX0=0\n");
    EXPECT_EQ(engine({"search", "searchNakedSingle", oneBlank}).out, "m_tech=3\nm_hintIX=4\nm_hintNum=5\n");
    EXPECT_EQ(engine({"search", "nakedPairs", oneBlank}).out, "m_tech=0\n");

    // Hidden triple: m_hintNum comes last.
    fixtures::blankSlate(b);
    // Digits 2, 5 and 7 occur only in cells 0 to 2, which makes the 9 in cell 0 removable. Their
    // bits 2 + 16 + 64 give m_hintBits=82.
    fixtures::open(b, 0, {2, 5, 9});
    fixtures::open(b, 1, {2, 5, 7});
    fixtures::open(b, 2, {5, 7});
    fixtures::open(b, 4, {9, 1});
    fixtures::open(b, 5, {1, 9});
    puzzle = grid;
    for (int ix : {0, 1, 2, 4, 5}) puzzle[ix] = '.';
    EXPECT_EQ(engine({"search", "hiddenTriples", puzzle, candsOf(b)}).out,
              "m_tech=9\nm_hintType=0\nm_hintEmpType=0\nm_hintIX0=0\nm_hintEmpIX0=0\nm_hintBits=82\n"
              "m_hintNums=5,2,7\nm_hintNum=5\n");

    // Locked candidates from a block, column destination.
    fixtures::blankSlate(b);
    // Within the block starting at cell 3, digit 2 sits only in column 4 (cells 4 and 13), so cell
    // 40 further down can lose it. Digit 6 qualifies equally; the expected record names 2.
    fixtures::open(b, 4, {2, 6});
    fixtures::open(b, 13, {2, 6});
    fixtures::open(b, 40, {2, 6});
    puzzle = grid;
    for (int ix : {4, 13, 40}) puzzle[ix] = '.';
    EXPECT_EQ(engine({"search", "searchLockedCandidates", puzzle, candsOf(b)}).out,
              "m_tech=4\nm_lockSrcType=2\nm_lockDstType=1\nm_lockNum=2\nm_lockSrcIX=4\nm_hintEmpType=1\n"
              "m_hintEmpIX0=3\nm_lockOrgIX=21\nm_lockDstX=4\n");
}

TEST(EngineCli, HintTakesTheSinglesFirstThenTheCandidateTechniques) {
    // A Full House wins over everything, as in the game.
    std::string oneBlank = fixtures::kGrid;
    oneBlank[4] = '.';
    EXPECT_EQ(engine({"hint", oneBlank}).out, "m_tech=1\nm_hintIX=4\nm_hintNum=5\nm_hintEmpType=0\nm_hintEmpIX0=0\n");
    // Singles come first even when the candidates hold an X-Wing: the X-Wing
    // fixture's board leaves a row with one blank.
    BBoard99 b;
    fixtures::blankSlate(b);
    for (int ix : {11, 16, 56, 61}) fixtures::open(b, ix, {6, 1});
    fixtures::open(b, 29, {6, 2});
    fixtures::open(b, 79, {6, 2});
    std::string puzzle = fixtures::kGrid;
    for (int ix : {11, 16, 56, 61, 29, 79}) puzzle[ix] = '.';
    EXPECT_EQ(engine({"search", "xWing", puzzle, candsOf(b)}).out.substr(0, 9), "m_tech=7\n");
    EXPECT_EQ(engine({"hint", puzzle, candsOf(b)}).out, engine({"search", "searchFullHouse", puzzle}).out);
    // Batch lines with and without CANDS, a blank line after each record.
    const ProcResult r = engine({"hint", "-"}, puzzle + " " + candsOf(b) + "\n" + oneBlank + "\r\n");
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, engine({"hint", puzzle, candsOf(b)}).out + "\n" + engine({"hint", oneBlank}).out + "\n");
}

TEST(EngineCli, BatchMode) {
    const std::string grid = fixtures::kGrid;
    std::string oneBlank = grid;
    oneBlank[4] = '.';
    ProcResult r = engine({"unique", "-"}, grid + "\n" + fixtures::deadlyRectangle() + "\r\n");
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, "1 1 " + grid + "\n0 2 " + grid + "\n");
    // A board without a solution after a solved one shows no trace of the earlier answer.
    r = engine({"unique", "-"}, grid + "\n" + fixtures::kUnsolvable + "\n");
    EXPECT_EQ(r.out, "1 1 " + grid + "\n" + engine({"unique", fixtures::kUnsolvable}).out);

    r = engine({"grade", "-"}, grid + "\n" + oneBlank + "\n");
    EXPECT_EQ(r.out, "0\n1\n");

    // Blocks with a blank line after each.
    r = engine({"grade", "-v", "-"}, grid + "\n" + oneBlank + "\n");
    const std::string block1 = engine({"grade", "-v", grid}).out;
    const std::string block2 = engine({"grade", "-v", oneBlank}).out;
    EXPECT_EQ(r.out, block1 + "\n" + block2 + "\n");

    BBoard99 b;
    fixtures::load(b, oneBlank);
    b.calcCandidates();
    r = engine({"search", "searchFullHouse", "-"}, oneBlank + "\n" + oneBlank + " " + candsOf(b) + "\n");
    const std::string rec = "m_tech=1\nm_hintIX=4\nm_hintNum=5\nm_hintEmpType=0\nm_hintEmpIX0=0\n";
    EXPECT_EQ(r.out, rec + "\n" + rec + "\n");

    // A bad line ends the batch; what was answered stays.
    r = engine({"unique", "-"}, grid + "\nshort\n" + grid + "\n");
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.out, "1 1 " + grid + "\n");
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1);
    EXPECT_NE(r.err.find("line 2"), std::string::npos) << r.err;
}

TEST(EngineCli, BadInputIsOneLineOnStderrAndExitTwo) {
    const std::string grid = fixtures::kGrid;
    BBoard99 b;
    fixtures::load(b, grid);
    b.calcCandidates();
    const std::string good = candsOf(b);
    std::string tooBig = good, badHex = good, twoDigits = good.substr(1);
    tooBig.replace(0, 3, "200");
    badHex.replace(4, 3, "0g0");
    const std::vector<std::vector<std::string>> cases = {
        {},
        {"frobnicate"},
        {"unique"},
        {"unique", grid.substr(1)},
        {"unique", grid + "1"},
        {"unique", grid, grid},
        {"grade", "-v"},
        {"grade", "-x", grid},
        {"gen", "1", "81", "0"},
        {"gen", "1", "81", "100", "100"},
        {"gen", "1", "81", "200", "100"},
        {"gen", "x1", "81", "0", "100"},
        {"gen", "1", "81", "0", "100", "-2"},
        {"gen", "1", "81", "0", "99999999999"},
        // A blank limit outside 0-81, and bands no grade falls in.
        {"gen", "1", "82", "0", "100"},
        {"gen", "1", "-1", "0", "100"},
        {"gen", "1", "81", "-10", "-1"},
        {"gen", "1", "81", "-5", "-2"},
        {"gen", "1", "81", "0", "1"},
        {"gen", "1", "81", "8100001", "2147483647"},
        // Control bytes and invalid UTF-8 in an echoed argument stay on one line.
        {"gen", "1\n2", "81", "0", "100"},
        {"gen", "1", "8\xff\n", "0", "100"},
        {"bad\r\ncommand\x1b[2J"},
        {"search", "xWing"},
        {"search", "swordfish", grid},
        {"search", "xWing", grid, tooBig},
        {"search", "xWing", grid, badHex},
        {"search", "xWing", grid, twoDigits},
        {"search", "xWing", grid, good.substr(0, good.size() - 4)},
        {"search", "xWing", grid, good + ","},
        {"hint"},
        {"hint", grid, good, good},
        {"hint", grid.substr(1)},
        {"hint", grid, badHex},
        {"hint", "-", good},
    };
    for (const auto& args : cases) {
        std::string shown;
        for (const auto& a : args) shown += a.substr(0, 20) + " ";
        SCOPED_TRACE(shown);
        const ProcResult r = engine(args);
        EXPECT_EQ(r.status, 2);
        EXPECT_EQ(r.out, "");
        EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
        EXPECT_EQ(r.err.rfind("velvane-engine: ", 0), 0u) << r.err;
    }
    // Batch search with malformed CANDS on a line.
    const ProcResult r = engine({"search", "xWing", "-"}, grid + " " + tooBig + "\n");
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.out, "");
}

// A band no attempt meets ends after the documented number of attempts with
// one line and exit 1; a band that holds -1 is met by an ungradable puzzle.
TEST(EngineCli, GenGivesUpAfterItsAttempts) {
    const ProcResult r = engine({"gen", "1", "0", "100", "1000"});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, "velvane-engine: gen: no puzzle with 100 <= score < 1000 in 50000 attempts at LIMIT 0\n");
    const ProcResult ungraded = engine({"gen", "1", "81", "-5", "0"});
    EXPECT_EQ(ungraded.status, 0);
    EXPECT_EQ(ungraded.out.substr(82), "-1\n");
}

TEST(EngineCli, HelpListsEveryCommand) {
    const ProcResult r = engine({"--help"});
    EXPECT_EQ(r.status, 0);
    for (const char* c : {"unique", "grade", "gen", "search", "hint", "demo"}) EXPECT_NE(r.out.find(c), std::string::npos) << c;
    EXPECT_NE(r.out.find("Clues are taken as given"), std::string::npos);
}

TEST(EngineCli, DemoShowsOnePuzzlePerLevel) {
    const ProcResult r = engine({"demo", "3"});
    EXPECT_EQ(r.status, 0);
    std::istringstream in(r.out);
    std::string line;
    std::vector<std::string> levels;
    std::vector<int> scores;
    while (std::getline(in, line)) {
        if (line == "Beginner" || line == "Easy" || line == "Normal" || line == "Hard" || line == "Extreme") {
            levels.push_back(line);
            std::getline(in, line);
            ASSERT_EQ(line.size() > 82 ? line[81] : '?', ' ') << line;
            scores.push_back(std::stoi(line.substr(82)));
        }
    }
    EXPECT_EQ(levels, (std::vector<std::string>{"Beginner", "Easy", "Normal", "Hard", "Extreme"}));
    ASSERT_EQ(scores.size(), 5u);
    EXPECT_LT(scores[1], 100);
    EXPECT_GE(scores[2], 100);
    EXPECT_GE(scores[3], 1000);
    EXPECT_GE(scores[4], 10000);
    // Its seed is read as gen reads one: modulo 2^32, and only digits.
    EXPECT_EQ(engine({"demo", "4294967299"}).out, r.out);
    const ProcResult top = engine({"demo", "4294967295"});
    EXPECT_EQ(top.status, 0) << top.err;
    EXPECT_EQ(top.out, engine({"demo", "-1"}).out);
    EXPECT_EQ(engine({"demo", "3x"}).status, 2);
}
