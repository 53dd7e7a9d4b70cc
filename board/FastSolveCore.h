// The solution counter's shared parts: the digit-plane position, placing digits,
// naked singles, branching on cells, and the search with its passes, written once over
// a set of propagation rules. FastSolveRegular.h holds the rules of boards whose every
// house ends up holding every digit once; FastSolveRepeated.cpp those of boards whose
// fixed cells repeat a digit in a house. Which of the two counts a board is decided
// once, before the search (fastCountSolutions).
#pragma once

#include <cstdint>
#include <cstring>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace fastsolve {

inline constexpr uint32_t kBandAll = 0x7FFFFFFu;  // the 27 cells of a band
inline constexpr uint32_t kRow0 = 0x1FFu;         // row 0 of a band
inline constexpr uint32_t kBlock0 = 0x1C0E07u;    // bits 0-2, 9-11, 18-20: block column 0 of a band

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

inline int lowIndex64(uint64_t x) {
#if defined(__GNUC__) || defined(__clang__)
    return __builtin_ctzll(x);
#else
    const uint32_t low = static_cast<uint32_t>(x);
    return low ? lowIndex(low) : 32 + lowIndex(static_cast<uint32_t>(x >> 32));
#endif
}

// A set of cells as bands 0 and 1 in one 54-bit word (bit index = cell) and band 2:
// takes its lowest cell (the set must not be empty). A walk over the three bands this
// way has no test per band, which the processor cannot predict.
inline int takeCell(uint64_t& lo, uint64_t& hi) {
    const bool inLo = lo != 0;
    const uint64_t w = inLo ? lo : hi;
    const int ix = lowIndex64(w) + (inLo ? 0 : 54);
    if (inLo)
        lo = w & (w - 1);
    else
        hi = w & (w - 1);
    return ix;
}

inline uint64_t lowBands(const uint32_t bands[3]) { return bands[0] | static_cast<uint64_t>(bands[1]) << 27; }

// Bits set in x, summed in parallel over pairs, nibbles and bytes (no popcnt
// instruction is assumed, and the library fallback is a call).
inline int popCount(uint32_t x) {
    x = x - ((x >> 1) & 0x55555555u);
    x = (x & 0x33333333u) + ((x >> 2) & 0x33333333u);
    x = (x + (x >> 4)) & 0x0F0F0F0Fu;
    return static_cast<int>((x * 0x01010101u) >> 24);
}

// Bits set in three words of at most 27 bits each (the bands of a plane), the three
// summed at the nibble stage: a nibble holds at most 12, a byte at most 81.
inline int popCount3(uint32_t a, uint32_t b, uint32_t c) {
    a = a - ((a >> 1) & 0x55555555u);
    b = b - ((b >> 1) & 0x55555555u);
    c = c - ((c >> 1) & 0x55555555u);
    uint32_t x = (a & 0x33333333u) + ((a >> 2) & 0x33333333u) + (b & 0x33333333u) + ((b >> 2) & 0x33333333u) +
                 (c & 0x33333333u) + ((c >> 2) & 0x33333333u);
    x = (x & 0x0F0F0F0Fu) + ((x >> 4) & 0x0F0F0F0Fu);
    return static_cast<int>((x * 0x01010101u) >> 24);
}

inline bool oneBit(uint32_t x) { return x && !(x & (x - 1)); }

// The cells of q that are not 0, as band words: sixteen cells per step with SSE2
// (compare with zero, pack to bytes, gather the sign bits).
inline void nonZeroCells(const uint16_t q[81], uint32_t out[3]) {
    uint64_t lo = 0, hi = 0;  // cells 0..63, 64..80
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128();
    uint64_t bits[5];
    for (int k = 0; k < 5; ++k) {
        const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(q + 16 * k));
        const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(q + 16 * k + 8));
        const __m128i zeros = _mm_packs_epi16(_mm_cmpeq_epi16(a, zero), _mm_cmpeq_epi16(b, zero));
        bits[k] = ~static_cast<uint64_t>(_mm_movemask_epi8(zeros)) & 0xFFFFu;
    }
    lo = bits[0] | bits[1] << 16 | bits[2] << 32 | bits[3] << 48;
    hi = bits[4] | static_cast<uint64_t>(q[80] != 0) << 16;
#else
    for (int i = 0; i < 64; ++i) lo |= static_cast<uint64_t>(q[i] != 0) << i;
    for (int i = 64; i < 81; ++i) hi |= static_cast<uint64_t>(q[i] != 0) << (i - 64);
#endif
    out[0] = static_cast<uint32_t>(lo) & kBandAll;
    out[1] = static_cast<uint32_t>(lo >> 27) & kBandAll;
    out[2] = static_cast<uint32_t>((lo >> 54) | (hi << 10)) & kBandAll;
}

// The 20 peers of every cell (same row, column or block, the cell itself excluded) as
// three band words, and a fourth word 0 so that a cell's entry loads as one vector.
struct PeerTable {
    alignas(16) uint32_t band[81][4];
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

inline constexpr PeerTable kPeers = makePeerTable();

// One search position. cand[d][b]: cells of band b that may hold digit d+1; a solved
// cell keeps exactly the bit of its own digit, so at the end the planes are the
// solution. open[b]: cells of band b not decided yet. touched: bit d set when plane d
// may have lost places since propagation last looked at its houses (a fresh position
// has all nine set).
struct Grid {
    uint32_t cand[9][3];
    uint32_t open[3];
    uint32_t touched;
};

// Puts digit d (0-based) into the open cell ix: the cell leaves the other planes and
// the open set, its peers leave plane d.
inline void assign(Grid& g, int ix, int d) {
    const int b = ix / 27, i = ix % 27;
    const uint32_t bit = 1u << i;
    // The planes that held the cell, gathered at bit i + e of a 64-bit word: a constant
    // shift per plane instead of a variable one.
    uint64_t at = 0;
    for (int e = 0; e < 9; ++e) {
        const uint32_t w = g.cand[e][b];
        at |= static_cast<uint64_t>(w & bit) << e;
        g.cand[e][b] = w & ~bit;
    }
    g.touched |= static_cast<uint32_t>(at >> i) | 1u << d;
    g.cand[d][0] &= ~kPeers.band[ix][0];
    g.cand[d][1] &= ~kPeers.band[ix][1];
    g.cand[d][2] &= ~kPeers.band[ix][2];
    g.cand[d][b] |= bit;
    g.open[b] &= ~bit;
}

// assign() for a cell whose candidates `had` are known (d among them): only those
// planes lose the cell.
inline void assignKnown(Grid& g, int ix, int d, uint32_t had) {
    const int b = ix / 27;
    const uint32_t bit = 1u << (ix % 27);
    g.touched |= had;
    for (uint32_t x = had & ~(1u << d); x; x &= x - 1) g.cand[lowIndex(x)][b] &= ~bit;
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
    const uint32_t bit = 1u << i;
    uint64_t at = 0;  // as in assign()
    for (int d = 0; d < 9; ++d) at |= static_cast<uint64_t>(g.cand[d][b] & bit) << d;
    return static_cast<uint16_t>(at >> i);
}

#if defined(__SSE2__)
// The cells with a candidate (one) and with two or more (two), the three bands in the
// lanes of one vector: the bit-sliced count of the nine planes.
inline void candidateCounts(const Grid& g, __m128i& one, __m128i& two) {
    one = two = _mm_setzero_si128();
    for (int d = 0; d < 9; ++d) {
        const __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(g.cand[d]));
        two = _mm_or_si128(two, _mm_and_si128(one, x));
        one = _mm_or_si128(one, x);
    }
}
#endif

// One pass of naked singles over the three bands: every open cell with one candidate
// left gets it. False on a contradiction (an open cell without candidates). Such a cell
// is in its digit's plane only, so placing it only clears its peers from that plane.
inline bool nakedSinglesPass(Grid& g, bool& progress) {
    // Bit-sliced count of the candidates of every cell, the three bands side by side in
    // the lanes of one vector (lane 3 holds whatever follows and is ignored), taken before
    // the pass's placements: a single that a placement in another band has emptied since
    // is found by the next pass, which follows whenever something was placed.
    // Also the digit of every cell with one candidate, in binary: bit k of digit index d
    // (0..8) is set in code[k] at the cells of every plane d with that bit.
    uint32_t empty[3], singlesOf[3], code[4][3];
#if defined(__SSE2__)
    {
        __m128i one, two;
        candidateCounts(g, one, two);
        const __m128i open = _mm_loadu_si128(reinterpret_cast<const __m128i*>(g.open));
        const __m128i emptyV = _mm_andnot_si128(one, open), singleV = _mm_andnot_si128(two, open);
        const __m128i zero = _mm_setzero_si128();
        // Half the passes (the last of every round) find nothing: told from the counts
        // alone, before the digits' codes are made.
        if ((_mm_movemask_epi8(_mm_cmpeq_epi32(emptyV, zero)) & 0xFFF) != 0xFFF) return false;
        if ((_mm_movemask_epi8(_mm_cmpeq_epi32(singleV, zero)) & 0xFFF) == 0xFFF) return true;
        __m128i c[4] = {zero, zero, zero, zero};
        for (int d = 1; d < 9; ++d) {
            const __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(g.cand[d]));
            if (d & 1) c[0] = _mm_or_si128(c[0], x);
            if (d & 2) c[1] = _mm_or_si128(c[1], x);
            if (d & 4) c[2] = _mm_or_si128(c[2], x);
            if (d & 8) c[3] = _mm_or_si128(c[3], x);
        }
        alignas(16) uint32_t e[4], t[4], k[4][4];
        _mm_store_si128(reinterpret_cast<__m128i*>(e), emptyV);
        _mm_store_si128(reinterpret_cast<__m128i*>(t), singleV);
        for (int j = 0; j < 4; ++j) _mm_store_si128(reinterpret_cast<__m128i*>(k[j]), c[j]);
        for (int b = 0; b < 3; ++b) {
            empty[b] = e[b];
            singlesOf[b] = t[b];
            for (int j = 0; j < 4; ++j) code[j][b] = k[j][b];
        }
    }
#else
    for (int b = 0; b < 3; ++b) {
        uint32_t one = 0, two = 0;
        for (int j = 0; j < 4; ++j) code[j][b] = 0;
        for (int d = 0; d < 9; ++d) {
            const uint32_t x = g.cand[d][b];
            two |= one & x;
            one |= x;
            for (int j = 0; j < 4; ++j) code[j][b] |= (d >> j) & 1 ? x : 0u;
        }
        empty[b] = g.open[b] & ~one;
        singlesOf[b] = g.open[b] & ~two;
    }
#endif
    if (empty[0] | empty[1] | empty[2]) return false;
    if (!(singlesOf[0] | singlesOf[1] | singlesOf[2])) return true;
    progress = true;
    // One walk over the singles of the three bands (takeCell), the codes of bands 0
    // and 1 joined as their cells are.
    uint64_t codeLow[4], codeHigh[4];
    for (int j = 0; j < 4; ++j) {
        codeLow[j] = code[j][0] | static_cast<uint64_t>(code[j][1]) << 27;
        codeHigh[j] = code[j][2];
    }
    for (uint64_t lo = lowBands(singlesOf), hi = singlesOf[2]; lo | hi;) {
        const int ix = takeCell(lo, hi);
        const bool high = ix >= 54;
        const int at = ix - (high ? 54 : 0);
        const uint64_t* c = high ? codeHigh : codeLow;
        // The cell's digit, read from its binary code without a branch (a loop over
        // the digits mispredicts). Gone from its plane: an earlier single of this
        // batch, a peer, took it.
        const int d = static_cast<int>(((c[0] >> at) & 1u) | ((c[1] >> at) & 1u) << 1 | ((c[2] >> at) & 1u) << 2 |
                                       ((c[3] >> at) & 1u) << 3);
        const int b = ix / 27;
        if (!(g.cand[d][b] & (1u << (ix - 27 * b)))) return false;
        g.cand[d][0] &= ~kPeers.band[ix][0];
        g.cand[d][1] &= ~kPeers.band[ix][1];
        g.cand[d][2] &= ~kPeers.band[ix][2];
        g.touched |= 1u << d;
    }
    for (int b = 0; b < 3; ++b) g.open[b] &= ~singlesOf[b];
    return true;
}

struct Search {
    int limit;           // stop when this many solutions have been seen
    int count;           // solutions seen so far
    // Branch on the lowest open cell, lowest digit first, until the first solution has
    // been seen (it is then the lexicographically smallest); afterwards, and always
    // when false, on a cell with the fewest candidates.
    bool lexOrder;
    int budget;          // lexOrder: positions allowed before the first solution, else give up
    // lexOrder: contradictions allowed before the first solution, else give up. A board
    // whose lowest cells keep failing is seldom one with many solutions near the
    // smallest.
    int failBudget;
    bool gaveUp;
    const uint16_t* quest;
    uint32_t blanks[3];  // cells that are blank in quest
    uint16_t* first;     // receives the first solution seen, may be nullptr
    bool strong;         // also apply locked candidates (hard boards)
    // Take the first cell with two candidates rather than the one with the most open
    // peers: cheaper to choose, and for the generator's tests, which mostly look for a
    // second solution that is there, faster overall (2% of generation).
    bool firstPair = false;
};

inline void writeSolution(const Search& s, const Grid& g) {
    // Fixed cells as given; every other cell from the one plane that still holds it.
    for (int ix = 0; ix < 81; ++ix) s.first[ix] = s.quest[ix];
    for (int d = 0; d < 9; ++d) {
        for (int b = 0; b < 3; ++b) {
            for (uint32_t x = g.cand[d][b] & s.blanks[b]; x; x &= x - 1)
                s.first[27 * b + lowIndex(x)] = static_cast<uint16_t>(1u << d);
        }
    }
}

// What to branch on: the digits of one open cell, or the places of one digit in a
// house that must hold it (cell < 0; places as band words).
struct Branch {
    int cell;
    int digit;
    uint32_t places[3];
};

// The open cells with exactly two candidates, from "at least two / three" counts (every
// open cell has two or more when this is asked), as band words and a fourth word 0.
inline void pairCells(const Grid& g, uint32_t pairs[4]) {
    pairs[3] = 0;
#if defined(__SSE2__)
    {
        // The three bands in the lanes of one vector (lane 3 is left out).
        __m128i one = _mm_setzero_si128(), two = one, three = one;
        for (int d = 0; d < 9; ++d) {
            const __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(g.cand[d]));
            three = _mm_or_si128(three, _mm_and_si128(two, x));
            two = _mm_or_si128(two, _mm_and_si128(one, x));
            one = _mm_or_si128(one, x);
        }
        alignas(16) uint32_t t[4];
        _mm_store_si128(reinterpret_cast<__m128i*>(t), three);
        for (int b = 0; b < 3; ++b) pairs[b] = g.open[b] & ~t[b];
    }
#else
    for (int b = 0; b < 3; ++b) {
        uint32_t one = 0, two = 0, three = 0;
        for (int d = 0; d < 9; ++d) {
            const uint32_t x = g.cand[d][b];
            three |= two & x;
            two |= one & x;
            one |= x;
        }
        pairs[b] = g.open[b] & ~three;
    }
#endif
}

// The cell to branch on. Cell order: the lowest open cell. Otherwise a cell with two
// candidates when there is one (done = true: nothing can be better), else the
// cell with the fewest candidates, their number in `best`.
inline Branch chooseCell(const Search& s, const Grid& g, int& best, bool& done) {
    Branch br{-1, 0, {0, 0, 0}};
    done = true;
    if (s.lexOrder && s.count == 0) {
        for (int b = 0; b < 3; ++b) {
            if (g.open[b]) {
                br.cell = 27 * b + lowIndex(g.open[b]);
                return br;
            }
        }
    }
    // The cells with exactly two candidates, from "at least two / three" counts (every
    // open cell has two or more here). Of those, the one with the most open peers: its
    // two branches remove the most candidates, and on hard boards that halves the
    // positions against taking the first pair. A cell with 14 open peers or more is
    // seldom beaten and is taken at once, which keeps the choice cheap on open boards.
    alignas(16) uint32_t pairs[4];
    pairCells(g, pairs);
    if (s.firstPair) {
        for (int b = 0; b < 3; ++b)
            if (pairs[b]) {
                br.cell = 27 * b + lowIndex(pairs[b]);
                return br;
            }
    } else if (pairs[0] | pairs[1] | pairs[2]) {
        // The first cell of the most open peers, 14 counting as many as any more: the
        // largest key (peers << 7 | 127 - cell), taken without a branch on the count,
        // which the processor cannot predict.
        int bestKey = 0;
        for (uint64_t lo = lowBands(pairs), hi = pairs[2]; lo | hi;) {
            const int ix = takeCell(lo, hi);
            int n = popCount3(kPeers.band[ix][0] & g.open[0], kPeers.band[ix][1] & g.open[1],
                              kPeers.band[ix][2] & g.open[2]);
            n = n < 14 ? n : 14;
            const int key = n << 7 | (127 - ix);
            bestKey = key > bestKey ? key : bestKey;
        }
        br.cell = 127 - (bestKey & 127);
        return br;
    }
    done = false;
    best = 10;
    for (int b = 0; b < 3; ++b) {
        for (uint32_t open = g.open[b]; open; open &= open - 1) {
            const int ix = 27 * b + lowIndex(open);
            const int n = popCount(cellDigits(g, ix));
            if (n < best) {
                best = n;
                br.cell = ix;
            }
        }
    }
    return br;
}

// The search over a set of rules. Rules provides
//   bool propagate(Grid&, bool strong) const      false on a contradiction
//   Branch chooseBranch(const Search&, const Grid&) const
template <class Rules>
struct Counter {
    const Rules& rules;
    Search& s;

    // Depth-first search from position g (the caller's copy, changed freely). True when
    // the limit has been reached (or the budget spent) and the whole search stops.
    bool search(Grid& g) {
        if (s.lexOrder && s.count == 0 && --s.budget < 0) {
            s.gaveUp = true;
            return true;
        }
        if (!rules.propagate(g, s.strong)) {
            if (s.lexOrder && s.count == 0 && --s.failBudget < 0) {
                s.gaveUp = true;
                return true;
            }
            return false;
        }
        if (!(g.open[0] | g.open[1] | g.open[2])) {
            if (s.count == 0 && s.first) writeSolution(s, g);
            return ++s.count >= s.limit;
        }
        const Branch br = rules.chooseBranch(s, g);
        if (br.cell >= 0) {
            // Lowest digit first; the last digit reuses g instead of a copy.
            const uint32_t had = cellDigits(g, br.cell);
            uint32_t digits = had;
            while (digits) {
                const int d = lowIndex(digits);
                digits &= digits - 1;
                if (!digits) {
                    assignKnown(g, br.cell, d, had);
                    return search(g);
                }
                Grid h = g;
                assignKnown(h, br.cell, d, had);
                if (search(h)) return true;
            }
            return false;
        }
        for (int b = 0; b < 3; ++b) {
            for (uint32_t x = br.places[b]; x; x &= x - 1) {
                Grid h = g;
                assign(h, 27 * b + lowIndex(x), br.digit);
                if (search(h)) return true;
            }
        }
        return false;
    }

    int run(const Grid& start) {
        Grid g = start;
        s.count = 0;
        s.gaveUp = false;
        search(g);
        return s.count;
    }

    // The lexicographically smallest solution of a board known to have several, for
    // boards too hard for the plain cell-order search: fix the cells in order, each to
    // the lowest digit that still has a solution, asking the fewest-candidates search
    // whether one exists. `witness` is a solution extending the cells fixed so far, so
    // only digits below its digit need asking, and none at all once no lower digit is
    // left.
    void smallestSolution(const Grid& start, uint16_t witness[81], uint16_t out[81]) {
        Grid cur = start;
        uint16_t other[81];
        s.limit = 1;
        s.lexOrder = false;
        s.first = other;
        for (;;) {
            const bool ok = rules.propagate(cur, true);
            (void)ok;  // cannot fail: the witness extends cur
            int ix = -1;
            for (int b = 0; b < 3 && ix < 0; ++b)
                if (cur.open[b]) ix = 27 * b + lowIndex(cur.open[b]);
            if (ix < 0) break;
            const int w = lowIndex(witness[ix]);
            uint32_t lower = cellDigits(cur, ix) & ((1u << w) - 1);
            for (; lower; lower &= lower - 1) {
                Grid h = cur;
                assign(h, ix, lowIndex(lower));
                if (run(h)) {
                    std::memcpy(witness, other, sizeof other);
                    break;
                }
            }
            assign(cur, ix, lowIndex(witness[ix]));
        }
        std::memcpy(out, witness, 81 * sizeof(uint16_t));
    }

    // Cell order until the first solution, then the fewest candidates: one pass gives
    // both the count and the wanted solution. A board that spends the budget is a hard
    // one: counted again with the fewest candidates first; the solution found is the
    // wanted one when it is the only one, otherwise the smallest is searched cell by
    // cell. (Counting to two at least: only a count of one proves the solution the
    // only one.) A board given up on its contradictions while positions were left, and
    // found to have several solutions, first gets the cell order again without that
    // limit: such a board seldom needs many more positions before its first solution,
    // and that is much less than the search cell by cell.
    int countInOrder(const Grid& start, int limit, uint16_t firstSolution[81]) {
        const int budget = s.budget;
        const bool strong = s.strong;
        const int n = run(start);
        if (!s.gaveUp) return n;
        const bool onFailures = s.failBudget < 0;
        uint16_t found[81];
        s.limit = limit < 2 ? 2 : limit;
        s.lexOrder = false;
        s.strong = true;
        s.first = found;
        const int total = run(start);
        if (total == 1) {
            std::memcpy(firstSolution, found, sizeof found);
        } else if (total >= 2) {
            if (onFailures) {
                s.limit = 1;
                s.lexOrder = true;
                s.strong = strong;
                s.budget = budget;
                s.failBudget = 1 << 30;
                s.first = firstSolution;
                if (run(start)) return total < limit ? total : limit;
                s.strong = true;
            }
            smallestSolution(start, found, firstSolution);
        }
        return total < limit ? total : limit;
    }
};

// Counts the solutions of a board whose fixed cells repeat a digit in a house (or hold
// anything but one digit): FastSolveRepeated.cpp. start holds the position after the
// fixed cells (blanks with what their peers allow, fixed cells in no plane); s is set
// up for the cell order.
int countRepeated(const uint16_t quest[81], Search& s, const Grid& start, int limit, uint16_t firstSolution[81]);

}  // namespace fastsolve
