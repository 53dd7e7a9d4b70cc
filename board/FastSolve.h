// FastSolve: an exact solution counter for the uniqueness test.
//
// Standard library only, no allocation, no global state: safe to call from any thread.
//
// ---------------------------------------------------------------------------------
// What it computes
//
//   quest[81] is a board in the engine's mask form (cell ix = 9 * row + column; digit d
//   is bit d-1; 0 = blank). A non-zero entry is a fixed cell: it is never changed and
//   it forbids each digit of its mask (bits 0..8) in the blanks of its row, column and
//   block. Fixed cells are never compared with each other, so two equal clues in one
//   house do not make a board unsolvable: a solution is any filling of the blanks with
//   digits 1..9 in which no blank repeats a digit of a fixed cell or of another blank of
//   one of its houses. This is exactly what the engine's straightforward search counts.
//
//   fastCountSolutions(quest, limit, firstSolution)
//     returns  min(number of solutions, limit); limit >= 1 (values below 1 act as 1).
//              The engine passes limit 2: 0 none, 1 unique, 2 two or more.
//     firstSolution (may be nullptr): when the result is >= 1, receives the
//              lexicographically smallest solution in cell order - the one the
//              straightforward search reaches first by always trying the lowest digit
//              of the lowest-indexed open cell - with fixed cells copied from quest
//              as they are. Left untouched when there is no solution.
//     clueCandidates (may be nullptr): receives the candidates the fixed cells leave,
//              exactly what the engine's setupCandidate(quest) computes: 0 for a fixed
//              cell, 0x1FF without the digits of its peers' masks for a blank.
//
// How it is fast
//
//   The board is held as nine digit planes of 81 bits, each plane split into three
//   bands of 27 bits (rows 3b..3b+2), one uint32_t per band:
//
//     band bit:  26 .. 18 | 17 .. 9 | 8 .. 0
//     cell:      row 3b+2 | row 3b+1| row 3b, column 8..0 from high to low bit
//
//   so a row is a 9-bit field, a column is bits c, c+9, c+18 of each band and a block
//   is 0x1C0E07 shifted by 3 * (block column). Naked singles of all cells come from
//   counting the planes bit-sliced ("at least one / two / three" words, and the digit
//   of a single in binary); hidden singles test the three rows and three blocks of a
//   band at once with field arithmetic, and the columns bit-sliced over the nine rows.
//   Locked candidates find, per band and per stack, which of the nine line-block
//   crossings lose the digit from which of them hold a place. With SSE2 the three
//   bands are the lanes of one vector for all three (locked candidates by field
//   arithmetic, a table per band and stack without SSE2), and the cells a pass places
//   are walked as one 54-bit word (bands 0 and 1) and band 2, with no test per band.
//   Propagation looks again only at the planes that lost places since it last looked,
//   and goes back to naked singles after every digit whose hidden singles placed one. Branching copies the 124-byte position
//   instead of keeping an undo log; the search recursion depth is at most 81.
//
//   The search branches on the lowest open cell, lowest digit first, until it meets
//   its first solution: propagation never changes which solutions exist, so that one is
//   the lexicographically smallest. From then on (looking for a second one) it branches
//   on the choice with the fewest options: a cell with two candidates (the one whose
//   two branches reach the most open peers and make the most singles: on the hardest
//   puzzles that needs under half the positions the first such cell does), else the
//   cell with the fewest candidates or the house with the fewest places for a digit it
//   must hold. A board that needs more than 20 positions, or meets 6 contradictions,
//   before its first solution (and every board with fewer than 20 clues) is counted
//   with the fewest-options order from the start, with locked candidates added to the
//   propagation; when it has several solutions the smallest one is then found by the
//   cell order once more, without the limit on contradictions (for a board given up on
//   those), else cell by cell, each cell taking the lowest digit that still has a
//   solution.
//
//   Hidden singles assume that every house ends up holding each digit once. Boards whose
//   fixed cells repeat a digit in a house (or hold anything but one digit) use them only
//   in the houses where that still holds; a house with digits to spare may miss at most
//   that many of its free digits, and when it misses exactly that many the others are
//   certain. Without these rules such boards can take minutes. Those rules and their
//   search live in FastSolveRepeated.cpp, chosen once per board, so the regular search
//   (FastSolveRegular.h) carries none of them; FastSolveCore.h holds what both share.
//   fastOnlySolution and fastSolvedGrid are in FastSolveGrid.cpp.
// ---------------------------------------------------------------------------------
#pragma once

#include <cstdint>

int fastCountSolutions(const uint16_t quest[81], int limit, uint16_t firstSolution[81],
                       uint16_t clueCandidates[81] = nullptr);

// True when quest has no solution other than `solution`, for a quest made by blanking the
// cells cells[0..n-1] of a puzzle whose only solution is `solution` (the generator's
// case: every puzzle it keeps has its starting grid as only solution). A second solution
// must differ from `solution` in one of those cells, since agreeing on them all it would
// solve the earlier puzzle; so for each cell in turn one solution is looked for with that
// cell's digit forbidden and the earlier cells' digits kept (propagation first, which
// stops once it has decided all the cells; the searches take the first cell with two
// candidates). quest must be regular and the cells distinct.
// The solution is given in the counter's form, made once per grid by fastSolvedGrid.
struct SolvedGrid {
    uint16_t cells[81];      // the grid's masks
    uint32_t plane[9][3];    // the cells of each digit, as band words
    // Small sets of cells whose digits can be exchanged leaving a valid grid (a
    // rectangle of two digits in two blocks; a cycle of three or four rows between two
    // columns of one stack, or the same across rows; two triples of one band's columns,
    // or of one stack's rows, with the same digits): a puzzle without a clue in one of
    // them has a second solution.
    static constexpr int kMaxSets = 96;
    int nSets;
    uint32_t sets[kMaxSets][3];
    // setsAt[ix]: the sets holding cell ix, bit k for sets[k]. A puzzle the generator
    // keeps has a clue in every set, so a removal can only empty sets of its own cells.
    uint32_t setsAt[81][3];
};
void fastSolvedGrid(const uint16_t solution[81], SolvedGrid& out);
// What singles (a last candidate, a last place in a house) have decided on a puzzle, as
// the counter's planes (a decided cell keeps its digit's bit): fastTechniquesNeeded goes
// on from there instead of from the clues.
struct SinglesProgress {
    uint32_t cand[9][3];
    uint32_t open[3];
    bool valid = false;
};
// progress (may be null): when the answer is true, receives what singles decided on
// quest (not what the searches did, which singles may not reach); untouched when the
// answer is false.
bool fastOnlySolution(const uint16_t quest[81], const SolvedGrid& solution, const int* cells, int n,
                      SinglesProgress* progress = nullptr);

// True when naked and hidden singles alone (a last candidate of a cell, a last place
// of a digit in a house) fill every blank of quest, repeated until nothing changes.
// Singles never take away one another's chances (a single stays one, or is placed,
// whatever else is placed first), so this holds whatever order they are taken in: a
// grader that prefers singles to every other technique then uses nothing else on
// quest. False for a board whose fixed cells repeat a digit in a house.
bool fastSolvedBySingles(const uint16_t quest[81]);

// How far the grader's techniques, taken as widely as they go, get on quest: 0 when
// singles alone fill every blank (as fastSolvedBySingles), 1 when singles, locked
// candidates, naked and hidden pairs and triples (any k cells of a house whose
// candidates are k digits, any k digits whose places are k cells of a house) and
// X-Wings of rows and of columns, repeated until nothing changes, do; 2 when blanks
// remain, and for a board whose fixed cells repeat a digit in a house. Each of these
// keeps every solution and still applies, or has become singles, once other
// eliminations have been made, so what they reach does not depend on their order and
// contains whatever a grader limited to them reaches: on a regular board with a
// solution and the answer 2, such a grader is left with blanks.
// from (may be null): what singles have decided on quest, when valid.
int fastTechniquesNeeded(const uint16_t quest[81], const SinglesProgress* from = nullptr);
