// Exact solution counter over digit planes; see FastSolve.h for the contract and the
// bit layout. This file holds the rules of regular boards (every house ends up holding
// every digit once) and the entry point; boards with repeated clues are counted by
// FastSolveRepeated.cpp.
#include "board/FastSolve.h"

#include <cstring>

#include "board/FastSolveCore.h"

namespace fastsolve {
namespace {

// Hidden singles of digit d with few branches: every test
// of the three rows and the three blocks of a band is done on all of them at once.
//
//   x = open places of d in the band, done = cells already holding d. Per row field
//   (bits 0-8, 9-17, 18-26), fieldAny() sets the field's top bit when the field is not
//   empty; x - one-per-non-empty-field clears each field's lowest bit, so a field with
//   two places or more is still non-empty after it. Blocks fold the three rows onto
//   nine column bits and look at groups of three.
constexpr uint32_t kFieldLow8 = 0x3FDFEFFu;  // bits 0-7 of each row field
constexpr uint32_t kFieldTop = 0x4020100u;   // bit 8 of each row field
constexpr uint32_t kGroupBase = 0x49u;       // bits 0, 3, 6: the three blocks of a band

inline uint32_t fieldAny(uint32_t v) { return (((v & kFieldLow8) + kFieldLow8) | v) & kFieldTop; }
inline uint32_t groupAny(uint32_t y) { return (y | (y >> 1) | (y >> 2)) & kGroupBase; }

inline bool hiddenSinglesOf(Grid& g, int d, bool& progress) {
    for (int b = 0; b < 3; ++b) {
        const uint32_t w = g.cand[d][b];
        const uint32_t x = w & g.open[b];
        const uint32_t done = w & ~g.open[b];
        // Rows.
        const uint32_t rowAny = fieldAny(x), rowDone = fieldAny(done);
        if (~(rowAny | rowDone) & kFieldTop) return false;
        const uint32_t rowMany = fieldAny(x & (x - (rowAny >> 8)));
        uint32_t rowOne = rowAny & ~rowMany & ~rowDone;
        // Blocks.
        const uint32_t r0 = x & kRow0, r1 = (x >> 9) & kRow0, r2 = x >> 18;
        const uint32_t cols = r0 | r1 | r2;
        const uint32_t colsMany = (r0 & r1) | (r0 & r2) | (r1 & r2);
        const uint32_t blkAny = groupAny(cols);
        const uint32_t blkDone = groupAny((done | (done >> 9) | (done >> 18)) & kRow0);
        if (~(blkAny | blkDone) & kGroupBase) return false;
        const uint32_t blkMany = groupAny((cols & (cols >> 1) & 0xDBu) | (cols & (cols >> 2) & kGroupBase) | colsMany);
        uint32_t blkOne = blkAny & ~blkMany & ~blkDone;
        while (rowOne) {
            const int k = lowIndex(rowOne) / 9;
            rowOne &= rowOne - 1;
            const int r = placeFound(g, 27 * b + lowIndex(x & (kRow0 << (9 * k))), d);
            if (r < 0) return false;
            progress |= r > 0;
        }
        while (blkOne) {
            const int k = lowIndex(blkOne);  // 0, 3 or 6: the block's first column
            blkOne &= blkOne - 1;
            const int r = placeFound(g, 27 * b + lowIndex(x & (kBlock0 << k)), d);
            if (r < 0) return false;
            progress |= r > 0;
        }
    }
    // Columns: the nine row fields counted bit-sliced.
    uint32_t once = 0, twice = 0, colDone = 0;
    for (int b = 0; b < 3; ++b) {
        const uint32_t x = g.cand[d][b] & g.open[b];
        const uint32_t done = g.cand[d][b] & ~g.open[b];
        colDone |= done | (done >> 9) | (done >> 18);
        for (int k = 0; k < 3; ++k) {
            const uint32_t row = (x >> (9 * k)) & kRow0;
            twice |= once & row;
            once |= row;
        }
    }
    colDone &= kRow0;
    if (~(once | colDone) & kRow0) return false;
    for (uint32_t ones = once & ~twice & ~colDone; ones; ones &= ones - 1) {
        // The counts were taken before this loop's placements: the single place may
        // have been filled with d meanwhile (fine) or lost (a contradiction).
        const uint32_t col = 0x40201u << lowIndex(ones);
        int b = 0;
        while (b < 3 && !(g.cand[d][b] & g.open[b] & col)) ++b;
        if (b == 3) {
            if (!((g.cand[d][0] | g.cand[d][1] | g.cand[d][2]) & col)) return false;
            continue;
        }
        const int r = placeFound(g, 27 * b + lowIndex(g.cand[d][b] & g.open[b] & col), d);
        if (r < 0) return false;
        progress |= r > 0;
    }
    return true;
}

constexpr MustHold kEveryHouse = {
    {0x1FF, 0x1FF, 0x1FF, 0x1FF, 0x1FF, 0x1FF, 0x1FF, 0x1FF, 0x1FF},
    {0x1FF, 0x1FF, 0x1FF, 0x1FF, 0x1FF, 0x1FF, 0x1FF, 0x1FF, 0x1FF},
    {0x1FF, 0x1FF, 0x1FF, 0x1FF, 0x1FF, 0x1FF, 0x1FF, 0x1FF, 0x1FF}};

struct RegularRules {
    // Naked singles until none is left, then hidden singles, repeated until nothing
    // changes. False on a contradiction: an open cell without candidates, or a house
    // without a place for a digit (every house must hold every digit: fixed cells are
    // single digits that never repeat in a house, and each keeps its digit's bit).
    bool propagate(Grid& g, bool strong) const {
        for (;;) {
            bool progress = false;
            if (!nakedSinglesPass(g, progress)) return false;
            if (progress) continue;
            for (int d = 0; d < 9; ++d) {
                // A digit without open cells is done when it has been placed nine
                // times, and impossible otherwise.
                if (!((g.cand[d][0] & g.open[0]) | (g.cand[d][1] & g.open[1]) | (g.cand[d][2] & g.open[2]))) {
                    if (popCount(g.cand[d][0]) + popCount(g.cand[d][1]) + popCount(g.cand[d][2]) != 9)
                        return false;
                    continue;
                }
                if (!hiddenSinglesOf(g, d, progress)) return false;
            }
            if (!progress && !(strong && lockedCandidates(g, kEveryHouse))) return true;
        }
    }

    // A cell with two candidates when there is one, else the better of the cell with
    // the fewest candidates and the house with the fewest places for a digit (almost
    // empty boards need the latter). After propagation a house has d placed (no open
    // place left) or at least two open places for it.
    Branch chooseBranch(const Search& s, const Grid& g) const {
        int best;
        bool done;
        Branch br = chooseCell(s, g, best, done);
        if (done) return br;
        const auto consider = [&](int d, uint32_t p0, uint32_t p1, uint32_t p2) {
            const int n = popCount(p0) + popCount(p1) + popCount(p2);
            if (n >= 2 && n < best) {
                best = n;
                br = Branch{-1, d, {p0, p1, p2}};
            }
        };
        for (int d = 0; d < 9 && best > 2; ++d) {
            const uint32_t x[3] = {g.cand[d][0] & g.open[0], g.cand[d][1] & g.open[1],
                                   g.cand[d][2] & g.open[2]};
            if (!(x[0] | x[1] | x[2])) continue;
            for (int h = 0; h < 9; ++h) {
                const int b = h / 3, k = h % 3;
                const uint32_t row = kRow0 << (9 * k);
                consider(d, b == 0 ? x[0] & row : 0, b == 1 ? x[1] & row : 0, b == 2 ? x[2] & row : 0);
                const uint32_t blk = kBlock0 << (3 * k);
                consider(d, b == 0 ? x[0] & blk : 0, b == 1 ? x[1] & blk : 0, b == 2 ? x[2] & blk : 0);
                const uint32_t col = 0x40201u << h;
                consider(d, x[0] & col, x[1] & col, x[2] & col);
            }
        }
        return br;
    }
};

// Positions the cell-order search may visit before its first solution; past that the
// board is a hard one, where branching on the fewest candidates pays.
constexpr int kLexBudget = 48;

}  // namespace
}  // namespace fastsolve

int fastCountSolutions(const uint16_t quest[81], int limit, uint16_t firstSolution[81],
                       uint16_t clueCandidates[81]) {
    using namespace fastsolve;
    if (limit < 1) limit = 1;

    // One pass over the fixed cells: each clears its digits from its peers' planes and
    // is recorded in the plane of its digit. A board is regular when its fixed cells
    // are single digits that never repeat in a house (then every house ends up holding
    // every digit once): a repeat shows as a fixed cell whose own bit an earlier fixed
    // cell of the same digit has already cleared.
    bool regular = true;
    uint32_t fixedOf[9][3] = {};  // fixed cells per digit
    uint32_t fixed[3] = {0, 0, 0};
    Grid g;
    for (int d = 0; d < 9; ++d) g.cand[d][0] = g.cand[d][1] = g.cand[d][2] = kBandAll;
    for (int ix = 0; ix < 81; ++ix) {
        const uint16_t q = quest[ix];
        if (!q) continue;
        const int band = ix / 27;
        const uint32_t bit = 1u << (ix % 27);
        const uint32_t m = q & 0x1FFu;
        fixed[band] |= bit;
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
    Search s{limit, 0, true, kLexBudget, false, quest,
             {kBandAll & ~fixed[0], kBandAll & ~fixed[1], kBandAll & ~fixed[2]},
             firstSolution, false};
    // Blanks keep what their peers allow; a fixed cell of a regular board keeps the bit
    // of its digit, as every solved cell does.
    for (int d = 0; d < 9; ++d) {
        for (int b = 0; b < 3; ++b)
            g.cand[d][b] = (g.cand[d][b] & s.blanks[b]) | (regular ? fixedOf[d][b] : 0u);
    }
    g.open[0] = s.blanks[0];
    g.open[1] = s.blanks[1];
    g.open[2] = s.blanks[2];
    if (clueCandidates) {
        std::memset(clueCandidates, 0, 81 * sizeof(uint16_t));
        for (int d = 0; d < 9; ++d) {
            for (int b = 0; b < 3; ++b) {
                for (uint32_t x = g.cand[d][b] & s.blanks[b]; x; x &= x - 1)
                    clueCandidates[27 * b + lowIndex(x)] |= static_cast<uint16_t>(1u << d);
            }
        }
    }
    if (!regular) return countRepeated(quest, s, g, limit, firstSolution);

    RegularRules rules;
    Counter<RegularRules> counter{rules, s};
    if (!firstSolution) {
        s.lexOrder = false;
        return counter.run(g);
    }
    return counter.countInOrder(g, limit, firstSolution);
}
