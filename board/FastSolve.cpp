// Exact solution counter over digit planes; see FastSolve.h for the contract and the
// bit layout. This file holds the rules of regular boards (every house ends up holding
// every digit once) and the entry point; boards with repeated clues are counted by
// FastSolveRepeated.cpp.
#include "board/FastSolve.h"

#include <cstring>
#include <initializer_list>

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
    // Per band: the open places x, the rows and blocks with one place (and d not yet
    // placed there); the columns with one place; a house without any (a contradiction);
    // all taken before this pass's placements (placeFound sorts out what they outdate;
    // what they make new is found by the next pass, which follows every placement).
#if defined(__SSE2__)
    {
        // The three bands in the lanes of one vector (lane 3 holds whatever follows and
        // is left out).
        const __m128i low8 = _mm_set1_epi32(static_cast<int>(kFieldLow8));
        const __m128i top = _mm_set1_epi32(static_cast<int>(kFieldTop));
        const __m128i base = _mm_set1_epi32(static_cast<int>(kGroupBase));
        const __m128i row0 = _mm_set1_epi32(static_cast<int>(kRow0));
        const __m128i bands = _mm_setr_epi32(-1, -1, -1, 0);
        const auto field = [&](__m128i v) {
            return _mm_and_si128(_mm_or_si128(_mm_add_epi32(_mm_and_si128(v, low8), low8), v), top);
        };
        const auto group = [&](__m128i y) {
            return _mm_and_si128(_mm_or_si128(_mm_or_si128(y, _mm_srli_epi32(y, 1)), _mm_srli_epi32(y, 2)), base);
        };
        const auto fold = [&](__m128i v) {
            return _mm_and_si128(_mm_or_si128(_mm_or_si128(v, _mm_srli_epi32(v, 9)), _mm_srli_epi32(v, 18)), row0);
        };
        // The three band lanes rotated by one and by two, lane 3 kept.
        const auto rot1 = [](__m128i v) { return _mm_shuffle_epi32(v, _MM_SHUFFLE(3, 0, 2, 1)); };
        const auto rot2 = [](__m128i v) { return _mm_shuffle_epi32(v, _MM_SHUFFLE(3, 1, 0, 2)); };
        const __m128i w = _mm_and_si128(_mm_loadu_si128(reinterpret_cast<const __m128i*>(g.cand[d])), bands);
        const __m128i open = _mm_loadu_si128(reinterpret_cast<const __m128i*>(g.open));
        const __m128i x = _mm_and_si128(w, open);
        const __m128i done = _mm_andnot_si128(open, w);
        const __m128i rowAny = field(x), rowDone = field(done);
        const __m128i rowMany = field(_mm_and_si128(x, _mm_sub_epi32(x, _mm_srli_epi32(rowAny, 8))));
        const __m128i r0 = _mm_and_si128(x, row0), r1 = _mm_and_si128(_mm_srli_epi32(x, 9), row0);
        const __m128i r2 = _mm_and_si128(_mm_srli_epi32(x, 18), row0);
        const __m128i cols = _mm_or_si128(_mm_or_si128(r0, r1), r2);
        const __m128i colsMany =
            _mm_or_si128(_mm_or_si128(_mm_and_si128(r0, r1), _mm_and_si128(r0, r2)), _mm_and_si128(r1, r2));
        const __m128i doneCols = fold(done);
        const __m128i blkAny = group(cols), blkDone = group(doneCols);
        const __m128i pairs = _mm_or_si128(
            _mm_and_si128(_mm_and_si128(cols, _mm_srli_epi32(cols, 1)), _mm_set1_epi32(0xDB)),
            _mm_and_si128(_mm_and_si128(cols, _mm_srli_epi32(cols, 2)), base));
        const __m128i blkMany = group(_mm_or_si128(pairs, colsMany));
        // Columns over the three bands, the same in every band lane: "once", "twice",
        // placed.
        const __m128i c1 = rot1(cols), c2 = rot2(cols);
        const __m128i once = _mm_or_si128(_mm_or_si128(cols, c1), c2);
        const __m128i twice = _mm_or_si128(
            _mm_or_si128(_mm_or_si128(_mm_and_si128(cols, c1), _mm_and_si128(cols, c2)), _mm_and_si128(c1, c2)),
            _mm_or_si128(_mm_or_si128(colsMany, rot1(colsMany)), rot2(colsMany)));
        const __m128i colDone = _mm_or_si128(_mm_or_si128(doneCols, rot1(doneCols)), rot2(doneCols));
        const __m128i bad = _mm_and_si128(
            _mm_or_si128(_mm_or_si128(_mm_andnot_si128(_mm_or_si128(rowAny, rowDone), top),
                                      _mm_andnot_si128(_mm_or_si128(blkAny, blkDone), base)),
                         _mm_andnot_si128(_mm_or_si128(once, colDone), row0)),
            bands);
        const __m128i rowOne = _mm_andnot_si128(_mm_or_si128(rowMany, rowDone), rowAny);
        const __m128i blkOne = _mm_andnot_si128(_mm_or_si128(blkMany, blkDone), blkAny);
        const __m128i colOne = _mm_andnot_si128(_mm_or_si128(twice, colDone), once);
        const __m128i zero = _mm_setzero_si128();
        if (_mm_movemask_epi8(_mm_cmpeq_epi32(bad, zero)) != 0xFFFF) return false;
        // The places of the singles: a row's field, a block's three columns and a
        // column's three rows made from their marks by shifts ((v << 9) - v fills the
        // nine bits from bit 0 of each field).
        const __m128i rowFirst = _mm_srli_epi32(rowOne, 8);
        const __m128i rowCells = _mm_sub_epi32(_mm_slli_epi32(rowFirst, 9), rowFirst);
        const __m128i blkCols = _mm_sub_epi32(_mm_slli_epi32(blkOne, 3), blkOne);
        const __m128i colCells = _mm_or_si128(blkCols, colOne);
        const __m128i place = _mm_and_si128(
            x, _mm_or_si128(rowCells, _mm_or_si128(_mm_or_si128(colCells, _mm_slli_epi32(colCells, 9)),
                                                    _mm_slli_epi32(colCells, 18))));
        // Most digits have no hidden single: done without leaving the vector unit.
        if (_mm_movemask_epi8(_mm_cmpeq_epi32(place, zero)) == 0xFFFF) return true;
        alignas(16) uint32_t v[4];
        _mm_store_si128(reinterpret_cast<__m128i*>(v), place);
        // All in one walk over the cells (placeFound sorts out what earlier placements
        // of the walk outdate); placements commute, so the order does not matter.
        for (uint64_t lo = lowBands(v), hi = v[2]; lo | hi;) {
            const int r = placeFound(g, takeCell(lo, hi), d);
            if (r < 0) return false;
            progress |= r > 0;
        }
        return true;
    }
#else
    uint32_t xs[3], rowOnes[3], blkOnes[3], colOnes;
    uint32_t colsOf[3], colsManyOf[3], doneColsOf[3];
    for (int b = 0; b < 3; ++b) {
        const uint32_t w = g.cand[d][b];
        const uint32_t x = w & g.open[b];
        const uint32_t done = w & ~g.open[b];
        // Rows.
        const uint32_t rowAny = fieldAny(x), rowDone = fieldAny(done);
        if (~(rowAny | rowDone) & kFieldTop) return false;
        const uint32_t rowMany = fieldAny(x & (x - (rowAny >> 8)));
        // Blocks.
        const uint32_t r0 = x & kRow0, r1 = (x >> 9) & kRow0, r2 = x >> 18;
        const uint32_t cols = r0 | r1 | r2;
        const uint32_t colsMany = (r0 & r1) | (r0 & r2) | (r1 & r2);
        const uint32_t doneCols = (done | (done >> 9) | (done >> 18)) & kRow0;
        const uint32_t blkAny = groupAny(cols);
        const uint32_t blkDone = groupAny(doneCols);
        if (~(blkAny | blkDone) & kGroupBase) return false;
        const uint32_t blkMany = groupAny((cols & (cols >> 1) & 0xDBu) | (cols & (cols >> 2) & kGroupBase) | colsMany);
        xs[b] = x;
        rowOnes[b] = rowAny & ~rowMany & ~rowDone;
        blkOnes[b] = blkAny & ~blkMany & ~blkDone;
        colsOf[b] = cols;
        colsManyOf[b] = colsMany;
        doneColsOf[b] = doneCols;
    }
    // Columns: the nine row fields counted bit-sliced.
    const uint32_t once = colsOf[0] | colsOf[1] | colsOf[2];
    const uint32_t twice = (colsOf[0] & colsOf[1]) | (colsOf[0] & colsOf[2]) | (colsOf[1] & colsOf[2]) |
                           colsManyOf[0] | colsManyOf[1] | colsManyOf[2];
    const uint32_t colDone = doneColsOf[0] | doneColsOf[1] | doneColsOf[2];
    // Columns with no place are impossible.
    if (~(once | colDone) & kRow0) return false;
    colOnes = once & ~twice & ~colDone;
    for (int b = 0; b < 3; ++b) {
        const uint32_t x = xs[b];
        for (uint32_t rowOne = rowOnes[b]; rowOne; rowOne &= rowOne - 1) {
            const int k = lowIndex(rowOne) / 9;
            const int r = placeFound(g, 27 * b + lowIndex(x & (kRow0 << (9 * k))), d);
            if (r < 0) return false;
            progress |= r > 0;
        }
        for (uint32_t blkOne = blkOnes[b]; blkOne; blkOne &= blkOne - 1) {
            const int k = lowIndex(blkOne);  // 0, 3 or 6: the block's first column
            const int r = placeFound(g, 27 * b + lowIndex(x & (kBlock0 << k)), d);
            if (r < 0) return false;
            progress |= r > 0;
        }
    }
    for (uint32_t ones = colOnes; ones; ones &= ones - 1) {
        // The counts were taken before this pass's placements: the single place may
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
#endif
    return true;
}

// Locked candidates on every digit and house (see lockedCandidates in FastSolveCore.h
// for what they are), with every house of a digit tested at once from its places before
// the pass: each elimination holds for the planes as they were, so also for the planes
// after earlier eliminations. Per band and per stack, the places give which of the nine
// line-block crossings are occupied, and from those the crossings that lose the digit,
// without a branch on the board: a crossing loses it when another line of its box has
// all its places in that box, or another box of its line has all its places on that
// line.
//
// Only the digits in `digits` are looked at (the others' planes have not changed since
// they were looked at and gave nothing); returns the digits that lost a candidate.
#if defined(__SSE2__)
// Field arithmetic on the three bands at once; a crossing is marked by the bit of its
// lowest cell.
uint32_t lockedCandidatesEveryHouse(Grid& g, uint32_t digits) {
    // The three bands in the lanes of one vector (lane 3 is left out); a product with a
    // sparse constant is written as the sum of shifted copies it stands for.
    const __m128i cross = _mm_set1_epi32(0x1249249);  // bits 0, 3, .., 24: the nine crossings of a band
    const __m128i rowBase = _mm_set1_epi32(0x40201);  // bits 0, 9, 18: the first cell of each row
    const __m128i g49 = _mm_set1_epi32(0x49);
    const __m128i row0 = _mm_set1_epi32(static_cast<int>(kRow0));
    const __m128i open = _mm_loadu_si128(reinterpret_cast<const __m128i*>(g.open));
    const auto rows3 = [](__m128i v) { return _mm_or_si128(_mm_or_si128(v, _mm_slli_epi32(v, 9)), _mm_slli_epi32(v, 18)); };
    const auto boxes3 = [](__m128i v) { return _mm_or_si128(_mm_or_si128(v, _mm_slli_epi32(v, 3)), _mm_slli_epi32(v, 6)); };
    const auto cells3 = [](__m128i v) { return _mm_or_si128(_mm_or_si128(v, _mm_slli_epi32(v, 1)), _mm_slli_epi32(v, 2)); };
    // Of three values: the bits set in any, in two or more.
    const auto any3 = [](__m128i a, __m128i b, __m128i c) { return _mm_or_si128(_mm_or_si128(a, b), c); };
    const auto many3 = [](__m128i a, __m128i b, __m128i c) {
        return _mm_or_si128(_mm_or_si128(_mm_and_si128(a, b), _mm_and_si128(a, c)), _mm_and_si128(b, c));
    };
    const auto rot1 = [](__m128i v) { return _mm_shuffle_epi32(v, _MM_SHUFFLE(3, 0, 2, 1)); };
    const auto rot2 = [](__m128i v) { return _mm_shuffle_epi32(v, _MM_SHUFFLE(3, 1, 0, 2)); };
    uint32_t changed = 0;
    for (; digits; digits &= digits - 1) {
        const int d = lowIndex(digits);
        uint32_t* p = g.cand[d];
        const __m128i x = _mm_and_si128(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p)), open);
        const __m128i a = _mm_and_si128(_mm_or_si128(_mm_or_si128(x, _mm_srli_epi32(x, 1)), _mm_srli_epi32(x, 2)), cross);
        // Rows with all their places in one box; per box, the crossings they clear.
        const __m128i a1 = _mm_srli_epi32(a, 3), a2 = _mm_srli_epi32(a, 6);
        const __m128i rowAny = _mm_and_si128(any3(a, a1, a2), rowBase);
        const __m128i rowMany = _mm_and_si128(many3(a, a1, a2), rowBase);
        const __m128i rs = _mm_and_si128(a, boxes3(_mm_andnot_si128(rowMany, rowAny)));
        const __m128i q0 = _mm_and_si128(rs, g49), q1 = _mm_and_si128(_mm_srli_epi32(rs, 9), g49);
        const __m128i q2 = _mm_and_si128(_mm_srli_epi32(rs, 18), g49);
        const __m128i boxOf = any3(q0, q1, q2);
        const __m128i boxOne = _mm_andnot_si128(many3(q0, q1, q2), boxOf);
        const __m128i clearRows = _mm_andnot_si128(_mm_and_si128(rs, rows3(boxOne)), rows3(boxOf));
        // Boxes with all their places on one row; per row, the crossings they clear.
        const __m128i c0 = _mm_and_si128(a, g49), c1 = _mm_and_si128(_mm_srli_epi32(a, 9), g49);
        const __m128i c2 = _mm_and_si128(_mm_srli_epi32(a, 18), g49);
        const __m128i bs = _mm_and_si128(a, rows3(_mm_andnot_si128(many3(c0, c1, c2), any3(c0, c1, c2))));
        const __m128i b1 = _mm_srli_epi32(bs, 3), b2 = _mm_srli_epi32(bs, 6);
        const __m128i lineOf = _mm_and_si128(any3(bs, b1, b2), rowBase);
        const __m128i lineMany = _mm_and_si128(many3(bs, b1, b2), rowBase);
        const __m128i clearBoxes = _mm_andnot_si128(_mm_and_si128(bs, boxes3(_mm_andnot_si128(lineMany, lineOf))), boxes3(lineOf));
        __m128i off = cells3(_mm_and_si128(_mm_or_si128(clearRows, clearBoxes), cross));
        // Columns of a stack and its blocks: a column with all its places in one band
        // clears the block's other columns; a block with all its places in one column
        // clears that column in the other bands.
        const __m128i u = _mm_and_si128(_mm_or_si128(_mm_or_si128(x, _mm_srli_epi32(x, 9)), _mm_srli_epi32(x, 18)), row0);
        const __m128i only = _mm_andnot_si128(many3(u, rot1(u), rot2(u)), u);
        const __m128i o1 = _mm_srli_epi32(only, 1), o2 = _mm_srli_epi32(only, 2);
        const __m128i stacks = _mm_and_si128(any3(only, o1, o2), g49);
        const __m128i stackOne = _mm_andnot_si128(_mm_and_si128(many3(only, o1, o2), g49), stacks);
        const __m128i clearCols = _mm_andnot_si128(_mm_and_si128(only, cells3(stackOne)), cells3(stacks));
        const __m128i u1 = _mm_srli_epi32(u, 1), u2 = _mm_srli_epi32(u, 2);
        const __m128i blockOne =
            _mm_andnot_si128(_mm_and_si128(many3(u, u1, u2), g49), _mm_and_si128(any3(u, u1, u2), g49));
        const __m128i oneColumn = _mm_and_si128(u, cells3(blockOne));
        off = _mm_or_si128(off, rows3(_mm_or_si128(clearCols, _mm_or_si128(rot1(oneColumn), rot2(oneColumn)))));
        const __m128i rm = _mm_and_si128(off, x);
        alignas(16) uint32_t r[4];
        _mm_store_si128(reinterpret_cast<__m128i*>(r), rm);
        if (r[0] | r[1] | r[2]) {
            p[0] &= ~r[0];
            p[1] &= ~r[1];
            p[2] &= ~r[2];
            changed |= 1u << d;
        }
    }
    return changed;
}

#else
// A table per occupancy of the nine crossings.
// Locked candidates of three lines crossing three boxes (the rows and blocks of a band,
// or the columns of a stack and its blocks), from which of the nine crossings hold a
// place: bit 3 * line + box. A line with all its places in one box clears the box's
// other crossings; a box with all its places on one line clears the line's other
// crossings. off[m]: the crossings cleared for occupancy m. bandCells[m]: crossings m
// of a band's rows and blocks as cells (bit 3 * row + block: that row's three cells in
// that block).
struct LockedTable {
    uint16_t off[512];
    uint32_t bandCells[512];
};

constexpr LockedTable makeLockedTable() {
    LockedTable t{};
    for (int m = 0; m < 512; ++m) {
        uint16_t off = 0;
        uint32_t cells = 0;
        for (int i = 0; i < 3; ++i) {
            const int boxes = (m >> (3 * i)) & 7;
            const int lines = ((m >> i) & 1) | ((m >> (2 + i)) & 2) | ((m >> (4 + i)) & 4);  // of box i
            for (int o = 0; o < 3; ++o) {
                if (boxes == 1 << o)  // line i only in box o
                    off = static_cast<uint16_t>(off | (0x49u << o & ~(1u << (3 * i + o))));
                if (lines == 1 << o)  // box i only on line o
                    off = static_cast<uint16_t>(off | (0x7u << (3 * o) & ~(1u << (3 * o + i))));
                if ((m >> (3 * i + o)) & 1) cells |= 0x7u << (9 * i + 3 * o);
            }
        }
        t.off[m] = off;
        t.bandCells[m] = cells;
    }
    return t;
}

inline constexpr LockedTable kLocked = makeLockedTable();

// Bits 0, 3, 6 of v as bits 0, 1, 2 (the product's bits 4, 5, 6 come from them alone).
inline uint32_t gather3(uint32_t v) { return (((v & 0x49u) * 0x15u) >> 4) & 7u; }
// Bits 0, 1, 2 of v as bits 0, 3, 6.
inline uint32_t spread3(uint32_t v) {
    v &= 7u;
    return (v | (v << 2) | (v << 4)) & 0x49u;
}

uint32_t lockedCandidatesEveryHouse(Grid& g, uint32_t digits) {
    uint32_t changed = 0;
    for (; digits; digits &= digits - 1) {
        const int d = lowIndex(digits);
        uint32_t* p = g.cand[d];
        uint32_t x[3], cols[3], off[3];
        for (int b = 0; b < 3; ++b) {
            x[b] = p[b] & g.open[b];
            cols[b] = (x[b] | (x[b] >> 9) | (x[b] >> 18)) & kRow0;  // columns with a place
            // Rows and blocks: bit 3 * row + block.
            const uint32_t seg = x[b] | (x[b] >> 1) | (x[b] >> 2);
            const uint32_t m = gather3(seg) | gather3(seg >> 9) << 3 | gather3(seg >> 18) << 6;
            off[b] = kLocked.bandCells[kLocked.off[m]];
        }
        for (int t = 0; t < 3; ++t) {
            // Columns of stack t and its blocks: bit 3 * column + band.
            const uint32_t m = spread3(cols[0] >> (3 * t)) | spread3(cols[1] >> (3 * t)) << 1 |
                               spread3(cols[2] >> (3 * t)) << 2;
            const uint32_t o = kLocked.off[m];
            for (int b = 0; b < 3; ++b) off[b] |= (gather3(o >> b) << (3 * t)) * 0x40201u;
        }
        for (int b = 0; b < 3; ++b) {
            const uint32_t rm = off[b] & x[b];
            if (rm) {
                p[b] &= ~rm;
                changed |= 1u << d;
            }
        }
    }
    return changed;
}
#endif

struct RegularRules {
    // Naked singles until none is left, then hidden singles, repeated until nothing
    // changes. False on a contradiction: an open cell without candidates, or a house
    // without a place for a digit (every house must hold every digit: fixed cells are
    // single digits that never repeat in a house, and each keeps its digit's bit).
    //
    // until (may be null): cells (band words) whose decision is all that is wanted;
    // propagation stops as soon as none of them is open, short of its end.
    bool propagate(Grid& g, bool strong, const uint32_t* until = nullptr) const {
        uint32_t lockedTodo = 0;  // digits whose planes changed since locked candidates ran
        for (;;) {
            bool progress = false;
            if (!nakedSinglesPass(g, progress)) return false;
            if (progress) {
                if (until && !((g.open[0] & until[0]) | (g.open[1] & until[1]) | (g.open[2] & until[2])))
                    return true;
                continue;
            }
            // Only planes that lost places since they were last looked at can show a
            // new hidden single or an empty house.
            uint32_t todo = g.touched & 0x1FFu;
            g.touched = 0;
            lockedTodo |= todo;
            for (; todo; todo &= todo - 1) {
                const int d = lowIndex(todo);
                // A digit without open cells is done when it has been placed nine
                // times, and impossible otherwise.
                if (!((g.cand[d][0] & g.open[0]) | (g.cand[d][1] & g.open[1]) | (g.cand[d][2] & g.open[2]))) {
                    if (popCount(g.cand[d][0]) + popCount(g.cand[d][1]) + popCount(g.cand[d][2]) != 9)
                        return false;
                    continue;
                }
                if (!hiddenSinglesOf(g, d, progress)) return false;
                if (progress) {
                    g.touched |= todo & (todo - 1);
                    break;
                }
            }
            if (!progress) {
                if (!strong) return true;
                // A position reached by propagation with locked candidates had none left,
                // and only a plane that changed since can have new ones.
                const uint32_t changed = lockedCandidatesEveryHouse(g, lockedTodo);
                if (!changed) return true;
                lockedTodo = 0;
                g.touched = changed;
            }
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
// hardest puzzles it gives up after 12 positions instead of 21, while of the
// generator's boards about 1 in 200 that it would solve meet more.
constexpr int kLexFailures = 5;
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
    s.weighPairs = true;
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

namespace fastsolve {
namespace {

// The cells with two candidates or more, as band words (the bit-sliced count of the
// nine planes, the three bands in the lanes of one vector with SSE2).
inline void manyCandidates(const Grid& g, uint32_t out[3]) {
#if defined(__SSE2__)
    __m128i one = _mm_setzero_si128(), two = _mm_setzero_si128();
    for (int d = 0; d < 9; ++d) {
        const __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(g.cand[d]));
        two = _mm_or_si128(two, _mm_and_si128(one, x));
        one = _mm_or_si128(one, x);
    }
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
    uint32_t* m = out.sets[k];
    m[0] = m[1] = m[2] = 0;
    for (const int ix : cells) {
        m[ix / 27] |= 1u << (ix % 27);
        out.setsAt[ix][k >> 5] |= 1u << (k & 31);
    }
}
}  // namespace

void fastSolvedGrid(const uint16_t solution[81], SolvedGrid& out) {
    using namespace fastsolve;
    std::memcpy(out.cells, solution, sizeof out.cells);
    std::memset(out.plane, 0, sizeof out.plane);
    for (int ix = 0; ix < 81; ++ix) out.plane[lowIndex(solution[ix])][ix / 27] |= 1u << (ix % 27);
    // Rows r1 < r2 and columns c1 < c2 with the digits crossed, the four cells in
    // exactly two blocks (same band and different stacks, or the other way round): c2 is
    // where row r1 holds the digit row r2 holds in c1.
    out.nSets = 0;
    std::memset(out.setsAt, 0, sizeof out.setsAt);
    for (int r1 = 0; r1 < 9; ++r1) {
        int colOf[9];  // digit -> its column in row r1
        for (int c = 0; c < 9; ++c) colOf[lowIndex(solution[9 * r1 + c])] = c;
        for (int r2 = r1 + 1; r2 < 9; ++r2)
            for (int c1 = 0; c1 < 9; ++c1) {
                const int c2 = colOf[lowIndex(solution[9 * r2 + c1])];
                // Rarely true, so tested as one predictable branch (c2 > c1 alone is a
                // coin toss).
                if (!((solution[9 * r2 + c2] == solution[9 * r1 + c1]) & (c2 > c1))) continue;
                if ((r1 / 3 == r2 / 3) == (c1 / 3 == c2 / 3)) continue;
                addSet(out, {9 * r1 + c1, 9 * r1 + c2, 9 * r2 + c1, 9 * r2 + c2});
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
                        const int from = lowIndex(solution[cell(a, k)]);
                        next[from] = lowIndex(solution[cell(z, k)]);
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

bool fastOnlySolution(const uint16_t quest[81], const SolvedGrid& known, const int* cells, int n) {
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
    if (!left) return true;
    RegularRules rules;
    // Propagation keeps every solution, so a removed cell it decides holds the
    // solution's digit in all of them; often it decides them all, and it stops once it
    // has (the searches below propagate the rest when they are needed).
    uint32_t removed[3] = {0, 0, 0};
    for (int i = 0; i < n; ++i) removed[cells[i] / 27] |= 1u << (cells[i] % 27);
    if (!rules.propagate(start, false, removed)) return false;  // cannot happen: the solution holds
    Counter<RegularRules> counter{rules, s};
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
    return true;
}
