// The solution counter's rules for boards whose fixed cells repeat a digit in a house
// (or hold anything but one digit). Such boards only come from outside input: the bank,
// the generator and the daily maker never make one. Here not every house ends up
// holding every digit, so hidden singles hold only in the houses that must, houses
// with digits to spare get their own rule, every house needs a matching of its open
// cells to distinct digits, and the search keeps to the cell order until its first
// solution, with locked candidates throughout.
#include <cstring>

#include "board/FastSolveCore.h"

namespace fastsolve {
namespace {

// Houses that must hold a digit: rows[d], cols[d], blocks[d] have bit h set when house
// h is certain to hold digit d+1. On a regular board that is every house.
struct MustHold {
    uint16_t rows[9], cols[9], blocks[9];
};

// Locked candidates on every digit: when the open places of a digit in a house that
// must hold it all lie in one block (a line) or one line (a block), the digit leaves the
// rest of that block (line). True when a candidate was removed. Only hard boards get
// this far: it proves in one step what cell and house branching may need millions of
// positions for (two lines that both need their digit in the same block).
inline bool lockedCandidates(Grid& g, const MustHold& must) {
    bool changed = false;
    for (int d = 0; d < 9; ++d) {
        uint32_t* p = g.cand[d];
        const uint32_t rowGate = must.rows[d];
        const uint32_t colGate = must.cols[d];
        const uint32_t blockGate = must.blocks[d];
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

// What a board with repeated clues allows per house. must: the houses certain to hold
// a digit, those with more blank cells than digits to spare for them. free[t][h]: the
// digits no fixed cell of house h (type t: row, column, block) holds; spare[t][h]: how
// many of them the blanks can do without (0 for houses without spare digits).
struct Gate {
    MustHold must;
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
bool spareHouses(Grid& g, const Gate& gate, bool& progress) {
    for (int t = 0; t < 3; ++t) {
        for (int h = 0; h < 9; ++h) {
            const int spare = gate.spare[t][h];
            if (!spare) continue;
            const uint32_t cells[3] = {houseCells(t, h, 0), houseCells(t, h, 1), houseCells(t, h, 2)};
            uint32_t missing = 0;
            for (uint32_t f = gate.free[t][h]; f; f &= f - 1) {
                const int d = lowIndex(f);
                if (!((g.cand[d][0] & cells[0]) | (g.cand[d][1] & cells[1]) | (g.cand[d][2] & cells[2])))
                    missing |= 1u << d;
            }
            const int nMissing = popCount(missing);
            if (nMissing > spare) return false;
            if (nMissing < spare) continue;
            for (uint32_t f = gate.free[t][h] & ~missing; f; f &= f - 1) {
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

struct RepeatedRules {
    const Gate& gate;

    // Naked singles until none is left, then hidden singles in the houses that must
    // hold their digit, the houses with digits to spare, and the matchings, repeated
    // until nothing changes. False on a contradiction.
    bool propagate(Grid& g, bool strong) const {
        for (;;) {
            bool progress = false;
            if (!nakedSinglesPass(g, progress)) return false;
            if (progress) continue;
            for (int d = 0; d < 9; ++d) {
                const uint32_t rowGate = gate.must.rows[d];
                const uint32_t colGate = gate.must.cols[d];
                const uint32_t blockGate = gate.must.blocks[d];
                uint32_t rows[9];
                for (int b = 0; b < 3; ++b) {
                    const uint32_t w = g.cand[d][b];
                    for (int k = 0; k < 3; ++k) {
                        const int h = 3 * b + k;  // row h, and block h of the band
                        const uint32_t row = (w >> (9 * k)) & kRow0;
                        rows[h] = row;
                        if ((rowGate >> h) & 1u) {
                            if (!row) return false;
                            if (oneBit(row)) {
                                const int r = placeFound(g, 27 * b + 9 * k + lowIndex(row), d);
                                if (r < 0) return false;
                                progress |= r > 0;
                            }
                        }
                        if ((blockGate >> h) & 1u) {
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
            if (!progress && !spareHouses(g, gate, progress)) return false;
            if (!progress && !houseMatchings(g)) return false;
            if (!progress && !(strong && lockedCandidates(g, gate.must))) return true;
        }
    }

    // Cells only: branching on houses was measured to lose the way on almost empty
    // boards with repeated clues (seconds instead of microseconds).
    Branch chooseBranch(const Search& s, const Grid& g) const {
        int best;
        bool done;
        return chooseCell(s, g, best, done);
    }
};

}  // namespace

int countRepeated(const uint16_t quest[81], Search& s, const Grid& start, int limit, uint16_t firstSolution[81]) {
    // A house is certain to hold a digit d only when d is free there and the house has
    // no more free digits than blanks (two equal clues leave a digit to spare, and then
    // no digit is certain).
    Gate gate;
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
    for (int d = 0; d < 9; ++d) gate.must.rows[d] = gate.must.cols[d] = gate.must.blocks[d] = 0;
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
        mark(0, gate.must.rows, h, rowSeen[h], rowFixed[h]);
        mark(1, gate.must.cols, h, colSeen[h], colFixed[h]);
        mark(2, gate.must.blocks, h, blockSeen[h], blockFixed[h]);
    }
    // Such boards keep to the cell order until their first solution, however long it
    // takes, with locked candidates throughout: measured on boards found by fuzzing,
    // the fewest-options order can take seconds on them where this takes microseconds
    // to a millisecond.
    s.strong = true;
    s.budget = 1 << 30;
    s.failBudget = 1 << 30;
    RepeatedRules rules{gate};
    Counter<RepeatedRules> counter{rules, s};
    return counter.countInOrder(start, limit, firstSolution);
}

}  // namespace fastsolve
