// Exact solution counter over digit planes; see FastSolve.h for the contract and the
// bit layout.
#include "board/FastSolve.h"

#include <cstring>

namespace {

constexpr uint32_t kBandAll = 0x7FFFFFFu;  // the 27 cells of a band
constexpr uint32_t kRow0 = 0x1FFu;         // row 0 of a band
constexpr uint32_t kBlock0 = 0x1C0E07u;    // bits 0-2, 9-11, 18-20: block column 0 of a band

// Index of the lowest set bit of a non-zero word.
inline int lowIndex(uint32_t x) {
#if defined(__GNUC__) || defined(__clang__)
    return __builtin_ctz(x);
#else
    int i = 0;
    while (!(x & 1u)) {
        x >>= 1;
        ++i;
    }
    return i;
#endif
}

inline int popCount(uint32_t x) {
#if defined(__GNUC__) || defined(__clang__)
    return __builtin_popcount(x);
#else
    int n = 0;
    for (; x; x &= x - 1) ++n;
    return n;
#endif
}

inline bool oneBit(uint32_t x) { return x && !(x & (x - 1)); }

// The 20 peers of every cell (same row, column or block, the cell itself excluded) as
// three band words.
struct PeerTable {
    uint32_t band[81][3];
};

constexpr PeerTable makePeerTable() {
    PeerTable t{};
    for (int ix = 0; ix < 81; ++ix) {
        const int r = ix / 9, c = ix % 9;
        for (int o = 0; o < 81; ++o) {
            const int r2 = o / 9, c2 = o % 9;
            if (o == ix) continue;
            if (r2 == r || c2 == c || (r2 / 3 == r / 3 && c2 / 3 == c / 3))
                t.band[ix][o / 27] |= 1u << (o % 27);
        }
    }
    return t;
}

constexpr PeerTable kPeers = makePeerTable();

// One search position. cand[d][b]: cells of band b that may hold digit d+1; a solved
// cell keeps exactly the bit of its own digit, so at the end the planes are the
// solution. open[b]: cells of band b not decided yet.
struct Grid {
    uint32_t cand[9][3];
    uint32_t open[3];
};

// Puts digit d (0-based) into the open cell ix: the cell leaves the other planes and
// the open set, its peers leave plane d.
inline void assign(Grid& g, int ix, int d) {
    const int b = ix / 27;
    const uint32_t bit = 1u << (ix % 27);
    for (int e = 0; e < 9; ++e) g.cand[e][b] &= ~bit;
    g.cand[d][0] &= ~kPeers.band[ix][0];
    g.cand[d][1] &= ~kPeers.band[ix][1];
    g.cand[d][2] &= ~kPeers.band[ix][2];
    g.cand[d][b] |= bit;
    g.open[b] &= ~bit;
}

// A placement found from a snapshot of the planes, which earlier placements of the
// same pass may have outdated: -1 when cell ix can no longer hold d (a contradiction,
// because the snapshot showed it as the only place left), 0 when it already holds d,
// 1 when d has been placed now.
inline int placeFound(Grid& g, int ix, int d) {
    const int b = ix / 27;
    const uint32_t bit = 1u << (ix % 27);
    if (!(g.cand[d][b] & bit)) return -1;
    if (!(g.open[b] & bit)) return 0;
    assign(g, ix, d);
    return 1;
}

inline uint16_t cellDigits(const Grid& g, int ix) {
    const int b = ix / 27, i = ix % 27;
    uint16_t m = 0;
    for (int d = 0; d < 9; ++d) m |= static_cast<uint16_t>(((g.cand[d][b] >> i) & 1u) << d);
    return m;
}

// Naked singles until none is left, then hidden singles (kHidden), repeated until
// nothing changes. False on a contradiction: an open cell without candidates, or
// (kHidden) a house without a place for some digit.
template <bool kHidden>
bool propagate(Grid& g) {
    for (;;) {
        bool progress = false;
        for (int b = 0; b < 3; ++b) {
            const uint32_t open = g.open[b];
            if (!open) continue;
            // Bit-sliced count of the candidates of every cell of the band.
            uint32_t one = 0, two = 0;
            for (int d = 0; d < 9; ++d) {
                const uint32_t x = g.cand[d][b];
                two |= one & x;
                one |= x;
            }
            if (open & ~one) return false;
            uint32_t singles = open & ~two;
            while (singles) {
                const int i = lowIndex(singles);
                singles &= singles - 1;
                const uint32_t bit = 1u << i;
                int d = 0;
                while (d < 9 && !(g.cand[d][b] & bit)) ++d;
                if (d == 9) return false;  // an earlier single of this batch took its digit
                assign(g, 27 * b + i, d);
                progress = true;
            }
        }
        if (progress) continue;
        if (kHidden) {
            for (int d = 0; d < 9; ++d) {
                uint32_t rows[9];
                for (int b = 0; b < 3; ++b) {
                    const uint32_t w = g.cand[d][b];
                    for (int k = 0; k < 3; ++k) {
                        const uint32_t row = (w >> (9 * k)) & kRow0;
                        rows[3 * b + k] = row;
                        if (!row) return false;
                        if (oneBit(row)) {
                            const int r = placeFound(g, 27 * b + 9 * k + lowIndex(row), d);
                            if (r < 0) return false;
                            progress |= r > 0;
                        }
                        const uint32_t blk = w & (kBlock0 << (3 * k));
                        if (!blk) return false;
                        if (oneBit(blk)) {
                            const int r = placeFound(g, 27 * b + lowIndex(blk), d);
                            if (r < 0) return false;
                            progress |= r > 0;
                        }
                    }
                }
                // Columns: count the nine row words bit-sliced; bit c of `once` and
                // not of `twice` is a column with one place for d.
                uint32_t once = 0, twice = 0;
                for (int j = 0; j < 9; ++j) {
                    twice |= once & rows[j];
                    once |= rows[j];
                }
                if (~once & kRow0) return false;
                uint32_t ones = once & ~twice;
                while (ones) {
                    const int c = lowIndex(ones);
                    ones &= ones - 1;
                    int j = 0;
                    while (!(rows[j] & (1u << c))) ++j;
                    const int r = placeFound(g, 9 * j + c, d);
                    if (r < 0) return false;
                    progress |= r > 0;
                }
            }
        }
        if (!progress) return true;
    }
}

struct Search {
    int limit;                 // stop when this many solutions have been seen
    int count;                 // solutions seen so far
    bool lexOrder;             // branch on the lowest open cell (else the fewest candidates)
    const uint16_t* quest;
    uint16_t* first;           // receives the first solution seen, may be nullptr
};

void writeSolution(const Search& s, const Grid& g) {
    for (int ix = 0; ix < 81; ++ix) {
        if (s.quest[ix]) {
            s.first[ix] = s.quest[ix];
        } else {
            const int b = ix / 27;
            const uint32_t bit = 1u << (ix % 27);
            int d = 0;
            while (!(g.cand[d][b] & bit)) ++d;
            s.first[ix] = static_cast<uint16_t>(1u << d);
        }
    }
}

// The open cell to branch on.
int chooseCell(const Search& s, const Grid& g) {
    if (s.lexOrder) {
        for (int b = 0; b < 3; ++b)
            if (g.open[b]) return 27 * b + lowIndex(g.open[b]);
        return -1;
    }
    // First cell with exactly two candidates, from "at least two / three" counts.
    for (int b = 0; b < 3; ++b) {
        if (!g.open[b]) continue;
        uint32_t one = 0, two = 0, three = 0;
        for (int d = 0; d < 9; ++d) {
            const uint32_t x = g.cand[d][b];
            three |= two & x;
            two |= one & x;
            one |= x;
        }
        const uint32_t pairs = g.open[b] & ~three;  // every open cell has two or more here
        if (pairs) return 27 * b + lowIndex(pairs);
    }
    int best = -1, bestCount = 10;
    for (int b = 0; b < 3; ++b) {
        for (uint32_t open = g.open[b]; open; open &= open - 1) {
            const int ix = 27 * b + lowIndex(open);
            const int n = popCount(cellDigits(g, ix));
            if (n < bestCount) {
                bestCount = n;
                best = ix;
            }
        }
    }
    return best;
}

// Depth-first search from position g (the caller's copy, changed freely). True when
// the limit has been reached and the whole search stops.
template <bool kHidden>
bool search(Search& s, Grid& g) {
    if (!propagate<kHidden>(g)) return false;
    if (!(g.open[0] | g.open[1] | g.open[2])) {
        if (s.count == 0 && s.first) writeSolution(s, g);
        return ++s.count >= s.limit;
    }
    const int ix = chooseCell(s, g);
    uint32_t digits = cellDigits(g, ix);
    // Lowest digit first; the last digit reuses g instead of a copy.
    while (digits) {
        const int d = lowIndex(digits);
        digits &= digits - 1;
        if (!digits) {
            assign(g, ix, d);
            return search<kHidden>(s, g);
        }
        Grid h = g;
        assign(h, ix, d);
        if (search<kHidden>(s, h)) return true;
    }
    return false;
}

int run(bool hidden, Search& s, const Grid& start) {
    Grid g = start;
    s.count = 0;
    if (hidden)
        search<true>(s, g);
    else
        search<false>(s, g);
    return s.count;
}

}  // namespace

int fastCountSolutions(const uint16_t quest[81], int limit, uint16_t firstSolution[81]) {
    if (limit < 1) limit = 1;

    // Hidden singles are sound only when every house must end up holding each digit
    // once, i.e. when the fixed cells are single digits that never repeat in a house.
    bool regular = true;
    uint16_t rowSeen[9] = {}, colSeen[9] = {}, blockSeen[9] = {};
    Grid g;
    for (int d = 0; d < 9; ++d) g.cand[d][0] = g.cand[d][1] = g.cand[d][2] = kBandAll;
    g.open[0] = g.open[1] = g.open[2] = kBandAll;
    for (int ix = 0; ix < 81; ++ix) {
        const uint16_t q = quest[ix];
        if (!q) continue;
        const int b = ix / 27;
        const uint32_t bit = 1u << (ix % 27);
        const uint16_t m = q & 0x1FF;
        const int r = ix / 9, c = ix % 9, k = (r / 3) * 3 + c / 3;
        if (q != m || !oneBit(m) || ((rowSeen[r] | colSeen[c] | blockSeen[k]) & m)) regular = false;
        rowSeen[r] |= m;
        colSeen[c] |= m;
        blockSeen[k] |= m;
        g.open[b] &= ~bit;
        for (int d = 0; d < 9; ++d) {
            g.cand[d][b] &= ~bit;
            if (m & (1u << d)) {
                g.cand[d][0] &= ~kPeers.band[ix][0];
                g.cand[d][1] &= ~kPeers.band[ix][1];
                g.cand[d][2] &= ~kPeers.band[ix][2];
            }
        }
    }
    if (regular) {
        // A clue keeps the bit of its own digit, as every solved cell does.
        for (int ix = 0; ix < 81; ++ix)
            if (quest[ix]) g.cand[lowIndex(quest[ix])][ix / 27] |= 1u << (ix % 27);
    }

    Search s{limit, 0, false, quest, nullptr};
    if (limit == 1 && firstSolution) {
        // One solution wanted: the lexicographic search finds it directly.
        s.lexOrder = true;
        s.first = firstSolution;
        return run(regular, s, g);
    }
    uint16_t found[81];
    s.first = firstSolution ? found : nullptr;
    const int n = run(regular, s, g);
    if (firstSolution && n == 1) {
        std::memcpy(firstSolution, found, sizeof found);
    } else if (firstSolution && n >= 2) {
        // Several solutions: the one the cell-order search reaches first is wanted.
        Search lex{1, 0, true, quest, firstSolution};
        run(regular, lex, g);
    }
    return n;
}
