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

// The nine cells of every house: rows 0-8, columns 9-17, blocks 18-26.
struct HouseCells {
    uint8_t cell[27][9];
};

constexpr HouseCells makeHouseCells() {
    HouseCells t{};
    for (int i = 0; i < 9; ++i)
        for (int j = 0; j < 9; ++j) {
            t.cell[i][j] = static_cast<uint8_t>(9 * i + j);
            t.cell[9 + i][j] = static_cast<uint8_t>(9 * j + i);
            t.cell[18 + i][j] = static_cast<uint8_t>(27 * (i / 3) + 3 * (i % 3) + 9 * (j / 3) + j % 3);
        }
    return t;
}

constexpr HouseCells kHouses = makeHouseCells();

// The same houses as band words.
struct HouseMasks {
    uint32_t band[27][3];
};

constexpr HouseMasks makeHouseMasks() {
    HouseMasks t{};
    for (int h = 0; h < 27; ++h)
        for (int j = 0; j < 9; ++j) t.band[h][kHouses.cell[h][j] / 27] |= 1u << (kHouses.cell[h][j] % 27);
    return t;
}

constexpr HouseMasks kHouseMasks = makeHouseMasks();

// Bits set in a 9-bit value.
struct BitCount9 {
    uint8_t n[512];
};

constexpr BitCount9 makeBitCount9() {
    BitCount9 t{};
    for (int v = 1; v < 512; ++v) t.n[v] = static_cast<uint8_t>(t.n[v >> 1] + (v & 1));
    return t;
}

constexpr BitCount9 kBits9 = makeBitCount9();

// Takes the digits `drop` (bits 0..8) from cell ix; true when it held any of them.
inline bool dropDigits(Grid& g, int ix, uint32_t drop) {
    const int b = ix / 27;
    const uint32_t bit = 1u << (ix % 27);
    bool any = false;
    for (uint32_t x = drop; x; x &= x - 1) {
        const int d = lowIndex(x);
        if (g.cand[d][b] & bit) {
            g.cand[d][b] &= ~bit;
            g.touched |= 1u << d;
            any = true;
        }
    }
    return any;
}

// Naked and hidden pairs and triples of every house's open cells (any k cells whose
// candidates are k digits, any k digits whose places are k cells), and X-Wings of
// rows and of columns: each takes away what it rules out. True when anything went.
// Only houses with a cell in `cells` (band words) and X-Wings of the digits in `digits`
// are looked at: the others are as they were when last looked at, and what they rule
// out has gone already.
bool subsetsAndWings(Grid& g, const uint32_t cells[3], uint32_t digits) {
    bool changed = false;
    // The open cells' candidates, from the planes once (what goes during the look is
    // still in them: a set found from more candidates than are left still holds).
    uint16_t mask[81] = {};
    for (int d = 0; d < 9; ++d)
        for (int b = 0; b < 3; ++b)
            for (uint32_t x = g.cand[d][b] & g.open[b]; x; x &= x - 1)
                mask[27 * b + lowIndex(x)] |= static_cast<uint16_t>(1u << d);
    for (int h = 0; h < 27; ++h) {
        const uint32_t* hm = kHouseMasks.band[h];
        if (!((hm[0] & cells[0]) | (hm[1] & cells[1]) | (hm[2] & cells[2]))) continue;
        int cell[9], n = 0;
        uint32_t m[9];
        for (int j = 0; j < 9; ++j) {
            const int ix = kHouses.cell[h][j];
            if (!mask[ix]) continue;
            cell[n] = ix;
            m[n++] = mask[ix];
        }
        if (n < 3) continue;
        uint32_t place[9] = {};  // digit -> its places among the open cells (bit = index into cell)
        for (int i = 0; i < n; ++i)
            for (uint32_t x = m[i]; x; x &= x - 1) place[lowIndex(x)] |= 1u << i;
        // Naked: cells whose candidates together are two (three) digits; only cells of
        // two or three candidates can be in such a set (an open cell has two or more).
        int few[9], nf = 0;
        for (int i = 0; i < n; ++i)
            if (kBits9.n[m[i]] <= 3) few[nf++] = i;
        for (int x = 0; x < nf; ++x)
            for (int y = x + 1; y < nf; ++y) {
                const int i = few[x], j = few[y];
                const uint32_t two = m[i] | m[j];
                if (kBits9.n[two] == 2)
                    for (int o = 0; o < n; ++o)
                        if (o != i && o != j && (m[o] & two)) changed |= dropDigits(g, cell[o], two);
                if (kBits9.n[two] > 3) continue;
                for (int z = y + 1; z < nf; ++z) {
                    const int k = few[z];
                    const uint32_t three = two | m[k];
                    if (kBits9.n[three] != 3) continue;
                    for (int o = 0; o < n; ++o)
                        if (o != i && o != j && o != k && (m[o] & three)) changed |= dropDigits(g, cell[o], three);
                }
            }
        // Hidden: digits whose places together are two (three) cells, which then hold
        // nothing else; only digits of two or three places can be in such a set (one
        // place is a single, which propagation has placed).
        int rare[9], nr = 0;
        for (int d = 0; d < 9; ++d)
            if (place[d] && kBits9.n[place[d]] <= 3) rare[nr++] = d;
        for (int x = 0; x < nr; ++x)
            for (int y = x + 1; y < nr; ++y) {
                const int d = rare[x], e = rare[y];
                const uint32_t two = place[d] | place[e], digits2 = 1u << d | 1u << e;
                if (kBits9.n[two] == 2)
                    for (uint32_t c = two; c; c &= c - 1)
                        if (m[lowIndex(c)] & ~digits2) changed |= dropDigits(g, cell[lowIndex(c)], 0x1FFu & ~digits2);
                if (kBits9.n[two] > 3) continue;
                for (int z = y + 1; z < nr; ++z) {
                    const int f = rare[z];
                    const uint32_t three = two | place[f];
                    if (kBits9.n[three] != 3) continue;
                    const uint32_t others = 0x1FFu & ~(digits2 | 1u << f);
                    for (uint32_t c = three; c; c &= c - 1)
                        if (m[lowIndex(c)] & others) changed |= dropDigits(g, cell[lowIndex(c)], others);
                }
            }
    }
    // X-Wing: two rows whose places for a digit are the same two columns take it from
    // the rest of those columns; the same with rows and columns exchanged. A decided
    // cell keeps its digit's bit, so a row holding the digit has one place.
    for (; digits; digits &= digits - 1) {
        const int d = lowIndex(digits);
        uint32_t rowPlaces[9], colPlaces[9] = {};
        for (int r = 0; r < 9; ++r) {
            rowPlaces[r] = (g.cand[d][r / 3] >> (9 * (r % 3))) & kRow0;
            for (uint32_t x = rowPlaces[r]; x; x &= x - 1) colPlaces[lowIndex(x)] |= 1u << r;
        }
        for (int line = 0; line < 2; ++line) {
            const uint32_t* places = line == 0 ? rowPlaces : colPlaces;
            for (int a = 0; a < 9; ++a) {
                if (kBits9.n[places[a]] != 2) continue;
                for (int z = a + 1; z < 9; ++z) {
                    if (places[z] != places[a]) continue;
                    for (uint32_t x = places[a]; x; x &= x - 1)
                        for (int o = 0; o < 9; ++o) {
                            if (o == a || o == z) continue;
                            const int ix = line == 0 ? 9 * o + lowIndex(x) : 9 * lowIndex(x) + o;
                            if ((g.open[ix / 27] >> (ix % 27)) & 1u) changed |= dropDigits(g, ix, 1u << d);
                        }
                }
            }
        }
    }
    return changed;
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

int fastTechniquesNeeded(const uint16_t quest[81], const SinglesProgress* from) {
    using namespace fastsolve;
    Grid g;
    uint32_t blanks[3];
    if (from && from->valid) {
        std::memcpy(g.cand, from->cand, sizeof g.cand);
        std::memcpy(g.open, from->open, sizeof g.open);
        g.touched = 0x1FFu;
    } else if (!startPosition(quest, g, blanks)) {
        return 2;
    }
    const RegularRules rules;
    if (!rules.propagate(g, false)) return 2;
    if (!(g.open[0] | g.open[1] | g.open[2])) return 0;
    g.touched = 0x1FFu;  // locked candidates look at every digit once
    // The houses and X-Wings looked at: at first all, then those whose cells or digits
    // changed since the position the last look saw (`seen`).
    uint32_t cells[3] = {kBandAll, kBandAll, kBandAll}, digits = 0x1FFu;
    Grid seen = g;
    for (bool first = true;; first = false) {
        if (!rules.propagate(g, true)) return 2;
        if (!(g.open[0] | g.open[1] | g.open[2])) return 1;
        if (!first) {
            digits = 0;
            for (int b = 0; b < 3; ++b) cells[b] = seen.open[b] ^ g.open[b];
            for (int d = 0; d < 9; ++d)
                for (int b = 0; b < 3; ++b) {
                    const uint32_t x = seen.cand[d][b] ^ g.cand[d][b];
                    cells[b] |= x;
                    digits |= (x != 0) << d;
                }
        }
        seen = g;
        g.touched = 0;
        if (!subsetsAndWings(g, cells, digits)) return 2;
    }
}
