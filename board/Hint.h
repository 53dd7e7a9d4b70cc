// Hint: what one technique search found, as a value.
//
// Standard library only, like the rest of board/. A search returns one Hint;
// `tech` names the technique (TECH_NONE when nothing applies, the hint is then
// false) and only the part of that technique is meaningful:
//
//   tech                         part      what it holds
//   ---------------------------  --------  ------------------------------------------
//   1 Full House                 single    cell, digit, house (the proving house)
//   2 Hidden Single              single    cell, digit, house (the proving house)
//   3 Naked Single               single    cell, digit (house not used)
//   4 Locked Candidates          locked    digit, source and destination houses
//   5 Naked Pairs, 6 Hidden      subset    house, bits, digits[0..count)
//   Pairs, 8 Naked Triples,
//   9 Hidden Triples
//   7 X-Wing                     xWing     base lines, corners, digit, removals
//
// Cells are 0..80 (9 * row + column), houses a type (TYPE_HORZ, TYPE_VERT,
// TYPE_BLOCK) and a base cell, digits 1..9, masks bit d-1 for digit d: the
// conventions of BBoard99.h. Every part is plain data with fixed room, so a
// search allocates nothing.
//
// The engine tool prints a hint under the names the engine's hint record has
// always had (m_hintIX, m_lockNum, ...); each field below names its printed
// name in brackets.
#pragma once

#include <cstdint>

// House types.
constexpr int TYPE_HORZ = 0;   // row
constexpr int TYPE_VERT = 1;   // column
constexpr int TYPE_BLOCK = 2;  // 3x3 block

// Technique codes (Hint::tech; 0 = nothing found).
constexpr int TECH_NONE = 0;
constexpr int TECH_FULL_HOUSE = 1;
constexpr int TECH_HIDDEN_SINGLE = 2;
constexpr int TECH_NAKED_SINGLE = 3;
constexpr int TECH_LOCKED_CANDIDATES = 4;
constexpr int TECH_NAKED_PAIRS = 5;
constexpr int TECH_HIDDEN_PAIRS = 6;
constexpr int TECH_X_WING = 7;
constexpr int TECH_NAKED_TRIPLES = 8;
constexpr int TECH_HIDDEN_TRIPLES = 9;

// A row, column or block: its type and its base cell (first cell).
struct House {
    int type = TYPE_HORZ;  // TYPE_HORZ, TYPE_VERT or TYPE_BLOCK
    int base = 0;  // row r: 9r, column c: c, block: 27(r/3) + 3(c/3)
};

// Full House, Hidden Single, Naked Single: `cell` gets number `digit`.
struct SingleHint {
    int cell = 0;   // [m_hintIX]
    int digit = 0;  // [m_hintNum] 1..9; a Full House names the lowest digit the
                    // house's other eight cells lack (0 if they lack none)
    House house;    // [m_hintEmpType, m_hintEmpIX0] Full House, Hidden Single: the
                    // house that proves it; a Naked Single has none
};

// Locked Candidates: `digit` is confined to the source house and removed from
// the destination house outside it.
//
//   source  destination    the candidates removed
//   ------  -------------  --------------------------------------------------
//   block   column dstLine the column's cells outside the block (pointing)
//   block   row dstLine    the row's cells outside the block (pointing)
//   row     block dstBlock the block's cells outside the row (claiming)
//   column  block dstBlock the block's cells outside the column (claiming)
struct LockedHint {
    int digit = 0;    // [m_lockNum]
    int srcType = 0;  // [m_lockSrcType] the house confining the digit
    int dstType = 0;  // [m_lockDstType, m_hintEmpType] the house it is removed from
    int srcBase = 0;  // [m_hintEmpIX0] the source house's base
    // [m_lockSrcIX] block source: the first cell of the three-cell segment holding
    // the digit; line source: the line's base (= srcBase).
    int srcCell = 0;
    int dstBlock = 0;  // [m_lockDstBIX0] line source: base of the block cleared
    int srcOrigin = 0; // [m_lockOrgIX] block source: the block's base + 18
    int dstLine = 0;   // [m_lockDstX or m_lockDstY] block source: the column (column
                       // destination) or row (row destination) 0..8 cleared
};

// Naked and Hidden Pairs and Triples inside one house.
struct SubsetHint {
    House house;        // [m_hintType = m_hintEmpType, m_hintIX0 = m_hintEmpIX0]
    uint16_t bits = 0;  // [m_hintBits] the subset's digit mask
    // [m_hintNums] its digits: ascending, except a Hidden Triple's, whose first
    // digit fills all three cells ([m_hintNum]) and the other two ascending.
    int digits[3] = {0, 0, 0};
    int count = 0;  // 2 or 3
};

// X-Wing: `digit` sits in two lines only at the same two places; the corners
// are 9 * y + x for y in {y1 < y2}, x in {x1 < x2}.
struct XWingHint {
    static constexpr int kMaxRemovals = 14;  // 7 other lines x 2 crossing lines
    int lineType = 0;  // [m_hintType = m_hintEmpType] TYPE_HORZ: two base rows, TYPE_VERT: two base columns
    int base1 = 0, base2 = 0;  // [m_hintEmpIX0, m_hintEmpIX0b] the base lines' bases
    int x1 = 0, x2 = 0;        // [m_xwX1, m_xwX2] its columns
    int y1 = 0, y2 = 0;        // [m_xwY1, m_xwY2] its rows
    int digit = 0;             // [m_hintNum]
    // [m_xwCells] the cells that lose candidate `digit` ([m_xwNums] = `digit` each),
    // other line by other line ascending, each crossing line's cell in turn.
    int cells[kMaxRemovals] = {};
    int count = 0;
    const int* begin() const { return cells; }
    const int* end() const { return cells + count; }
};

struct Hint {
    int tech = TECH_NONE;  // [m_tech] TECH_FULL_HOUSE .. TECH_HIDDEN_TRIPLES, or TECH_NONE
    SingleHint single;
    LockedHint locked;
    SubsetHint subset;
    XWingHint xWing;

    explicit operator bool() const { return tech != TECH_NONE; }
};
