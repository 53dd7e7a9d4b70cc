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

// Bits set in x, summed in parallel over pairs, nibbles and bytes (no popcnt
// instruction is assumed, and the library fallback is a call).
inline int popCount(uint32_t x) {
    x = x - ((x >> 1) & 0x55555555u);
    x = (x & 0x33333333u) + ((x >> 2) & 0x33333333u);
    x = (x + (x >> 4)) & 0x0F0F0F0Fu;
    return static_cast<int>((x * 0x01010101u) >> 24);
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

// Hidden singles of digit d on a board without a gate, with few branches: every test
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

// Houses in which a digit must be placed, for boards where that is not every house.
// rows[d], cols[d], blocks[d]: bit h set when house h has more blank cells than digits
// to spare for them, so digit d+1 is certain to occur among its blanks.
struct Gate {
    uint16_t rows[9], cols[9], blocks[9];
    // Houses with digits to spare: free[t][h] the digits no fixed cell of house h
    // (type t: row, column, block) holds, spare[t][h] how many of them the blanks can
    // do without (0 for houses without spare digits).
    uint16_t free[3][9];
    int8_t spare[3][9];
};

// The cells of house h of type t (row, column, block) in band b.
inline uint32_t houseCells(int t, int h, int b) {
    if (t == 0) return h / 3 == b ? kRow0 << (9 * (h % 3)) : 0u;
    if (t == 1) return 0x40201u << h;
    return h / 3 == b ? kBlock0 << (3 * (h % 3)) : 0u;
}

// Houses with digits to spare may miss at most `spare` of their free digits: more
// missing is a contradiction, exactly that many makes every other free digit certain,
// and such a digit with one open place left is placed there.
bool spareHouses(Grid& g, const Gate* gate, bool& progress) {
    for (int t = 0; t < 3; ++t) {
        for (int h = 0; h < 9; ++h) {
            const int spare = gate->spare[t][h];
            if (!spare) continue;
            const uint32_t cells[3] = {houseCells(t, h, 0), houseCells(t, h, 1), houseCells(t, h, 2)};
            uint32_t missing = 0;
            for (uint32_t f = gate->free[t][h]; f; f &= f - 1) {
                const int d = lowIndex(f);
                if (!((g.cand[d][0] & cells[0]) | (g.cand[d][1] & cells[1]) | (g.cand[d][2] & cells[2])))
                    missing |= 1u << d;
            }
            const int nMissing = popCount(missing);
            if (nMissing > spare) return false;
            if (nMissing < spare) continue;
            for (uint32_t f = gate->free[t][h] & ~missing; f; f &= f - 1) {
                const int d = lowIndex(f);
                uint32_t open[3], n = 0;
                bool done = false;
                for (int b = 0; b < 3; ++b) {
                    open[b] = g.cand[d][b] & cells[b] & g.open[b];
                    done |= (g.cand[d][b] & cells[b] & ~g.open[b]) != 0;
                    n += static_cast<uint32_t>(popCount(open[b]));
                }
                if (done || n != 1) continue;
                const int b = open[0] ? 0 : open[1] ? 1 : 2;
                const int r = placeFound(g, 27 * b + lowIndex(open[b]), d);
                if (r < 0) return false;
                progress |= r > 0;
            }
        }
    }
    return true;
}

// Locked candidates on every digit: when the open places of a digit in a house that
// must hold it all lie in one block (a line) or one line (a block), the digit leaves the
// rest of that block (line). True when a candidate was removed. Only hard boards get
// this far: it proves in one step what cell and house branching may need millions of
// positions for (two lines that both need their digit in the same block).
template <bool kGated>
bool lockedCandidates(Grid& g, const Gate* gate) {
    bool changed = false;
    for (int d = 0; d < 9; ++d) {
        uint32_t* p = g.cand[d];
        const uint32_t rowGate = kGated ? gate->rows[d] : 0x1FFu;
        const uint32_t colGate = kGated ? gate->cols[d] : 0x1FFu;
        const uint32_t blockGate = kGated ? gate->blocks[d] : 0x1FFu;
        for (int b = 0; b < 3; ++b) {
            const uint32_t x = p[b] & g.open[b];
            if (!x) continue;
            for (int k = 0; k < 3; ++k) {
                // Row 3b+k: which of its three block segments hold open places.
                const uint32_t row = kRow0 << (9 * k);
                const uint32_t blk = kBlock0 << (3 * k);  // block 3b+k
                if ((rowGate >> (3 * b + k)) & 1u) {
                    const uint32_t r = x & row;
                    for (int j = 0; j < 3; ++j) {
                        const uint32_t seg = (0x7u << (9 * k + 3 * j));
                        if (r && !(r & ~seg)) {
                            const uint32_t off = (kBlock0 << (3 * j)) & ~row & g.open[b] & p[b];
                            if (off) { p[b] &= ~off; changed = true; }
                        }
                    }
                }
                if ((blockGate >> (3 * b + k)) & 1u) {
                    const uint32_t bx = x & blk;
                    for (int j = 0; j < 3; ++j) {
                        const uint32_t lineRow = kRow0 << (9 * j);
                        if (bx && !(bx & ~lineRow)) {
                            const uint32_t off = lineRow & ~blk & g.open[b] & p[b];
                            if (off) { p[b] &= ~off; changed = true; }
                        }
                        const uint32_t lineCol = 0x40201u << (3 * k + j);
                        if (bx && !(bx & ~lineCol)) {
                            for (int o = 0; o < 3; ++o) {
                                if (o == b) continue;
                                const uint32_t offc = lineCol & g.open[o] & p[o];
                                if (offc) { p[o] &= ~offc; changed = true; }
                            }
                        }
                    }
                }
            }
        }
        // Columns whose open places all lie in one band (so in one block).
        for (int c = 0; c < 9; ++c) {
            if (!((colGate >> c) & 1u)) continue;
            const uint32_t col = 0x40201u << c;
            int only = -1, bands = 0;
            for (int b = 0; b < 3; ++b) {
                if (p[b] & g.open[b] & col) {
                    only = b;
                    ++bands;
                }
            }
            if (bands != 1) continue;
            const uint32_t off = (kBlock0 << (3 * (c / 3))) & ~col & g.open[only] & p[only];
            if (off) { p[only] &= ~off; changed = true; }
        }
    }
    return changed;
}

// Every house must give its open cells distinct digits, so a matching of its open
// cells to their candidate digits has to exist (Hall's condition; it catches k cells
// sharing fewer than k digits, which cell branching can take seconds to refute on boards
// with repeated clues). Built cell by cell with augmenting paths: from the new cell,
// digits are explored depth first, a matched digit leading on to its cell, until a free
// digit is reached; the path is then flipped.
bool houseMatchings(const Grid& g) {
    for (int t = 0; t < 3; ++t) {
        for (int h = 0; h < 9; ++h) {
            uint16_t masks[9];
            int n = 0;
            for (int b = 0; b < 3; ++b) {
                for (uint32_t x = houseCells(t, h, b) & g.open[b]; x; x &= x - 1)
                    masks[n++] = cellDigits(g, 27 * b + lowIndex(x));
            }
            if (n < 2) continue;
            int cellOf[9] = {-1, -1, -1, -1, -1, -1, -1, -1, -1};  // digit -> matched cell
            int digitOf[9];                                          // cell -> matched digit
            for (int c = 0; c < n; ++c) {
                int reachedFrom[9];
                uint32_t seen = 0;
                int stack[9], top = 0, free = -1;
                stack[top++] = c;
                while (top && free < 0) {
                    const int cell = stack[--top];
                    for (uint32_t m = masks[cell] & ~seen; m; m &= m - 1) {
                        const int d = lowIndex(m);
                        seen |= 1u << d;
                        reachedFrom[d] = cell;
                        if (cellOf[d] < 0) {
                            free = d;
                            break;
                        }
                        stack[top++] = cellOf[d];
                    }
                }
                if (free < 0) return false;
                for (int d = free;;) {
                    const int cell = reachedFrom[d];
                    const int previous = cell == c ? -1 : digitOf[cell];
                    cellOf[d] = cell;
                    digitOf[cell] = d;
                    if (previous < 0) break;
                    d = previous;
                }
            }
        }
    }
    return true;
}

// Naked singles until none is left, then hidden singles, repeated until nothing
// changes. False on a contradiction: an open cell without candidates, or a house
// without a place for a digit it must hold. Without a gate every house must hold every
// digit (fixed cells are single digits that never repeat in a house, and each keeps
// its digit's bit); with one, only the houses and digits it names are looked at.
template <bool kGated>
bool propagate(Grid& g, const Gate* gate, bool strong) {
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
                const uint16_t m = cellDigits(g, 27 * b + i);
                if (!m) return false;  // an earlier single of this batch took its digit
                assign(g, 27 * b + i, lowIndex(m));
                progress = true;
            }
        }
        if (progress) continue;
        for (int d = 0; d < 9; ++d) {
            // Without a gate, a digit without open cells is done when it has been
            // placed nine times, and impossible otherwise.
            if (!kGated && !((g.cand[d][0] & g.open[0]) | (g.cand[d][1] & g.open[1]) |
                             (g.cand[d][2] & g.open[2]))) {
                if (popCount(g.cand[d][0]) + popCount(g.cand[d][1]) + popCount(g.cand[d][2]) != 9)
                    return false;
                continue;
            }
            if (!kGated) {
                if (!hiddenSinglesOf(g, d, progress)) return false;
                continue;
            }
            const uint32_t rowGate = kGated ? gate->rows[d] : 0x1FFu;
            const uint32_t colGate = kGated ? gate->cols[d] : 0x1FFu;
            const uint32_t blockGate = kGated ? gate->blocks[d] : 0x1FFu;
            uint32_t rows[9];
            for (int b = 0; b < 3; ++b) {
                const uint32_t w = g.cand[d][b];
                for (int k = 0; k < 3; ++k) {
                    const int h = 3 * b + k;  // row h, and block h of the band
                    const uint32_t row = (w >> (9 * k)) & kRow0;
                    rows[h] = row;
                    if (!kGated || ((rowGate >> h) & 1u)) {
                        if (!row) return false;
                        if (oneBit(row)) {
                            const int r = placeFound(g, 27 * b + 9 * k + lowIndex(row), d);
                            if (r < 0) return false;
                            progress |= r > 0;
                        }
                    }
                    if (!kGated || ((blockGate >> h) & 1u)) {
                        const uint32_t blk = w & (kBlock0 << (3 * k));
                        if (!blk) return false;
                        if (oneBit(blk)) {
                            const int r = placeFound(g, 27 * b + lowIndex(blk), d);
                            if (r < 0) return false;
                            progress |= r > 0;
                        }
                    }
                }
            }
            // Columns: count the nine row words bit-sliced; bit c of `once` and not
            // of `twice` is a column with one place for d.
            uint32_t once = 0, twice = 0;
            for (int j = 0; j < 9; ++j) {
                twice |= once & rows[j];
                once |= rows[j];
            }
            if (~once & colGate) return false;
            uint32_t ones = once & ~twice & colGate;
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
        if (kGated && !progress && !spareHouses(g, gate, progress)) return false;
        if (kGated && !progress && !houseMatchings(g)) return false;
        if (!progress && !(strong && lockedCandidates<kGated>(g, gate))) return true;
    }
}

struct Search {
    int limit;           // stop when this many solutions have been seen
    int count;           // solutions seen so far
    // Branch on the lowest open cell, lowest digit first, until the first solution has
    // been seen (it is then the lexicographically smallest); afterwards, and always
    // when false, on a cell with the fewest candidates.
    bool lexOrder;
    int budget;          // lexOrder: positions allowed before the first solution, else give up
    bool gaveUp;
    const uint16_t* quest;
    uint32_t blanks[3];  // cells that are blank in quest
    uint16_t* first;     // receives the first solution seen, may be nullptr
    const Gate* gate;    // nullptr for a board whose every house must hold every digit
    bool strong;         // also apply locked candidates (hard boards)
};

void writeSolution(const Search& s, const Grid& g) {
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

// Cell order: the lowest open cell. Otherwise the choice with the fewest branches: a
// cell with two candidates when there is one, else the better of the cell with the
// fewest candidates and the house with the fewest places for a digit it must hold
// (boards that are almost empty or contradict themselves need the latter).
template <bool kGated>
Branch chooseBranch(const Search& s, const Grid& g) {
    Branch br{-1, 0, {0, 0, 0}};
    if (s.lexOrder && s.count == 0) {
        for (int b = 0; b < 3; ++b) {
            if (g.open[b]) {
                br.cell = 27 * b + lowIndex(g.open[b]);
                return br;
            }
        }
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
        if (pairs) {
            br.cell = 27 * b + lowIndex(pairs);
            return br;
        }
    }
    int best = 10;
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
    // Houses: after propagation a house that must hold d has d placed (no open place
    // left) or at least two open places. Boards with repeated clues leave this out:
    // there, branching on houses was measured to lose the way on almost empty boards
    // (seconds instead of microseconds).
    const auto consider = [&](int d, uint32_t p0, uint32_t p1, uint32_t p2) {
        const int n = popCount(p0) + popCount(p1) + popCount(p2);
        if (n >= 2 && n < best) {
            best = n;
            br = Branch{-1, d, {p0, p1, p2}};
        }
    };
    for (int d = 0; !kGated && d < 9 && best > 2; ++d) {
        const uint32_t x[3] = {g.cand[d][0] & g.open[0], g.cand[d][1] & g.open[1],
                               g.cand[d][2] & g.open[2]};
        if (!(x[0] | x[1] | x[2])) continue;
        for (int h = 0; h < 9; ++h) {
            const int b = h / 3, k = h % 3;
            if (!kGated || ((s.gate->rows[d] >> h) & 1u)) {
                const uint32_t row = kRow0 << (9 * k);
                consider(d, b == 0 ? x[0] & row : 0, b == 1 ? x[1] & row : 0,
                         b == 2 ? x[2] & row : 0);
            }
            if (!kGated || ((s.gate->blocks[d] >> h) & 1u)) {
                const uint32_t blk = kBlock0 << (3 * k);
                consider(d, b == 0 ? x[0] & blk : 0, b == 1 ? x[1] & blk : 0,
                         b == 2 ? x[2] & blk : 0);
            }
            if (!kGated || ((s.gate->cols[d] >> h) & 1u)) {
                const uint32_t col = 0x40201u << h;
                consider(d, x[0] & col, x[1] & col, x[2] & col);
            }
        }
    }
    return br;
}

// Depth-first search from position g (the caller's copy, changed freely). True when
// the limit has been reached (or the budget spent) and the whole search stops.
template <bool kGated>
bool search(Search& s, Grid& g) {
    if (s.lexOrder && s.count == 0 && --s.budget < 0) {
        s.gaveUp = true;
        return true;
    }
    if (!propagate<kGated>(g, s.gate, s.strong)) return false;
    if (!(g.open[0] | g.open[1] | g.open[2])) {
        if (s.count == 0 && s.first) writeSolution(s, g);
        return ++s.count >= s.limit;
    }
    const Branch br = chooseBranch<kGated>(s, g);
    if (br.cell >= 0) {
        // Lowest digit first; the last digit reuses g instead of a copy.
        uint32_t digits = cellDigits(g, br.cell);
        while (digits) {
            const int d = lowIndex(digits);
            digits &= digits - 1;
            if (!digits) {
                assign(g, br.cell, d);
                return search<kGated>(s, g);
            }
            Grid h = g;
            assign(h, br.cell, d);
            if (search<kGated>(s, h)) return true;
        }
        return false;
    }
    for (int b = 0; b < 3; ++b) {
        for (uint32_t x = br.places[b]; x; x &= x - 1) {
            Grid h = g;
            assign(h, 27 * b + lowIndex(x), br.digit);
            if (search<kGated>(s, h)) return true;
        }
    }
    return false;
}

int run(Search& s, const Grid& start) {
    Grid g = start;
    s.count = 0;
    s.gaveUp = false;
    if (s.gate)
        search<true>(s, g);
    else
        search<false>(s, g);
    return s.count;
}

// The lexicographically smallest solution of a board known to have several, for boards
// too hard for the plain cell-order search: fix the cells in order, each to the lowest
// digit that still has a solution, asking the fewest-candidates search whether one
// exists. `witness` is a solution extending the cells fixed so far, so only digits
// below its digit need asking, and none at all once no lower digit is left.
void smallestSolution(Search& s, const Grid& start, uint16_t witness[81], uint16_t out[81]) {
    Grid cur = start;
    uint16_t other[81];
    s.limit = 1;
    s.lexOrder = false;
    s.first = other;
    for (;;) {
        const bool ok = s.gate ? propagate<true>(cur, s.gate, true) : propagate<false>(cur, nullptr, true);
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
            if (run(s, h)) {
                std::memcpy(witness, other, sizeof other);
                break;
            }
        }
        assign(cur, ix, lowIndex(witness[ix]));
    }
    std::memcpy(out, witness, 81 * sizeof(uint16_t));
}

// Positions the cell-order search may visit before its first solution; past that the
// board is a hard one, where branching on the fewest candidates pays.
constexpr int kLexBudget = 48;

}  // namespace

int fastCountSolutions(const uint16_t quest[81], int limit, uint16_t firstSolution[81],
                       uint16_t clueCandidates[81]) {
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
             firstSolution, nullptr, false};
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
    Gate gate;
    if (!regular) {
        // Otherwise a house is certain to hold a digit d only when d is free there and
        // the house has no more free digits than blanks (two equal clues leave a digit
        // to spare, and then no digit is certain).
        uint16_t rowSeen[9] = {}, colSeen[9] = {}, blockSeen[9] = {};
        int rowFixed[9] = {}, colFixed[9] = {}, blockFixed[9] = {};
        for (int ix = 0; ix < 81; ++ix) {
            if (!quest[ix]) continue;
            const uint16_t m = quest[ix] & 0x1FF;
            const int r = ix / 9, c = ix % 9, k = (r / 3) * 3 + c / 3;
            rowSeen[r] |= m;
            colSeen[c] |= m;
            blockSeen[k] |= m;
            ++rowFixed[r];
            ++colFixed[c];
            ++blockFixed[k];
        }
        for (int d = 0; d < 9; ++d) gate.rows[d] = gate.cols[d] = gate.blocks[d] = 0;
        const auto mark = [&gate](int t, uint16_t* byDigit, int h, uint16_t seen, int nFixed) {
            const uint16_t free = static_cast<uint16_t>(~seen & 0x1FF);
            const int spare = popCount(free) - (9 - nFixed);
            gate.free[t][h] = free;
            gate.spare[t][h] = static_cast<int8_t>(spare > 0 ? spare : 0);
            if (spare > 0) return;
            for (int d = 0; d < 9; ++d)
                if (free & (1u << d)) byDigit[d] = static_cast<uint16_t>(byDigit[d] | (1u << h));
        };
        for (int h = 0; h < 9; ++h) {
            mark(0, gate.rows, h, rowSeen[h], rowFixed[h]);
            mark(1, gate.cols, h, colSeen[h], colFixed[h]);
            mark(2, gate.blocks, h, blockSeen[h], blockFixed[h]);
        }
        s.gate = &gate;
        // Such boards keep to the cell order until their first solution, however long
        // it takes, with locked candidates throughout: measured on boards found by
        // fuzzing, the fewest-options order can take seconds on them where this takes
        // microseconds to a millisecond.
        s.strong = true;
        s.budget = 1 << 30;
    }

    if (!firstSolution && regular) {
        s.lexOrder = false;
        return run(s, g);
    }
    // Cell order until the first solution, then the fewest candidates: one pass gives
    // both the count and the wanted solution.
    const int n = run(s, g);
    if (!s.gaveUp) return n;

    // A hard board: count with the fewest candidates first; the solution found is the
    // wanted one when it is the only one, otherwise search again in cell order.
    // (Counting to two at least: only a count of one proves the solution the only one.)
    uint16_t found[81];
    s.limit = limit < 2 ? 2 : limit;
    s.lexOrder = false;
    s.strong = true;
    s.first = found;
    const int total = run(s, g);
    if (total == 1) {
        std::memcpy(firstSolution, found, sizeof found);
    } else if (total >= 2) {
        smallestSolution(s, g, found, firstSolution);
    }
    return total < limit ? total : limit;
}
