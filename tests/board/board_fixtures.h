// Small boards and helpers shared by the board engine tests.
#pragma once

#include <cstdint>
#include <cstring>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "board/BBoard99.h"
#include "board/PuzzleText.h"

namespace fixtures {

// The first grid in search order (what the empty puzzle leaves in m_ans).
inline const char* kGrid = "123456789456789123789123456214365897365897214897214365531642978642978531978531642";

// kGrid with cells 0, 1, 27, 28 blank: 1 and 2 swap in rows 0 and 3 (two blocks).
inline std::string deadlyRectangle() {
    std::string s = kGrid;
    s[0] = s[1] = s[27] = s[28] = '.';
    return s;
}

// Row 0 keeps 4, 7, 9 for cells 0..2 and the 9 of cell 9 forbids it there: three cells
// for two digits, no solution, yet no two clues repeat a digit.
inline const char* kUnsolvable =
    "...123568"
    "9........"
    "........."
    "........."
    "........."
    "........."
    "........."
    "........."
    ".........";

inline void load(BBoard99& b, const std::string& puzzle) {
    unsigned char q[81];
    readPuzzle(puzzle, q);
    b.setQuest(q);
}

// The list parts of a hint, for comparisons.
inline std::vector<int32_t> digitsOf(const Hint& h) { return {h.subset.digits, h.subset.digits + h.subset.count}; }
inline std::vector<int32_t> cellsOf(const Hint& h) { return {h.xWing.begin(), h.xWing.end()}; }
inline std::vector<int32_t> removedDigitsOf(const Hint& h) {
    return std::vector<int32_t>(static_cast<size_t>(h.xWing.count), h.xWing.digit);
}

inline std::vector<uint16_t> cells(const BBoard99& b) { return {b.m_cell, b.m_cell + 81}; }
inline std::vector<uint16_t> cands(const BBoard99& b) { return {b.m_cand, b.m_cand + 81}; }

// A board for search fixtures: every cell filled (m_cell = digit 1, an arbitrary
// non-zero mask) with no candidates, except the cells the test opens.
inline void blankSlate(BBoard99& b) {
    b.init();
    for (int i = 0; i < 81; ++i) {
        b.m_cell[i] = 1;
        b.m_cand[i] = 0;
    }
}
// Opens cell ix (empty) with the candidates given as digits, e.g. open(b, 10, {5, 7}).
inline void open(BBoard99& b, int ix, std::initializer_list<int> digits) {
    b.m_cell[ix] = 0;
    uint16_t m = 0;
    for (int d : digits) m |= numberToBits(d);
    b.m_cand[ix] = m;
}

// Runs f with std::cout captured; returns what it wrote.
template <typename F>
std::string captureStdout(F f) {
    std::ostringstream out;
    std::streambuf* old = std::cout.rdbuf(out.rdbuf());
    f();
    std::cout.rdbuf(old);
    return out.str();
}

}  // namespace fixtures
