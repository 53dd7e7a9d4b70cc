// BBoard99: the bit-set 9x9 Sudoku engine.
//
// Standard library only. Nothing here knows about screens, SDL or the engine layer.
//
// ---------------------------------------------------------------------------------
// Cell numbering
//
//   ix = 9 * row + column, rows and columns 0..8. Row 0 is the first nine characters
//   of a puzzle string; column 0 is the first character of each row. Every 81-entry
//   array below is in this order. ixToStr() names a cell by column letter and row
//   digit: cell 0 = "A1", cell 8 = "I1", cell 9 = "A2", cell 80 = "I9".
//
//        col:  0  1  2   3  4  5   6  7  8
//     row 0:   0  1  2 | 3  4  5 | 6  7  8      block bases (the first cell of a
//     row 1:   9 10 11 |12 13 14 |15 16 17      block): 0 3 6 / 27 30 33 / 54 57 60
//     row 2:  18 19 20 |21 22 23 |24 25 26
//            ----------+---------+--------      a house (row, column or block) is
//     row 3:  27 ...                            named by its type and its base cell
//     ...                                       ("IX0"): row r -> 9r, column c -> c,
//     row 8:  72 73 74 |75 76 77 |78 79 80      block of (r,c) -> 27(r/3) + 3(c/3)
//
// Digit masks (uint16_t)
//
//   bit:  15 .. 9 | 8 7 6 5 4 3 2 1 0
//         always 0| 9 8 7 6 5 4 3 2 1   <- digit
//
//   A placed number is a mask with exactly one bit, an empty cell is 0, a candidate
//   set is any subset of 0x1FF. Text forms print the lowest digit present.
//
// Houses are scanned, whenever a technique looks at every house of one type, in the
// order rows 0,9,..,72; columns 0,1,..,8; blocks 0,3,6,27,30,33,54,57,60.
//
// ---------------------------------------------------------------------------------
// Technique searches
//
//   A search reads m_cell and m_cand and changes nothing: it returns a Hint
//   (Hint.h), false when its technique applies nowhere, else the first place
//   it applies, in the scan order above. Every technique is reported only where
//   it places a number or removes at least one candidate. applyTech() carries a
//   hint out on the board.
//
// ---------------------------------------------------------------------------------
// Random draws
//
//   One MT19937 (the outputs and seeding of std::mt19937, which the C++ standard fixes
//   bit for bit) in an EngineRandom (EngineRandom.h). Every instance draws from the shared
//   one, seeded once from std::random_device and reseeded by setSeed(), unless
//   useRandom() gives it one of its own (generation on another thread). The draws are defined here, never taken from
//   <random>'s distributions, so a seed yields the same puzzle with every compiler:
//     coin           one output x; "odd" when x is odd
//     uniform [0,d]  d = 0 -> 0 without a draw; else w = fewest bits with 2^w >= d+1,
//                    take the low w bits of one output until the value is <= d
//     shuffle a[n]   n >= 2: for i = 0..n-2, j = uniform [0, n-1-i], swap a[i] and
//                    a[i+j] when j != 0; shorter lists draw nothing
// ---------------------------------------------------------------------------------
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "board/EngineRandom.h"
#include "board/Hint.h"

constexpr uint16_t ALL_CANDIDATES = 0x1FF;  // all nine digits
constexpr int N_CELLS = 81;

// Offsets of the nine cells of a house from its base.
extern const int g_horzDIX[9];      // 0..8: a row
extern const int g_vertDIX[9];      // 0,9,..,72: a column
extern const int g_blockDIX[9];     // 0,1,2,9,10,11,18,19,20: a block (house scans)
extern const int g_blockOffset[9];  // same values: a block (eliminations, Full House)
// Inside a band of three lines (or a line's three segments), position p = 0,1,2:
// p + g_dx1[p] and p + g_dx2[p] are the two other ones.
extern const int g_dx1[3];  // 1, 1, -2
extern const int g_dx2[3];  // 2, -1, -1

// Free functions on masks and indices.
int bitsToNumber(uint16_t mask);    // lowest digit set in bits 0..8, 0 if none
uint16_t numberToBits(int n);       // 1 << (n-1) for 1 <= n <= 9, else 0
char bit2char(uint16_t mask);       // '1'..'9' for the lowest digit, '.' for none
std::string bit2DBstr(uint16_t mask);  // full-width "１".."９", "・" for none
std::string candStr(uint16_t mask);    // 9 chars: digit d at position d-1 or '-'
std::string to_hex3str(uint16_t mask); // low 12 bits as 3 lowercase hex digits
std::string ixToStr(int ix);           // "A1".."I9"
std::string typeToStr(int type);       // "HORZ", "VERT", "BLOCK", else "???"
int horzIX0(int ix);                   // (ix / 9) * 9
int vertIX0(int ix);                   // ix % 9
int blockIX0(int ix);                  // ((ix % 9) / 3) * 3 + (ix / 27) * 27

class BBoard99 {
public:
    // ---- fields, in this order -----------------------------------------------------
    int32_t m_difficulty;   // score of the last grading; -1 after a failed grading
    int32_t m_nAnswer;      // solutions counted by the uniqueness test, stops at 2
    bool m_verbose;          // grading writes its trace to std::cout
    bool m_fixed[81];        // clue, or placed by propagation in the current branch
    uint16_t m_quest[81];    // the puzzle: clue masks, 0 for a blank
    uint16_t m_cell[81];     // the working grid: placed numbers, 0 for empty
    uint16_t m_cand[81];     // candidate masks; 0 for filled cells once computed
    uint16_t m_ans[81];      // first solution found by the last uniqueness test
    std::vector<int32_t> m_bitsOffLog;  // undo log: pairs (cell, mask before removal)
    std::vector<int32_t> m_dtmList;     // cells down to one candidate, to be placed
    std::vector<uint16_t> m_candStack;  // shuffled digits of the grid being built
    EngineRandom* m_random;             // the generator's draws; the shared one by default

    // ---- construction and loading ------------------------------------------------
    BBoard99();  // empties the lists, then init()
    // m_fixed all false; m_ans, m_quest, m_cell all 0; m_cand all 0x1FF. Leaves
    // m_difficulty, m_nAnswer, m_verbose and the lists alone.
    void init();
    // q[i]: 0 blank, 1..9 clue. init(), then m_quest/m_fixed from q, m_cell = m_quest.
    // Candidates are not computed (all 0x1FF).
    void setQuest(const unsigned char q[81]);

    // ---- editing the working grid ------------------------------------------------
    // n = 0: m_cell[ix] = 0, candidates untouched. n = 1..9: places n, m_cand[ix] = 0
    // and n's bit is cleared from the candidates of the row, column and block.
    void setCell(int ix, int n);
    void setCellBit(int ix, uint16_t mask);  // m_cell[ix] = mask, nothing else

    // ---- candidates ----------------------------------------------------------------
    uint16_t calcCandidate(int ix) const;  // 0x1FF minus m_cell of row, column, block
    void calcCandidates();                 // m_cand of every cell (0 when filled)
    // m_cand = 0x1FF everywhere, then each non-zero values[i] in index order clears
    // its bits from its peers and sets m_cand[i] = 0.
    void setupCandidate(const uint16_t values[81]);

    // ---- text forms ----------------------------------------------------------------
    static std::string text(const uint16_t values[81]);    // 81 chars, '.' blank
    std::string qText() const;    // text(m_quest)
    std::string ansText() const;  // text(m_ans)
    // "  ＡＢ..Ｉ\n" then per row "R:" + nine bit2DBstr + "\n".
    static std::string textDB(const uint16_t values[81]);
    // Candidate grid: header of column letters, then per row "R: " + 9 x (candStr + " ").
    std::string candText9() const;

    // ---- uniqueness test -----------------------------------------------------------
    // True when m_quest has exactly one solution. m_nAnswer = 0, 1 or 2 (2 = two or
    // more). m_ans = first solution in search order (lowest digit of the lowest open
    // cell first, naked singles propagated: the lexicographically smallest solution),
    // untouched when there is none. Afterwards, for 0 or 1 solutions: m_cell ==
    // m_quest, m_fixed marks the clues, m_cand holds the clues' candidates
    // (setupCandidate(m_quest)), m_bitsOffLog and m_dtmList are empty. For 2 the
    // working fields are unspecified (the basic search leaves a partial branch).
    // Clue-clue conflicts are not looked at. Uses the fast counter (FastSolve.h);
    // everything observable above is identical to checkCandPruDtmBasic().
    bool checkCandPruDtm();
    // The straightforward search below, end to end, with the same contract.
    bool checkCandPruDtmBasic();
    // Process-wide: false makes checkCandPruDtm() run checkCandPruDtmBasic() (for
    // benchmarks that compare the two on the same work). Default true.
    static void setUseFastUniqueness(bool on);
    static bool usesFastUniqueness();
    // Search step from cell `from`: true when a second solution was found (stop).
    bool checkCandPruDtm(int from);
    // Clears digit `mask` (one bit) from the open peers of ix, logging each removal
    // in m_bitsOffLog and queuing peers left with one candidate in m_dtmList.
    // False when a peer loses its last candidate.
    bool makeBitsOffPruDtm(int ix, uint16_t mask);
    // Places the queued cells of m_dtmList from position `from` on (the list may
    // grow meanwhile). False on a contradiction.
    bool putDeterminedPos(int from);

    // ---- technique searches (read m_cell / m_cand, never change them) -------------
    Hint searchFullHouse() const;         // m_cell only; rows, columns, blocks
    Hint searchHiddenSingle() const;      // blocks, rows, columns; digits 9 down to 1
    Hint searchNakedSingle() const;       // first open cell with one candidate
    Hint searchLockedCandidates() const;  // block, then row, then column source
    Hint lockedCandidatesBlock() const;   // pointing: columns, then rows
    Hint lockedCandidatesHorz() const;    // row claiming
    Hint lockedCandidatesVert() const;    // column claiming
    // The subset searches walk rows, columns, blocks and run their step on each
    // house; the step takes the house type, its base and its offsets (g_horzDIX,
    // g_vertDIX or g_blockDIX).
    Hint nakedPairs() const;
    Hint nakedPairs(int type, int ix0, const int dix[9]) const;
    Hint hiddenPairs() const;
    Hint hiddenPairs(int type, int ix0, const int dix[9]) const;
    Hint nakedTriples() const;
    Hint nakedTriples(int type, int ix0, const int dix[9]) const;
    Hint hiddenTriples() const;
    Hint hiddenTriples(int type, int ix0, const int dix[9]) const;
    Hint xWing() const;  // rows as base lines first, then columns

    // ---- application and grading ---------------------------------------------------
    // Grading order: Full House, Hidden Single, Naked Single, Locked Candidates,
    // Naked Pairs, Hidden Pairs, X-Wing, Naked Triples, Hidden Triples.
    Hint searchTech() const;
    // Carries the hint out and adds its weight (1, 2, 3, 100, 1000, 1000, 1000,
    // 10000, 10000 for codes 1..9). False, changing nothing, when its tech is not 1..9.
    bool applyTech(const Hint& hint);
    bool applyLockedCandidates(const LockedHint& l);  // +100
    bool applyNakedPairs(const SubsetHint& s);        // +1000
    bool applyHiddenPairs(const SubsetHint& s);       // +1000
    bool applyXWing(const XWingHint& x);              // +1000
    bool applyNakedTriples(const SubsetHint& s);      // +10000
    bool applyHiddenTriples(const SubsetHint& s);     // +10000
    // Grades m_quest: score >= 0, or -1 when the techniques cannot finish it (also
    // when an application would change nothing, which only contradictory clues
    // cause). With verbose the trace goes to std::cout. m_difficulty = result;
    // m_cell / m_cand hold the position where grading stopped.
    int calcDifficulty(bool verbose);

    // ---- generator -----------------------------------------------------------------
    // Reseeds the shared engine generator (standard MT19937 initialisation).
    static void setSeed(int seed);
    // The generator this instance draws from from now on (it must outlive the use);
    // the constructor sets EngineRandom::shared().
    void useRandom(EngineRandom& random) { m_random = &random; }
    // Generates a puzzle with minScore <= grade < maxScore into m_quest; returns the
    // grade. limit: blank count after which clue removal stops (the centre is still
    // tried afterwards). Afterwards m_cell = the solved grid, m_candStack empty.
    int genQuest(int limit, int minScore, int maxScore);
    // The same with at most `attempts` attempts (0: no bound): true with the
    // grade in *grade when one fell into the band, false when none did (the
    // board then holds the last attempt). The draws are genQuest's, so with a
    // bound that is not reached it gives genQuest's puzzle.
    bool genQuestWithin(int limit, int minScore, int maxScore, long attempts, int* grade);
    // Threads genQuest may use, this one included (process-wide; 0, the default: as many
    // as the cores the process may use, up to 4; 1: this one only). Any number gives
    // the same puzzles and leaves the generator in the same place. The threads make the
    // likely next attempts ahead (BBoard99GenThreads.cpp, a pool kept asleep between
    // searches); waiting, they give their core away now and then, and the search goes on
    // alone when the attempt it waits for has had no core for 2 ms. genQuestWithin with
    // a bound on the attempts always makes them on this thread.
    static void setGeneratorThreads(int n);
    // Fills m_cell from cell `depth` on with a random completion (depth 0 on an empty
    // grid with m_candStack empty).
    bool genQuest(int depth);
    bool genQuestGreedySym2(int limit);   // one attempt, mirror symmetry
    bool genQuestGreedySymX2(int limit);  // one attempt, diagonal symmetry
    // One greedy diagonal-symmetric removal from the representatives in `list`.
    bool tryRemove1SymX2(std::vector<uint8_t>& list);

    // The shared engine generator and its three draws.
    static EngineRandom& engineRandom();
    static bool randCoin();                  // true on the odd side
    static uint32_t randUniform(uint32_t d); // uniform in [0, d]
    static void randShuffle(uint16_t* a, int n);
    static void randShuffle(uint8_t* a, int n);

private:
    // The searches' bodies, which the value forms above wrap and grading runs on
    // one record: true when the technique applies, with found's tech and the part
    // of that technique written; false leaves `found` as it was.
    bool findFullHouse(Hint& found) const;
    bool findHiddenSingle(Hint& found) const;
    bool findNakedSingle(Hint& found) const;
    bool findLockedCandidates(Hint& found) const;
    bool findLockedBlock(Hint& found) const;
    bool findLockedHorz(Hint& found) const;
    bool findLockedVert(Hint& found) const;
    bool findNakedPairs(Hint& found) const;
    bool findNakedPairs(int type, int ix0, const int dix[9], Hint& found) const;
    bool findHiddenPairs(Hint& found) const;
    bool findHiddenPairs(int type, int ix0, const int dix[9], Hint& found) const;
    bool findNakedTriples(Hint& found) const;
    bool findNakedTriples(int type, int ix0, const int dix[9], Hint& found) const;
    bool findHiddenTriples(Hint& found) const;
    bool findHiddenTriples(int type, int ix0, const int dix[9], Hint& found) const;
    bool findXWing(Hint& found) const;
    bool findTech(Hint& found) const;
};
