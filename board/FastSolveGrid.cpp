// The generator's uniqueness test against the grid its puzzle came from
// (fastOnlySolution), with the grid's sets of exchangeable cells (fastSolvedGrid); see
// FastSolve.h. It searches with the rules of regular boards (FastSolveRegular.h).
#include <cstring>
#include <initializer_list>

#include "board/FastSolve.h"
#include "board/FastSolveCore.h"
#include "board/FastSolveRegular.h"

namespace fastsolve {
namespace {

// The cells with two candidates or more, as band words (the bit-sliced count of the
// nine planes, the three bands in the lanes of one vector with SSE2).
inline void manyCandidates(const Grid& g, uint32_t out[3]) {
#if defined(__SSE2__)
    __m128i one, two;
    candidateCounts(g, one, two);
    alignas(16) uint32_t t[4];
    _mm_store_si128(reinterpret_cast<__m128i*>(t), two);
    for (int b = 0; b < 3; ++b) out[b] = t[b];
#else
    for (int b = 0; b < 3; ++b) {
        uint32_t one = 0, two = 0;
        for (int d = 0; d < 9; ++d) {
            two |= one & g.cand[d][b];
            one |= g.cand[d][b];
        }
        out[b] = two;
    }
#endif
}

// Whether cell ix can only hold digit d, which it still may: d is its last candidate
// (it is not in `many`, counted earlier: a cell counted as single stays one), or the
// last place for d in one of its houses.
inline bool forced(const Grid& g, const uint32_t many[3], int ix, int d) {
    const int b = ix / 27, i = ix % 27;
    const uint32_t bit = 1u << i;
    if (!(many[b] & bit)) return true;
    const uint32_t* p = g.cand[d];
    const uint32_t row = kRow0 << (9 * (i / 9));
    const uint32_t blk = kBlock0 << (3 * ((i % 9) / 3));
    const uint32_t col = 0x40201u << (i % 9);
    if (!(p[b] & row & ~bit) || !(p[b] & blk & ~bit)) return true;
    uint32_t colOthers = 0;
    for (int o = 0; o < 3; ++o) colOthers |= p[o] & col & (o == b ? ~bit : ~0u);
    return !colOthers;
}

}  // namespace
}  // namespace fastsolve

namespace {
void addSet(SolvedGrid& out, std::initializer_list<int> cells) {
    if (out.nSets == SolvedGrid::kMaxSets) return;
    const int k = out.nSets++;
    uint32_t m[3] = {0, 0, 0};
    const uint32_t word = k >> 5, bit = 1u << (k & 31);
    for (const int ix : cells) {
        m[ix / 27] |= 1u << (ix % 27);
        out.setsAt[ix][word] |= bit;
    }
    out.sets[k][0] = m[0];
    out.sets[k][1] = m[1];
    out.sets[k][2] = m[2];
}

// The cells of q equal to `value`, as band words (as nonZeroCells, sixteen cells a step
// with SSE2).
inline void cellsEqual(const uint16_t q[81], uint16_t value, uint32_t out[3]) {
    using namespace fastsolve;
    uint64_t lo = 0, hi = 0;  // cells 0..63, 64..80
#if defined(__SSE2__)
    const __m128i v = _mm_set1_epi16(static_cast<short>(value));
    uint64_t bits[5];
    for (int k = 0; k < 5; ++k) {
        const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(q + 16 * k));
        const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(q + 16 * k + 8));
        const __m128i same = _mm_packs_epi16(_mm_cmpeq_epi16(a, v), _mm_cmpeq_epi16(b, v));
        bits[k] = static_cast<uint64_t>(_mm_movemask_epi8(same));
    }
    lo = bits[0] | bits[1] << 16 | bits[2] << 32 | bits[3] << 48;
    hi = bits[4] | static_cast<uint64_t>(q[80] == value) << 16;
#else
    for (int i = 0; i < 64; ++i) lo |= static_cast<uint64_t>(q[i] == value) << i;
    for (int i = 64; i < 81; ++i) hi |= static_cast<uint64_t>(q[i] == value) << (i - 64);
#endif
    out[0] = static_cast<uint32_t>(lo) & kBandAll;
    out[1] = static_cast<uint32_t>(lo >> 27) & kBandAll;
    out[2] = static_cast<uint32_t>((lo >> 54) | (hi << 10)) & kBandAll;
}
}  // namespace

void fastSolvedGrid(const uint16_t solution[81], SolvedGrid& out) {
    using namespace fastsolve;
    std::memcpy(out.cells, solution, sizeof out.cells);
    for (int d = 0; d < 9; ++d) cellsEqual(solution, static_cast<uint16_t>(1u << d), out.plane[d]);
    // Every cell's digit index and every row's column of each digit, once: the loops
    // below read them hundreds of times.
    uint8_t digit[81], colOf[9][9];  // cell -> digit; [row][digit] -> column
    for (int ix = 0; ix < 81; ++ix) {
        digit[ix] = static_cast<uint8_t>(lowIndex(solution[ix]));
        colOf[ix / 9][digit[ix]] = static_cast<uint8_t>(ix % 9);
    }
    // Rows r1 < r2 and columns c1 < c2 with the digits crossed, the four cells in
    // exactly two blocks (same band and different stacks, or the other way round): c2 is
    // where row r1 holds the digit row r2 holds in c1.
    out.nSets = 0;
    std::memset(out.setsAt, 0, sizeof out.setsAt);
    for (int r1 = 0; r1 < 9; ++r1) {
        const uint8_t* row1 = digit + 9 * r1;
        for (int r2 = r1 + 1; r2 < 9; ++r2) {
            const uint8_t* row2 = digit + 9 * r2;
            for (int c1 = 0; c1 < 9; ++c1) {
                const int c2 = colOf[r1][row2[c1]];
                // Rarely true, so tested as one predictable branch (c2 > c1 alone is a
                // coin toss).
                if (!((row2[c2] == row1[c1]) & (c2 > c1))) continue;
                if ((r1 / 3 == r2 / 3) == (c1 / 3 == c2 / 3)) continue;
                addSet(out, {9 * r1 + c1, 9 * r1 + c2, 9 * r2 + c1, 9 * r2 + c2});
            }
        }
    }
    // Two columns of one stack: row by row, the digit in the first leads to the digit in
    // the second, a permutation of the digits; the rows of one of its cycles can exchange
    // their two cells (each row keeps its pair, each column and block its digits).
    // Cycles of two are rectangles (above), longer ones than four seldom matter. The same
    // for two rows of one band.
    for (int line = 0; line < 2; ++line)
        for (int t = 0; t < 3; ++t)
            for (int a = 3 * t; a < 3 * t + 3; ++a)
                for (int z = a + 1; z < 3 * t + 3; ++z) {
                    // cell(i, k): the k-th cell (0..8) of column/row i.
                    const auto cell = [line](int i, int k) { return line == 0 ? 9 * k + i : 9 * i + k; };
                    int next[9], at[9];  // digit -> digit; digit -> position along the lines
                    for (int k = 0; k < 9; ++k) {
                        const int from = digit[cell(a, k)];
                        next[from] = digit[cell(z, k)];
                        at[from] = k;
                    }
                    // Each cycle of three or four once, from its lowest digit, which the
                    // walk of four steps tells without a loop of unknown length.
                    for (int d = 0; d < 9; ++d) {
                        const int e1 = next[d], e2 = next[e1], e3 = next[e2], e4 = next[e3];
                        const bool three = (e3 == d) & (d < e1) & (d < e2);
                        const bool four = (e4 == d) & (e2 != d) & (d < e1) & (d < e2) & (d < e3);
                        if (!(three | four)) continue;
                        if (three)
                            addSet(out, {cell(a, at[d]), cell(z, at[d]), cell(a, at[e1]), cell(z, at[e1]),
                                         cell(a, at[e2]), cell(z, at[e2])});
                        else
                            addSet(out, {cell(a, at[d]), cell(z, at[d]), cell(a, at[e1]), cell(z, at[e1]),
                                         cell(a, at[e2]), cell(z, at[e2]), cell(a, at[e3]), cell(z, at[e3])});
                    }
                }
    // Two columns whose three cells in one band hold the same digits (or two rows in one
    // stack): the two triples can be exchanged.
    uint16_t colTriple[3][9], rowTriple[3][9];  // [band][column], [stack][row]: their digits
    for (int t = 0; t < 3; ++t)
        for (int i = 0; i < 9; ++i) {
            colTriple[t][i] = solution[27 * t + i] | solution[27 * t + 9 + i] | solution[27 * t + 18 + i];
            rowTriple[t][i] = solution[9 * i + 3 * t] | solution[9 * i + 3 * t + 1] | solution[9 * i + 3 * t + 2];
        }
    for (int t = 0; t < 3; ++t)
        for (int a = 0; a < 9; ++a)
            for (int z = a + 1; z < 9; ++z) {
                const int r = 3 * t;  // band t, columns a and z
                if (colTriple[t][a] == colTriple[t][z])
                    addSet(out, {9 * r + a, 9 * r + 9 + a, 9 * r + 18 + a, 9 * r + z, 9 * r + 9 + z, 9 * r + 18 + z});
                const int c = 3 * t;  // stack t, rows a and z
                if (rowTriple[t][a] == rowTriple[t][z])
                    addSet(out, {9 * a + c, 9 * a + c + 1, 9 * a + c + 2, 9 * z + c, 9 * z + c + 1, 9 * z + c + 2});
            }
}

namespace {
void keepProgress(const fastsolve::Grid& g, SinglesProgress* progress) {
    if (!progress) return;
    std::memcpy(progress->cand, g.cand, sizeof progress->cand);
    std::memcpy(progress->open, g.open, sizeof progress->open);
    progress->valid = true;
}
}  // namespace

bool fastOnlySolution(const uint16_t quest[81], const SolvedGrid& known, const int* cells, int n,
                      SinglesProgress* progress) {
    using namespace fastsolve;
    const uint16_t* solution = known.cells;
    Grid start;
    Search s{1, 0, false, 0, 0, false, quest, {0, 0, 0}, nullptr, false, true};
    // The position after the clues, from the grid's planes: the clues of digit d are its
    // cells that are clues here, and each bans d from its row, column and block (field
    // arithmetic on the three bands at once instead of a pass over the clues).
    uint32_t clues[3];
    nonZeroCells(quest, clues);
    // Only sets holding a removed cell can have lost their last clue.
    uint32_t near[3] = {0, 0, 0};
    for (int i = 0; i < n; ++i)
        for (int w = 0; w < 3; ++w) near[w] |= known.setsAt[cells[i]][w];
    for (int w = 0; w < 3; ++w)
        for (uint32_t x = near[w]; x; x &= x - 1) {
            const uint32_t* set = known.sets[32 * w + lowIndex(x)];
            if (!((set[0] & clues[0]) | (set[1] & clues[1]) | (set[2] & clues[2]))) return false;
        }
    for (int b = 0; b < 3; ++b) s.blanks[b] = start.open[b] = kBandAll & ~clues[b];
    start.touched = 0x1FFu;
    for (int d = 0; d < 9; ++d) {
        const uint32_t x[3] = {known.plane[d][0] & clues[0], known.plane[d][1] & clues[1],
                               known.plane[d][2] & clues[2]};
        const uint32_t folded = x[0] | x[1] | x[2];
        const uint32_t colCells = ((folded | (folded >> 9) | (folded >> 18)) & kRow0) * 0x40201u;
        for (int b = 0; b < 3; ++b) {
            const uint32_t rows = (fieldAny(x[b]) >> 8) * kRow0;
            const uint32_t blocks = groupAny((x[b] | (x[b] >> 9) | (x[b] >> 18)) & kRow0) * 0x7u * 0x40201u;
            start.cand[d][b] = (~(colCells | rows | blocks) & s.blanks[b]) | x[b];
        }
    }
    // Early in an attempt the remaining clues force the removed cells at once (a last
    // candidate, or a last place in a house), in a few rounds at most: then the puzzle
    // is the one before, which had no other solution.
    int left = n;
    for (bool changed = true; changed && left;) {
        changed = false;
        uint32_t many[3];
        manyCandidates(start, many);
        for (int i = 0; i < n; ++i) {
            const int ix = cells[i], d = lowIndex(solution[ix]);
            if (!(start.open[ix / 27] & (1u << (ix % 27))) || !forced(start, many, ix, d)) continue;
            assign(start, ix, d);
            changed = true;
            --left;
        }
    }
    if (!left) {
        keepProgress(start, progress);
        return true;
    }
    RegularRules rules;
    // Propagation keeps every solution, so a removed cell it decides holds the
    // solution's digit in all of them; often it decides them all, and it stops once it
    // has (the searches below propagate the rest when they are needed).
    uint32_t removed[3] = {0, 0, 0};
    for (int i = 0; i < n; ++i) removed[cells[i] / 27] |= 1u << (cells[i] % 27);
    if (!rules.propagate(start, false, removed)) return false;  // cannot happen: the solution holds
    if (!((start.open[0] & removed[0]) | (start.open[1] & removed[1]) | (start.open[2] & removed[2]))) {
        keepProgress(start, progress);
        return true;
    }
    Counter<RegularRules> counter{rules, s};
    const Grid bySingles = start;  // what singles decided, before the searches decide more
    for (int i = 0; i < n; ++i) {
        const int ix = cells[i];
        const uint32_t bit = 1u << (ix % 27);
        if (!(start.open[ix / 27] & bit)) continue;
        // Cells before i keep their digit of the solution (those cases are done), cell i
        // may not.
        Grid g = start;
        g.cand[lowIndex(solution[ix])][ix / 27] &= ~bit;
        g.touched |= solution[ix];
        if (counter.run(g)) return false;
        assign(start, ix, lowIndex(solution[ix]));
    }
    keepProgress(bySingles, progress);
    return true;
}
