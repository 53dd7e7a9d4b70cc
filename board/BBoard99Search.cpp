// BBoard99: technique searches. Each reads m_cell / m_cand, never changes them, and
// returns the first place its technique applies as a Hint (Hint.h).
#include "board/BBoard99.h"
#include "board/FastSolveCore.h"

namespace {

// Number of digits in a 9-bit mask, by table (no popcount instruction is assumed).
struct BitCountTable {
    uint8_t n[512];
    // A constexpr constructor has to initialise its members before C++20, hence n() ahead of the
    // loop that fills the table.
    constexpr BitCountTable() : n() {
        for (int m = 0; m < 512; ++m) n[m] = static_cast<uint8_t>((m & 1) + (m >> 1 & 1) + (m >> 2 & 1) + (m >> 3 & 1) +
                                                                 (m >> 4 & 1) + (m >> 5 & 1) + (m >> 6 & 1) +
                                                                 (m >> 7 & 1) + (m >> 8 & 1));
    }
};
// Being constexpr, the table is a compile-time constant, so it can be used even while other static
// objects are still being constructed.
constexpr BitCountTable kBitCount;
// The mask drops bits above the nine digits, which keeps the index inside the table.
inline int popcount9(unsigned m) { return kBitCount.n[m & ALL_CANDIDATES]; }

// Block bases in scan order.
const int kBlockBase[9] = {0, 3, 6, 27, 30, 33, 54, 57, 60};

// The house types in the order the subset searches visit them.
struct HouseKind {
    int type;
    // Offsets from the first cell of a house to its nine cells; base + dix[j] is the j-th cell.
    const int* dix;
};

// A found single: `cell` gets `digit`, proved by house (type, base).
bool singleHint(Hint& found, int tech, int cell, int digit, int type = 0, int base = 0) {
    found.tech = tech;
    found.single.cell = cell;
    found.single.digit = digit;
    found.single.house = {type, base};
    return true;
}

}  // namespace

// ---- singles ----------------------------------------------------------------------

bool BBoard99::findFullHouse(Hint& found) const {
    // The houses with exactly one empty cell, from the filled cells as band words (bit
    // 9j + c of band b = row 3b + j, column c): rows and blocks field by field, columns
    // counted bit-sliced over the nine rows. Bit h of `one`: slots 0..8 rows, 9..17
    // columns, 18..26 blocks in base order.
    uint32_t filled[3];
    fastsolve::nonZeroCells(m_cell, filled);
    uint32_t one = 0, colOnce = 0, colTwice = 0;
    for (int b = 0; b < 3; ++b) {
        const uint32_t empty = ~filled[b] & 0x7FFFFFFu;
        for (int j = 0; j < 3; ++j) {
            // "Exactly one" as arithmetic, not branches the processor cannot predict.
            const uint32_t row = (empty >> (9 * j)) & 0x1FFu;
            one |= static_cast<uint32_t>((row != 0) & ((row & (row - 1)) == 0)) << (3 * b + j);
            colTwice |= colOnce & row;
            colOnce |= row;
            const uint32_t blk = (empty >> (3 * j)) & 0x1C0E07u;  // block 3b + j
            one |= static_cast<uint32_t>((blk != 0) & ((blk & (blk - 1)) == 0)) << (18 + 3 * b + j);
        }
    }
    one |= (colOnce & ~colTwice) << 9;
    // Rows, then columns, then blocks: the first house with exactly one empty cell.
    if (one) {
        const int h = __builtin_ctz(one);
        const int kind = h / 9, k = h % 9;
        const int base = kind == 0 ? 9 * k : kind == 1 ? k : kBlockBase[k];
        const int* dix = kind == 0 ? g_horzDIX : kind == 1 ? g_vertDIX : g_blockOffset;
        int emptyIX = -1;
        unsigned used = 0;
        for (int j = 0; j < 9; ++j) {
            const int ix = base + dix[j];
            if (m_cell[ix] == 0)
                emptyIX = ix;
            else
                used |= m_cell[ix];
        }
        return singleHint(found, TECH_FULL_HOUSE, emptyIX, bitsToNumber(static_cast<uint16_t>(~used & ALL_CANDIDATES)),
                          kind, base);
    }
    return false;
}

namespace {

// The digits held by exactly one cell of a house, from "once" and "twice" masks.
inline unsigned onlyOnce(unsigned once, unsigned twice) { return once & ~twice & ALL_CANDIDATES; }

// Column by column over three rows of m_cand (a band): the digits in at least one and
// in at least two of the three cells, eight columns at a time with SSE2.
void bandColumns(const uint16_t* cand, int band, uint16_t once[9], uint16_t twice[9]) {
    const uint16_t* r = cand + 27 * band;
#if defined(__SSE2__)
    const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(r));
    const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(r + 9));
    const __m128i c = _mm_loadu_si128(reinterpret_cast<const __m128i*>(r + 18));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(once), _mm_or_si128(_mm_or_si128(a, b), c));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(twice),
                     _mm_or_si128(_mm_or_si128(_mm_and_si128(a, b), _mm_and_si128(a, c)), _mm_and_si128(b, c)));
    const int from = 8;
#else
    const int from = 0;
#endif
    for (int x = from; x < 9; ++x) {
        const uint16_t p = r[x], q = r[x + 9], t = r[x + 18];
        once[x] = p | q | t;
        twice[x] = (p & q) | (p & t) | (q & t);
    }
}

}  // namespace

bool BBoard99::findHiddenSingle(Hint& found) const {
    // Blocks first, then rows, then columns; in a house the highest digit held by one
    // cell only, in the first cell holding it. The blocks and columns come from the
    // column counts of each band's three rows.
    uint16_t once[3][9], twice[3][9];
    for (int band = 0; band < 3; ++band) bandColumns(m_cand, band, once[band], twice[band]);
    int kind = -1, base = 0;
    unsigned single = 0;
    for (int h = 0; h < 9 && !single; ++h) {
        const uint16_t* o = once[h / 3] + 3 * (h % 3);
        const uint16_t* t = twice[h / 3] + 3 * (h % 3);
        const unsigned tw = t[0] | t[1] | t[2] | (o[0] & o[1]) | (o[0] & o[2]) | (o[1] & o[2]);
        single = onlyOnce(o[0] | o[1] | o[2], tw);
        kind = TYPE_BLOCK;
        base = kBlockBase[h];
    }
    for (int h = 0; h < 9 && !single; ++h) {
        unsigned on = 0, tw = 0;
        for (int k = 0; k < 9; ++k) {
            const unsigned c = m_cand[9 * h + k];
            tw |= on & c;
            on |= c;
        }
        single = onlyOnce(on, tw);
        kind = TYPE_HORZ;
        base = 9 * h;
    }
    for (int h = 0; h < 9 && !single; ++h) {
        const unsigned o0 = once[0][h], o1 = once[1][h], o2 = once[2][h];
        const unsigned tw = twice[0][h] | twice[1][h] | twice[2][h] | (o0 & o1) | (o0 & o2) | (o1 & o2);
        single = onlyOnce(o0 | o1 | o2, tw);
        kind = TYPE_VERT;
        base = h;
    }
    if (single) {
        const int* dix = kind == TYPE_HORZ ? g_horzDIX : kind == TYPE_VERT ? g_vertDIX : g_blockDIX;
        const int d = 32 - __builtin_clz(single);  // highest digit wins
        const unsigned b = 1u << (d - 1);
        for (int k = 0; k < 9; ++k) {
            const int ix = base + dix[k];
            if (m_cand[ix] & b) return singleHint(found, TECH_HIDDEN_SINGLE, ix, d, kind, base);
        }
    }
    return false;
}

bool BBoard99::findNakedSingle(Hint& found) const {
    for (int ix = 0; ix < N_CELLS; ++ix) {
        const unsigned c = m_cand[ix] & ALL_CANDIDATES;
        if (m_cell[ix] == 0 && c != 0 && (c & (c - 1)) == 0)
            return singleHint(found, TECH_NAKED_SINGLE, ix, bitsToNumber(static_cast<uint16_t>(c)));
    }
    return false;
}

// ---- locked candidates ------------------------------------------------------------
//
// A line is cut into three segments, one per block it crosses; a segment's mask is
// the OR of its three cells' candidates. Column x, segment k: rows 3k..3k+2.
// Row y, segment k: columns 3k..3k+2.

namespace {
inline unsigned colSeg(const uint16_t* cand, int x, int k) {
    const int ix = 27 * k + x;
    return cand[ix] | cand[ix + 9] | cand[ix + 18];
}
inline unsigned rowSeg(const uint16_t* cand, int y, int k) {
    const int ix = 9 * y + 3 * k;
    return cand[ix] | cand[ix + 1] | cand[ix + 2];
}
// A found locked candidate: digit d confined to source house (srcType, srcBase).
LockedHint& lockedHint(Hint& found, int d, int srcType, int dstType, int srcBase, int srcCell) {
    found.tech = TECH_LOCKED_CANDIDATES;
    LockedHint& l = found.locked;
    l.digit = d;
    l.srcType = srcType;
    l.dstType = dstType;
    l.srcBase = srcBase;
    l.srcCell = srcCell;
    return l;
}

}  // namespace

bool BBoard99::findLockedCandidates(Hint& found) const {
    return findLockedBlock(found) || findLockedHorz(found) || findLockedVert(found);
}

bool BBoard99::findLockedBlock(Hint& found) const {
    // Pass 1: inside a block, the digit sits in one column only and that column has
    // it outside the block.
    for (int x = 0; x < 9; ++x) {
        const int p = x % 3;
        for (int k = 0; k < 3; ++k) {
            const unsigned seg = colSeg(m_cand, x, k);
            const unsigned others = colSeg(m_cand, x + g_dx1[p], k) | colSeg(m_cand, x + g_dx2[p], k);
            const unsigned rest = colSeg(m_cand, x, k + g_dx1[k]) | colSeg(m_cand, x, k + g_dx2[k]);
            const unsigned hit = seg & ~others & rest & ALL_CANDIDATES;
            if (!hit) continue;
            // The lowest digit; the block's base is 27k + x - p.
            LockedHint& l =
                lockedHint(found, __builtin_ctz(hit) + 1, TYPE_BLOCK, TYPE_VERT, 27 * k + x - p, 27 * k + x);
            l.srcOrigin = l.srcBase + 18;
            l.dstLine = x;
            return true;
        }
    }
    // Pass 2: the same with rows.
    for (int y = 0; y < 9; ++y) {
        const int p = y % 3;
        for (int k = 0; k < 3; ++k) {
            const unsigned seg = rowSeg(m_cand, y, k);
            const unsigned others = rowSeg(m_cand, y + g_dx1[p], k) | rowSeg(m_cand, y + g_dx2[p], k);
            const unsigned rest = rowSeg(m_cand, y, k + g_dx1[k]) | rowSeg(m_cand, y, k + g_dx2[k]);
            const unsigned hit = seg & ~others & rest & ALL_CANDIDATES;
            if (!hit) continue;
            LockedHint& l =
                lockedHint(found, __builtin_ctz(hit) + 1, TYPE_BLOCK, TYPE_HORZ, 9 * (y - p) + 3 * k, 9 * y + 3 * k);
            l.srcOrigin = l.srcBase + 18;
            l.dstLine = y;
            return true;
        }
    }
    return false;
}

bool BBoard99::findLockedHorz(Hint& found) const {
    // Within row y the digit sits in one segment only, and another row of the band
    // has it in the same block.
    for (int y = 0; y < 9; ++y) {
        const int p = y % 3;
        for (int k = 0; k < 3; ++k) {
            const unsigned seg = rowSeg(m_cand, y, k);
            const unsigned rest = rowSeg(m_cand, y, k + g_dx1[k]) | rowSeg(m_cand, y, k + g_dx2[k]);
            const unsigned others = rowSeg(m_cand, y + g_dx1[p], k) | rowSeg(m_cand, y + g_dx2[p], k);
            const unsigned hit = seg & ~rest & others & ALL_CANDIDATES;
            if (!hit) continue;
            LockedHint& l = lockedHint(found, __builtin_ctz(hit) + 1, TYPE_HORZ, TYPE_BLOCK, 9 * y, 9 * y);
            l.dstBlock = 9 * (y - p) + 3 * k;
            return true;
        }
    }
    return false;
}

bool BBoard99::findLockedVert(Hint& found) const {
    for (int x = 0; x < 9; ++x) {
        const int p = x % 3;
        for (int k = 0; k < 3; ++k) {
            const unsigned seg = colSeg(m_cand, x, k);
            const unsigned rest = colSeg(m_cand, x, k + g_dx1[k]) | colSeg(m_cand, x, k + g_dx2[k]);
            const unsigned others = colSeg(m_cand, x + g_dx1[p], k) | colSeg(m_cand, x + g_dx2[p], k);
            const unsigned hit = seg & ~rest & others & ALL_CANDIDATES;
            if (!hit) continue;
            LockedHint& l = lockedHint(found, __builtin_ctz(hit) + 1, TYPE_VERT, TYPE_BLOCK, x, x);
            l.dstBlock = x - p + 27 * k;
            return true;
        }
    }
    return false;
}

// ---- pairs and triples ------------------------------------------------------------

namespace {
// The array order is the search order, so a subset in a row is reported before one in a column or
// block.
const HouseKind kSubsetKinds[3] = {{TYPE_HORZ, g_horzDIX}, {TYPE_VERT, g_vertDIX}, {TYPE_BLOCK, g_blockDIX}};
inline int subsetBase(int type, int h) { return type == TYPE_HORZ ? 9 * h : type == TYPE_VERT ? h : kBlockBase[h]; }

// P[d] (d = 1..9): bit j set when the cell at offset j has candidate d.
inline void positionMasks(const uint16_t* cand, int ix0, const int dix[9], unsigned P[10]) {
#if defined(__SSE2__)
    // The first eight cells in the lanes of a vector: candidate d moved to each lane's
    // sign bit, packed to bytes and gathered, for all nine digits without a branch.
    const __m128i v = _mm_setr_epi16(
        static_cast<short>(cand[ix0 + dix[0]]), static_cast<short>(cand[ix0 + dix[1]]),
        static_cast<short>(cand[ix0 + dix[2]]), static_cast<short>(cand[ix0 + dix[3]]),
        static_cast<short>(cand[ix0 + dix[4]]), static_cast<short>(cand[ix0 + dix[5]]),
        static_cast<short>(cand[ix0 + dix[6]]), static_cast<short>(cand[ix0 + dix[7]]));
    const unsigned last = cand[ix0 + dix[8]];
    const auto lanes = [](__m128i x) { return static_cast<unsigned>(_mm_movemask_epi8(_mm_packs_epi16(x, x))) & 0xFFu; };
    P[0] = 0;
    P[1] = lanes(_mm_slli_epi16(v, 15)) | (last & 1u) << 8;
    P[2] = lanes(_mm_slli_epi16(v, 14)) | (last >> 1 & 1u) << 8;
    P[3] = lanes(_mm_slli_epi16(v, 13)) | (last >> 2 & 1u) << 8;
    P[4] = lanes(_mm_slli_epi16(v, 12)) | (last >> 3 & 1u) << 8;
    P[5] = lanes(_mm_slli_epi16(v, 11)) | (last >> 4 & 1u) << 8;
    P[6] = lanes(_mm_slli_epi16(v, 10)) | (last >> 5 & 1u) << 8;
    P[7] = lanes(_mm_slli_epi16(v, 9)) | (last >> 6 & 1u) << 8;
    P[8] = lanes(_mm_slli_epi16(v, 8)) | (last >> 7 & 1u) << 8;
    P[9] = lanes(_mm_slli_epi16(v, 7)) | (last >> 8 & 1u) << 8;
#else
    for (int d = 0; d <= 9; ++d) P[d] = 0;
    for (int j = 0; j < 9; ++j)
        for (unsigned c = cand[ix0 + dix[j]] & ALL_CANDIDATES; c; c &= c - 1)  // each digit bit
            P[__builtin_ctz(c) + 1] |= 1u << j;
#endif
}
// A found subset in house (type, ix0) with digit mask `bits`; the step then
// appends its digits.
SubsetHint& subsetHint(Hint& found, int tech, int type, int ix0, unsigned bits) {
    found.tech = tech;
    SubsetHint& s = found.subset;
    s.house = {type, ix0};
    s.bits = static_cast<uint16_t>(bits);
    s.count = 0;
    return s;
}

// The digits of a mask onto the subset's list, ascending.
void appendDigits(SubsetHint& s, unsigned mask) {
    for (int d = 1; d <= 9; ++d)
        if (mask & (1u << (d - 1))) s.digits[s.count++] = d;
}

}  // namespace

// The shared frame of the four subset searches: rows, columns, blocks; the first
// house whose step finds something ends the search.
#define VELVANE_SUBSET_FRAME(step)                                           \
    for (const HouseKind& hk : kSubsetKinds) {                               \
        for (int h = 0; h < 9; ++h)                                          \
            if (step(hk.type, subsetBase(hk.type, h), hk.dix, found)) return true; \
    }                                                                        \
    return false;

bool BBoard99::findNakedPairs(Hint& found) const { VELVANE_SUBSET_FRAME(findNakedPairs) }
bool BBoard99::findHiddenPairs(Hint& found) const { VELVANE_SUBSET_FRAME(findHiddenPairs) }
bool BBoard99::findNakedTriples(Hint& found) const { VELVANE_SUBSET_FRAME(findNakedTriples) }
bool BBoard99::findHiddenTriples(Hint& found) const { VELVANE_SUBSET_FRAME(findHiddenTriples) }

#undef VELVANE_SUBSET_FRAME

bool BBoard99::findNakedPairs(int type, int ix0, const int dix[9], Hint& found) const {
    unsigned m[9];
    for (int j = 0; j < 9; ++j) m[j] = m_cand[ix0 + dix[j]] & ALL_CANDIDATES;
    for (int j1 = 0; j1 < 8; ++j1) {
        if (popcount9(m[j1]) != 2) continue;
        for (int j2 = j1 + 1; j2 < 9; ++j2) {
            if (m[j2] != m[j1]) continue;
            bool removes = false;
            for (int j = 0; j < 9 && !removes; ++j)
                if (j != j1 && j != j2 && (m[j] & m[j1])) removes = true;
            if (!removes) continue;
            appendDigits(subsetHint(found, TECH_NAKED_PAIRS, type, ix0, m[j1]), m[j1]);
            return true;
        }
    }
    return false;
}

bool BBoard99::findHiddenPairs(int type, int ix0, const int dix[9], Hint& found) const {
    unsigned P[10];
    positionMasks(m_cand, ix0, dix, P);
    for (int d1 = 1; d1 <= 9; ++d1) {
        if (popcount9(P[d1]) != 2) continue;
        for (int d2 = d1 + 1; d2 <= 9; ++d2) {
            if (P[d2] != P[d1]) continue;
            const unsigned pair = (1u << (d1 - 1)) | (1u << (d2 - 1));
            bool removes = false;
            for (int j = 0; j < 9; ++j)
                if ((P[d1] & (1u << j)) && (m_cand[ix0 + dix[j]] & ~pair & ALL_CANDIDATES)) removes = true;
            if (!removes) continue;
            appendDigits(subsetHint(found, TECH_HIDDEN_PAIRS, type, ix0, pair), pair);
            return true;
        }
    }
    return false;
}

bool BBoard99::findNakedTriples(int type, int ix0, const int dix[9], Hint& found) const {
    unsigned m[9];
    for (int j = 0; j < 9; ++j) m[j] = m_cand[ix0 + dix[j]] & ALL_CANDIDATES;
    for (int j1 = 0; j1 < 9; ++j1) {
        const unsigned a = m[j1];
        if (a == 0 || popcount9(a) > 3) continue;
        for (int j2 = j1 + 1; j2 < 8; ++j2) {
            const unsigned b = m[j2];
            if (b == 0 || popcount9(a | b) != 3) continue;
            for (int j3 = j2 + 1; j3 < 9; ++j3) {
                const unsigned c = m[j3];
                if (c == 0 || popcount9(a | b | c) != 3) continue;
                const unsigned u = a | b | c;
                bool removes = false;
                for (int j = 0; j < 9 && !removes; ++j)
                    if (j != j1 && j != j2 && j != j3 && (m[j] & u)) removes = true;
                if (!removes) continue;
                appendDigits(subsetHint(found, TECH_NAKED_TRIPLES, type, ix0, u), u);
                return true;
            }
        }
    }
    return false;
}

bool BBoard99::findHiddenTriples(int type, int ix0, const int dix[9], Hint& found) const {
    unsigned P[10];
    positionMasks(m_cand, ix0, dix, P);
    for (int d1 = 1; d1 <= 9; ++d1) {
        const unsigned F = P[d1];
        if (popcount9(F) != 3) continue;
        for (int d2 = 1; d2 <= 9; ++d2) {
            if (d2 == d1 || P[d2] == 0 || (P[d2] & ~F)) continue;
            for (int d3 = 1; d3 <= 9; ++d3) {
                if (d3 == d1 || d3 == d2 || P[d3] == 0 || (P[d3] & ~F)) continue;
                const unsigned t = (1u << (d1 - 1)) | (1u << (d2 - 1)) | (1u << (d3 - 1));
                bool removes = false;
                for (int j = 0; j < 9; ++j)
                    if ((F & (1u << j)) && (m_cand[ix0 + dix[j]] & ~t & ALL_CANDIDATES)) removes = true;
                if (!removes) continue;
                // d1 fills all three cells and comes first.
                SubsetHint& s = subsetHint(found, TECH_HIDDEN_TRIPLES, type, ix0, t);
                s.digits[0] = d1;
                s.digits[1] = d2;
                s.digits[2] = d3;
                s.count = 3;
                return true;
            }
        }
    }
    return false;
}

// ---- X-Wing -----------------------------------------------------------------------

bool BBoard99::findXWing(Hint& found) const {
    XWingHint x;
    // Appends cell ix when it holds the candidate of `bit`.
    const auto removal = [&](int ix, unsigned bit) {
        if (m_cand[ix] & bit) x.cells[x.count++] = ix;
    };
    // L[line][d]: mask of positions along the line where d is a candidate.
    unsigned R[9][10], C[9][10];
    for (int i = 0; i < 9; ++i)
        for (int d = 0; d <= 9; ++d) R[i][d] = C[i][d] = 0;
    for (int ix = 0; ix < N_CELLS; ++ix) {
        const int r = ix / 9, c = ix % 9;
        for (unsigned m = m_cand[ix] & ALL_CANDIDATES; m; m &= m - 1) {
            const int d = __builtin_ctz(m) + 1;
            R[r][d] |= 1u << c;
            C[c][d] |= 1u << r;
        }
    }
    // Rows as base lines.
    for (int r1 = 0; r1 < 8; ++r1) {
        for (int d = 1; d <= 9; ++d) {
            if (popcount9(R[r1][d]) != 2) continue;
            const unsigned bit = 1u << (d - 1);
            for (int r2 = r1 + 1; r2 < 9; ++r2) {
                if (R[r2][d] != R[r1][d]) continue;
                const int c1 = __builtin_ctz(R[r1][d]);
                const int c2 = 31 - __builtin_clz(R[r1][d]);
                for (int l = 0; l < 9; ++l) {
                    if (l == r1 || l == r2) continue;
                    removal(9 * l + c1, bit);
                    removal(9 * l + c2, bit);
                }
                if (x.count == 0) continue;
                found.tech = TECH_X_WING;
                x.lineType = TYPE_HORZ;
                x.base1 = 9 * r1;
                x.base2 = 9 * r2;
                x.y1 = r1;
                x.y2 = r2;
                x.x1 = c1;
                x.x2 = c2;
                x.digit = d;
                found.xWing = x;
                return true;
            }
        }
    }
    // Columns as base lines.
    for (int c1 = 0; c1 < 8; ++c1) {
        for (int d = 1; d <= 9; ++d) {
            if (popcount9(C[c1][d]) != 2) continue;
            const unsigned bit = 1u << (d - 1);
            for (int c2 = c1 + 1; c2 < 9; ++c2) {
                if (C[c2][d] != C[c1][d]) continue;
                const int r1 = __builtin_ctz(C[c1][d]);
                const int r2 = 31 - __builtin_clz(C[c1][d]);
                for (int v = 0; v < 9; ++v) {
                    if (v == c1 || v == c2) continue;
                    removal(9 * r1 + v, bit);
                    removal(9 * r2 + v, bit);
                }
                if (x.count == 0) continue;
                found.tech = TECH_X_WING;
                x.lineType = TYPE_VERT;
                x.base1 = c1;
                x.base2 = c2;
                x.x1 = c1;
                x.x2 = c2;
                x.y1 = r1;
                x.y2 = r2;
                x.digit = d;
                found.xWing = x;
                return true;
            }
        }
    }
    return false;
}

// ---- the searches as values -------------------------------------------------------

#define VELVANE_AS_VALUE(name, find) \
    Hint BBoard99::name() const {    \
        Hint h;                      \
        find(h);                     \
        return h;                    \
    }
VELVANE_AS_VALUE(searchFullHouse, findFullHouse)
VELVANE_AS_VALUE(searchHiddenSingle, findHiddenSingle)
VELVANE_AS_VALUE(searchNakedSingle, findNakedSingle)
VELVANE_AS_VALUE(searchLockedCandidates, findLockedCandidates)
VELVANE_AS_VALUE(lockedCandidatesBlock, findLockedBlock)
VELVANE_AS_VALUE(lockedCandidatesHorz, findLockedHorz)
VELVANE_AS_VALUE(lockedCandidatesVert, findLockedVert)
VELVANE_AS_VALUE(nakedPairs, findNakedPairs)
VELVANE_AS_VALUE(hiddenPairs, findHiddenPairs)
VELVANE_AS_VALUE(nakedTriples, findNakedTriples)
VELVANE_AS_VALUE(hiddenTriples, findHiddenTriples)
VELVANE_AS_VALUE(xWing, findXWing)
VELVANE_AS_VALUE(searchTech, findTech)
#undef VELVANE_AS_VALUE

#define VELVANE_STEP_AS_VALUE(name, find)                                \
    Hint BBoard99::name(int type, int ix0, const int dix[9]) const {     \
        Hint h;                                                          \
        find(type, ix0, dix, h);                                         \
        return h;                                                        \
    }
VELVANE_STEP_AS_VALUE(nakedPairs, findNakedPairs)
VELVANE_STEP_AS_VALUE(hiddenPairs, findHiddenPairs)
VELVANE_STEP_AS_VALUE(nakedTriples, findNakedTriples)
VELVANE_STEP_AS_VALUE(hiddenTriples, findHiddenTriples)
#undef VELVANE_STEP_AS_VALUE
