// The solution counter's rules for regular boards, those whose every house ends up
// holding every digit once (every board the bank, the generator and the daily maker
// make): naked and hidden singles, with locked candidates on hard boards, and the
// choice of what to branch on. The counter (FastSolve.cpp) and the generator's test
// against a known grid (FastSolveGrid.cpp) both search with them; boards with repeated
// clues have their own (FastSolveRepeated.cpp).
#pragma once

#include <cstdint>

#include "board/FastSolveCore.h"

namespace fastsolve {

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

// Locked candidates on every digit and house (see lockedCandidates in
// FastSolveRepeated.cpp for what they are), with every house of a digit tested at once from its places before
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
inline uint32_t lockedCandidatesEveryHouse(Grid& g, uint32_t digits) {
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

inline uint32_t lockedCandidatesEveryHouse(Grid& g, uint32_t digits) {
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

// The cell to branch on among the cells with two candidates (pairs, at least one),
// once the cell order is left: the one whose two branches reach the most. That is its
// open peers that lose a candidate in one of them (those holding either digit), and
// twice its peers with two candidates that become a single in one of them (counted
// once for each digit they share with the cell). On the hardest puzzles this needs a
// sixth fewer positions than counting the open peers alone (chooseCell's way, kept for
// boards with repeated clues). The first cell of the largest key, as there.
inline int weighedPair(const Grid& g, const uint32_t pairs[4]) {
    int bestKey = 0;
#if defined(__SSE2__)
    // The three bands in the lanes of one vector (lane 3 is 0 in the peers), the
    // bits counted per byte and the bytes summed at once.
    const __m128i open = _mm_loadu_si128(reinterpret_cast<const __m128i*>(g.open));
    const __m128i pairV = _mm_load_si128(reinterpret_cast<const __m128i*>(pairs));
    const __m128i m55 = _mm_set1_epi8(0x55), m33 = _mm_set1_epi8(0x33), m0f = _mm_set1_epi8(0x0F);
    const auto byteCounts = [&](__m128i x) {
        x = _mm_sub_epi8(x, _mm_and_si128(_mm_srli_epi16(x, 1), m55));
        x = _mm_add_epi8(_mm_and_si128(x, m33), _mm_and_si128(_mm_srli_epi16(x, 2), m33));
        return _mm_and_si128(_mm_add_epi8(x, _mm_srli_epi16(x, 4)), m0f);
    };
    for (uint64_t lo = lowBands(pairs), hi = pairs[2]; lo | hi;) {
        const int ix = takeCell(lo, hi);
        const uint32_t digits = cellDigits(g, ix);
        const __m128i ca = _mm_loadu_si128(reinterpret_cast<const __m128i*>(g.cand[lowIndex(digits)]));
        const __m128i cb = _mm_loadu_si128(reinterpret_cast<const __m128i*>(g.cand[lowIndex(digits & (digits - 1))]));
        const __m128i near = _mm_and_si128(_mm_load_si128(reinterpret_cast<const __m128i*>(kPeers.band[ix])), open);
        const __m128i nearPairs = _mm_and_si128(near, pairV);
        // A byte holds at most 8 + 2 * 16.
        const __m128i linked = _mm_add_epi8(byteCounts(_mm_and_si128(nearPairs, ca)), byteCounts(_mm_and_si128(nearPairs, cb)));
        const __m128i bytes = _mm_add_epi8(byteCounts(_mm_and_si128(near, _mm_or_si128(ca, cb))), _mm_add_epi8(linked, linked));
        const __m128i sums = _mm_sad_epu8(bytes, _mm_setzero_si128());
        const int n = _mm_cvtsi128_si32(sums) + _mm_cvtsi128_si32(_mm_srli_si128(sums, 8));
        const int key = n << 7 | (127 - ix);
        bestKey = key > bestKey ? key : bestKey;
    }
#else
    for (uint64_t lo = lowBands(pairs), hi = pairs[2]; lo | hi;) {
        const int ix = takeCell(lo, hi);
        const uint32_t digits = cellDigits(g, ix);
        const int a = lowIndex(digits), b = lowIndex(digits & (digits - 1));
        uint32_t either[3], pairA[3], pairB[3];
        for (int w = 0; w < 3; ++w) {
            const uint32_t near = kPeers.band[ix][w] & g.open[w];
            either[w] = near & (g.cand[a][w] | g.cand[b][w]);
            pairA[w] = near & pairs[w] & g.cand[a][w];
            pairB[w] = near & pairs[w] & g.cand[b][w];
        }
        const int n = popCount3(either[0], either[1], either[2]) +
                      2 * (popCount3(pairA[0], pairA[1], pairA[2]) + popCount3(pairB[0], pairB[1], pairB[2]));
        const int key = n << 7 | (127 - ix);
        bestKey = key > bestKey ? key : bestKey;
    }
#endif
    return 127 - (bestKey & 127);
}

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
        if (!s.firstPair && !(s.lexOrder && s.count == 0)) {
            alignas(16) uint32_t pairs[4];
            pairCells(g, pairs);
            if (pairs[0] | pairs[1] | pairs[2]) return Branch{weighedPair(g, pairs), 0, {0, 0, 0}};
        }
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

}  // namespace fastsolve
