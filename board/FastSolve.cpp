// Exact solution counter over digit planes; see FastSolve.h for the contract and the
// bit layout. This file holds the entry points: the position after the clues, the
// clues' candidates and the choice of search. The rules of regular boards (every house
// ends up holding every digit once) are in FastSolveRegular.h; boards with repeated
// clues are counted by FastSolveRepeated.cpp, the generator's test against a known
// grid is FastSolveGrid.cpp.
#include "board/FastSolve.h"

#include "board/FastSolveCore.h"
#include "board/FastSolveRegular.h"

namespace fastsolve {
namespace {

// What setupCandidate(quest) leaves in m_cand: 0 for a fixed cell, else 0x1FF without
// the digits (bits 0..8) of every fixed cell of its row, column and block. From the
// digits each house holds, eight cells of a row at a time in SSE2.
void writeClueCandidates(const uint16_t quest[81], uint16_t out[81]) {
    uint16_t rowOr[9], colOr[9] = {}, blockOr[9] = {};
    for (int r = 0; r < 9; ++r) {
        uint16_t row = 0;
        for (int c = 0; c < 9; ++c) {
            const uint16_t v = quest[9 * r + c] & 0x1FF;
            row |= v;
            colOr[c] |= v;
            blockOr[3 * (r / 3) + c / 3] |= v;
        }
        rowOr[r] = row;
    }
    for (int r = 0; r < 9; ++r) {
        const uint16_t* bo = blockOr + 3 * (r / 3);
#if defined(__SSE2__)
        const __m128i seen = _mm_or_si128(
            _mm_or_si128(_mm_set1_epi16(static_cast<short>(rowOr[r])), _mm_loadu_si128(reinterpret_cast<const __m128i*>(colOr))),
            _mm_setr_epi16(static_cast<short>(bo[0]), static_cast<short>(bo[0]), static_cast<short>(bo[0]),
                           static_cast<short>(bo[1]), static_cast<short>(bo[1]), static_cast<short>(bo[1]),
                           static_cast<short>(bo[2]), static_cast<short>(bo[2])));
        const __m128i q = _mm_loadu_si128(reinterpret_cast<const __m128i*>(quest + 9 * r));
        const __m128i blank = _mm_cmpeq_epi16(q, _mm_setzero_si128());
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + 9 * r),
                         _mm_and_si128(_mm_andnot_si128(seen, _mm_set1_epi16(0x1FF)), blank));
#else
        for (int c = 0; c < 8; ++c)
            out[9 * r + c] = quest[9 * r + c] ? 0 : static_cast<uint16_t>(0x1FF & ~(rowOr[r] | colOr[c] | bo[c / 3]));
#endif
        const int ix = 9 * r + 8;
        out[ix] = quest[ix] ? 0 : static_cast<uint16_t>(0x1FF & ~(rowOr[r] | colOr[8] | bo[2]));
    }
}

// Positions the cell-order search may visit before its first solution; past that the
// board is a hard one, where branching on the fewest candidates pays. 20 was measured
// (instructions per board) as good as 48 on the generator's boards and 12% better on
// 17-clue puzzles; 12 costs the generator's boards 2%.
constexpr int kLexBudget = 20;
// Contradictions the cell-order search may meet before its first solution: on the
// hardest puzzles it gives up after 13 positions instead of 21, while of the
// generator's boards about 1 in 400 that it would solve meet more (and get the cell
// order once more, see countInOrder). 5 is about 1% faster on the hardest and 2% slower on
// the generator's boards.
constexpr int kLexFailures = 6;
constexpr int kFewClues = 20;

// The position after the fixed cells: one pass over them, each clearing its digits
// from its peers' planes and recorded in the plane of its digit. Returns whether the
// board is regular: its fixed cells are single digits that never repeat in a house
// (then every house ends up holding every digit once); a repeat shows as a fixed cell
// whose own bit an earlier fixed cell of the same digit has already cleared. Blanks
// keep what their peers allow; a fixed cell of a regular board keeps the bit of its
// digit, as every solved cell does, and is in no plane otherwise.
bool startPosition(const uint16_t quest[81], Grid& g, uint32_t blanks[3]) {
    bool regular = true;
    uint32_t fixedOf[9][3] = {};  // fixed cells per digit
    uint32_t fixed[3];
    for (int d = 0; d < 9; ++d) g.cand[d][0] = g.cand[d][1] = g.cand[d][2] = kBandAll;
    // The fixed cells from their bit words, not by a test per cell (which the processor
    // cannot predict on a random clue pattern).
    nonZeroCells(quest, fixed);
    for (int band = 0; band < 3; ++band) {
        for (uint32_t cells = fixed[band]; cells; cells &= cells - 1) {
            const int i = lowIndex(cells), ix = 27 * band + i;
            const uint32_t bit = 1u << i;
            const uint16_t q = quest[ix];
            const uint32_t m = q & 0x1FFu;
            if (q != m || !oneBit(m)) regular = false;
            for (uint32_t x = m; x; x &= x - 1) {
                const int d = lowIndex(x);
                uint32_t* plane = g.cand[d];
                if (!(plane[band] & bit)) regular = false;
                plane[0] &= ~kPeers.band[ix][0];
                plane[1] &= ~kPeers.band[ix][1];
                plane[2] &= ~kPeers.band[ix][2];
                fixedOf[d][band] |= bit;
            }
        }
    }
    for (int b = 0; b < 3; ++b) blanks[b] = g.open[b] = kBandAll & ~fixed[b];
    g.touched = 0x1FFu;
    for (int d = 0; d < 9; ++d) {
        for (int b = 0; b < 3; ++b) g.cand[d][b] = (g.cand[d][b] & blanks[b]) | (regular ? fixedOf[d][b] : 0u);
    }
    return regular;
}

}  // namespace
}  // namespace fastsolve

int fastCountSolutions(const uint16_t quest[81], int limit, uint16_t firstSolution[81],
                       uint16_t clueCandidates[81]) {
    using namespace fastsolve;
    if (limit < 1) limit = 1;
    Grid g;
    Search s{limit, 0, true, kLexBudget, kLexFailures - 1, false, quest, {0, 0, 0}, firstSolution, false};
    const bool regular = startPosition(quest, g, s.blanks);
    if (clueCandidates) writeClueCandidates(quest, clueCandidates);
    if (!regular) return countRepeated(quest, s, g, limit, firstSolution);

    RegularRules rules;
    Counter<RegularRules> counter{rules, s};
    if (!firstSolution) {
        s.lexOrder = false;
        return counter.run(g);
    }
    // Fewer than 20 clues: the cell order seldom gets to a first solution within its
    // budget, so it is not tried (17-clue puzzles: 24% fewer instructions; boards of 20
    // to 23 clues, which the generator tests, are better off with the try).
    if (popCount(s.blanks[0]) + popCount(s.blanks[1]) + popCount(s.blanks[2]) > 81 - kFewClues) s.budget = 0;
    return counter.countInOrder(g, limit, firstSolution);
}

bool fastSolvedBySingles(const uint16_t quest[81]) {
    using namespace fastsolve;
    Grid g;
    uint32_t blanks[3];
    if (!startPosition(quest, g, blanks)) return false;
    if (!RegularRules{}.propagate(g, false)) return false;
    return !(g.open[0] | g.open[1] | g.open[2]);
}
