// Reading boards with candidates and printing the hint record: shared by the
// search and hint commands.
#include <iostream>
#include <string>
#include <vector>

#include "board/BBoard99.h"
#include "board/PuzzleText.h"
#include "tools/engine/engine_cli.h"

namespace cli {

namespace {

// n values of list, comma-separated.
std::string joinList(const int* list, int n) {
    // With n of 0 the loop never runs and the result is an empty string, so a list line can end
    // right after its '='.
    std::string s;
    for (int k = 0; k < n; ++k) {
        // The comma goes before each value but the first, so {3, 7} gives "3,7" with none
        // trailing.
        if (k) s += ',';
        s += std::to_string(list[k]);
    }
    return s;
}

}  // namespace

bool parseCands(const std::string& text, uint16_t cand[81]) { return readCandidateMasks(text, cand); }

void printRecord(const Hint& h) {
    std::cout << "m_tech=" << h.tech << '\n';
    auto f = [](const char* name, long v) { std::cout << name << '=' << v << '\n'; };
    switch (h.tech) {
    case TECH_FULL_HOUSE:
    case TECH_HIDDEN_SINGLE:
        f("m_hintIX", h.single.cell);
        f("m_hintNum", h.single.digit);
        f("m_hintEmpType", h.single.house.type);
        f("m_hintEmpIX0", h.single.house.base);
        break;
    case TECH_NAKED_SINGLE:
        // A naked single follows from its cell alone, so no house lines are printed for it.
        f("m_hintIX", h.single.cell);
        f("m_hintNum", h.single.digit);
        break;
    case TECH_LOCKED_CANDIDATES: {
        const LockedHint& l = h.locked;
        f("m_lockSrcType", l.srcType);
        f("m_lockDstType", l.dstType);
        f("m_lockNum", l.digit);
        f("m_lockSrcIX", l.srcCell);
        f("m_hintEmpType", l.dstType);
        f("m_hintEmpIX0", l.srcBase);
        // A block source points along a line, so its origin and that line's column or row are
        // printed. A line source points into a block, and that block is printed instead.
        if (l.srcType == TYPE_BLOCK) {
            f("m_lockOrgIX", l.srcOrigin);
            f(l.dstType == TYPE_VERT ? "m_lockDstX" : "m_lockDstY", l.dstLine);
        } else {
            f("m_lockDstBIX0", l.dstBlock);
        }
        break;
    }
    case TECH_NAKED_PAIRS:
    case TECH_HIDDEN_PAIRS:
    case TECH_NAKED_TRIPLES:
    case TECH_HIDDEN_TRIPLES: {
        const SubsetHint& s = h.subset;
        f("m_hintType", s.house.type);
        f("m_hintEmpType", s.house.type);
        f("m_hintIX0", s.house.base);
        f("m_hintEmpIX0", s.house.base);
        f("m_hintBits", s.bits);
        std::cout << "m_hintNums=" << joinList(s.digits, s.count) << '\n';
        if (h.tech == TECH_HIDDEN_TRIPLES) f("m_hintNum", s.digits[0]);
        break;
    }
    case TECH_X_WING: {
        const XWingHint& x = h.xWing;
        f("m_hintType", x.lineType);
        f("m_hintEmpType", x.lineType);
        f("m_hintEmpIX0", x.base1);
        f("m_hintEmpIX0b", x.base2);
        f("m_xwX1", x.x1);
        f("m_xwX2", x.x2);
        f("m_xwY1", x.y1);
        f("m_xwY2", x.y2);
        f("m_hintNum", x.digit);
        std::cout << "m_xwCells=" << joinList(x.cells, x.count) << '\n';
        // Repeats the one digit once per cell, so that m_xwNums pairs with m_xwCells entry by
        // entry: digit 5 with three cells prints "5,5,5".
        const std::vector<int> nums(x.count, x.digit);
        std::cout << "m_xwNums=" << joinList(nums.data(), x.count) << '\n';
        break;
    }
    // Any other tech value leaves a record of just the m_tech line.
    default: break;
    }
}

// A namespace-scope const is local to its source file by default. The extern declaration in
// engine_cli.h is what lets other files link to this one.
const char* const kCandsError = "CANDS must be 81 comma-separated masks of three hex digits, each at most 1ff";

std::string puzzleError(const std::string& text) {
    return "PUZZLE must be 81 characters, got " + std::to_string(text.size());
}

// Both texts are parsed before b is touched, so a failed load leaves the board as it was. An empty
// return means success.
std::string loadBoard(BBoard99& b, const std::string& puzzle, const std::string* cands) {
    unsigned char q[81];
    if (!parsePuzzle(puzzle, q)) return puzzleError(puzzle);
    // Filled only when cands is given, and read below under the same condition.
    uint16_t cand[81];
    if (cands && !parseCands(*cands, cand)) return kCandsError;
    b.setQuest(q);  // the digits are in m_cell too
    if (cands) {
        // Must come after setQuest, so that the given masks are what m_cand ends up holding.
        for (int i = 0; i < 81; ++i) b.m_cand[i] = cand[i];
    } else {
        b.calcCandidates();
    }
    return {};
}

}  // namespace cli
