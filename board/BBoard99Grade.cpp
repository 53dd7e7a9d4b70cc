// BBoard99: applying techniques and grading a puzzle by the techniques it needs.
#include "board/BBoard99.h"

#include <cstring>
#include <iostream>

namespace {

// Offsets of a house's nine cells from its base cell. An unknown type gives null, so the subset
// appliers run validHouse first and return before the pointer is used.
const int* houseOffsets(int type) {
    switch (type) {
    case TYPE_HORZ: return g_horzDIX;
    case TYPE_VERT: return g_vertDIX;
    case TYPE_BLOCK: return g_blockDIX;
    default: return nullptr;
    }
}

// A base is the first cell of its house: 0, 9, ..., 72 for rows, 0 to 8 for columns, the top-left
// cell for blocks. Block base 30 passes (30 / 9 = 3, a band's first row), while 12 fails because
// it lies in row 1.
bool validHouse(int type, int ix0) {
    switch (type) {
    case TYPE_HORZ: return ix0 >= 0 && ix0 <= 72 && ix0 % 9 == 0;
    case TYPE_VERT: return ix0 >= 0 && ix0 <= 8;
    case TYPE_BLOCK: return ix0 >= 0 && ix0 <= 60 && ix0 % 3 == 0 && (ix0 / 9) % 3 == 0;
    default: return false;
    }
}

inline bool validLine(int i) { return i >= 0 && i <= 8; }

// Mask of the subset's digits.
uint16_t subsetMask(const SubsetHint& s) {
    // The mask is rebuilt from the digit list, not taken from `bits`; the bound of 3 holds even if
    // `count` is larger.
    uint16_t f = 0;
    for (int k = 0; k < s.count && k < 3; ++k) f |= numberToBits(s.digits[k]);
    return f;
}

}  // namespace

// The order decides the grade: the searches run from the lightest weight to the heaviest and the
// first hit wins, so a heavier technique is charged only where no lighter one applies.
bool BBoard99::findTech(Hint& found) const {
    return findFullHouse(found) || findHiddenSingle(found) || findNakedSingle(found) ||
           findLockedCandidates(found) || findNakedPairs(found) || findHiddenPairs(found) || findXWing(found) ||
           findNakedTriples(found) || findHiddenTriples(found);
}

// True means the technique was known, not that the board changed. The weight is added even when a
// hint's indices are rejected, so a caller that needs progress has to compare the board itself, as
// calcDifficulty does.
bool BBoard99::applyTech(const Hint& h) {
    static const char* const singleName[4] = {"", "Full House:\n", "Hidden Single:\n", "Naked Single:\n"};
    switch (h.tech) {
    case TECH_FULL_HOUSE:
    case TECH_HIDDEN_SINGLE:
    case TECH_NAKED_SINGLE: {
        const SingleHint& s = h.single;
        if (m_verbose) std::cout << singleName[h.tech] << "ix = " << ixToStr(s.cell) << ", n = " << s.digit << "\n";
        m_difficulty += h.tech;  // weights 1, 2, 3
        if (s.cell >= 0 && s.cell < N_CELLS && s.digit >= 0 && s.digit <= 9) setCell(s.cell, s.digit);
        return true;
    }
    case TECH_LOCKED_CANDIDATES: return applyLockedCandidates(h.locked);
    case TECH_NAKED_PAIRS: return applyNakedPairs(h.subset);
    case TECH_HIDDEN_PAIRS: return applyHiddenPairs(h.subset);
    case TECH_X_WING: return applyXWing(h.xWing);
    case TECH_NAKED_TRIPLES: return applyNakedTriples(h.subset);
    case TECH_HIDDEN_TRIPLES: return applyHiddenTriples(h.subset);
    default: return false;
    }
}

// A row or column source clears the digit from the rest of `dstBlock`; a block source clears it
// from the rest of `dstLine`.
bool BBoard99::applyLockedCandidates(const LockedHint& l) {
    if (m_verbose) {
        std::cout << "locked num = " << l.digit << "\n";
        if (l.srcType == TYPE_HORZ || l.srcType == TYPE_VERT) {
            std::cout << "lock src: " << typeToStr(l.srcType) << "\n"
                      << "lock src ix: " << ixToStr(l.srcCell) << "\n"
                      << "m_lockDstBIX0 = " << ixToStr(l.dstBlock) << "\n";
        } else if (l.srcType == TYPE_BLOCK) {
            std::cout << "lock src: BLOCK\n"
                      << "lock src block ix: " << ixToStr(l.srcCell) << "\n";
            if (l.dstType != TYPE_HORZ)
                std::cout << "lock dst: VERT, x = " << l.dstLine << "\n";
            else
                std::cout << "lock dst: HORZ, y = " << l.dstLine << "\n";
        }
    }
    m_difficulty += 100;
    const uint16_t keep = static_cast<uint16_t>(~numberToBits(l.digit));
    if (l.srcCell < 0 || l.srcCell >= N_CELLS) return true;
    switch (l.srcType) {
    case TYPE_HORZ:
    case TYPE_VERT:
        if (!validHouse(TYPE_BLOCK, l.dstBlock)) break;
        for (int k = 0; k < 9; ++k) {
            const int ix = l.dstBlock + g_blockOffset[k];
            // The source line keeps its digit. With row 4 as source and dstBlock 30, cells 39 to
            // 41 stay and 30 to 32 and 48 to 50 lose it.
            const bool onSource = l.srcType == TYPE_HORZ ? ix / 9 == l.srcCell / 9 : ix % 9 == l.srcCell % 9;
            if (!onSource) m_cand[ix] &= keep;
        }
        break;
    case TYPE_BLOCK:
        if (!validLine(l.dstLine)) break;
        if (l.dstType != TYPE_HORZ) {  // column outside the block
            for (int y = 0; y < 9; ++y) {
                const int ix = 9 * y + l.dstLine;
                // `srcCell` is the column's top cell within the block, so the block's part of the
                // column is srcCell, +9 and +18. For srcCell 31, cells 31, 40 and 49 are kept.
                if (ix < l.srcCell || ix >= l.srcCell + 27) m_cand[ix] &= keep;
            }
        } else {  // row outside the block
            for (int x = 0; x < 9; ++x) {
                const int ix = 9 * l.dstLine + x;
                // Here `srcCell` has to be the first of the row's three cells in the block, as
                // findLockedBlock sets it. The block's base would not do: for row 4 and base 30,
                // all nine cells would lose the digit.
                if (ix < l.srcCell || ix >= l.srcCell + 3) m_cand[ix] &= keep;
            }
        }
        break;
    default: break;
    }
    return true;
}

namespace {
void traceSubset(const char* title, const SubsetHint& s) {
    std::cout << title << "hintType = " << typeToStr(s.house.type) << ", hintIX0 = " << s.house.base << ", "
              << "hintEmpIX0 = " << ixToStr(s.house.base) << "\n";
}
}  // namespace

bool BBoard99::applyNakedPairs(const SubsetHint& s) {
    if (m_verbose) traceSubset("Naked Pairs:\n", s);
    m_difficulty += 1000;
    if (!validHouse(s.house.type, s.house.base)) return true;
    const int* dix = houseOffsets(s.house.type);
    const uint16_t f = subsetMask(s);
    for (int k = 0; k < 9; ++k) {
        uint16_t& c = m_cand[s.house.base + dix[k]];
        // The pair's own cells are recognised by holding exactly the two digits. With pair 2, 5 a
        // cell {2, 5} stays and {2, 5, 7} becomes {7}.
        if (c != f) c &= static_cast<uint16_t>(~f);
    }
    return true;
}

bool BBoard99::applyHiddenPairs(const SubsetHint& s) {
    if (m_verbose) traceSubset("Hidden Pairs:\n", s);
    m_difficulty += 1000;
    if (!validHouse(s.house.type, s.house.base)) return true;
    const int* dix = houseOffsets(s.house.type);
    const uint16_t h = subsetMask(s);
    for (int k = 0; k < 9; ++k) {
        uint16_t& c = m_cand[s.house.base + dix[k]];
        // The search found both digits in the same two cells only, so touching either digit
        // identifies a pair cell. With pair 3, 8 a cell {3, 6, 8} becomes {3, 8} and {6, 9} is
        // left alone.
        if (c & h) c &= h;
    }
    return true;
}

// Serves row-based and column-based wings without looking at `lineType`: the base lines hold the
// digit only at the corners, so the loop along them removes nothing and the other does the work.
bool BBoard99::applyXWing(const XWingHint& x) {
    if (m_verbose) std::cout << "X-Wing:\n";
    m_difficulty += 1000;
    if (!validLine(x.x1) || !validLine(x.x2) || !validLine(x.y1) || !validLine(x.y2)) return true;
    const uint16_t keep = static_cast<uint16_t>(~numberToBits(x.digit));
    for (int c = 0; c < 9; ++c) {
        if (c == x.x1 || c == x.x2) continue;
        m_cand[9 * x.y1 + c] &= keep;
        m_cand[9 * x.y2 + c] &= keep;
    }
    for (int r = 0; r < 9; ++r) {
        if (r == x.y1 || r == x.y2) continue;
        m_cand[9 * r + x.x1] &= keep;
        m_cand[9 * r + x.x2] &= keep;
    }
    return true;
}

bool BBoard99::applyNakedTriples(const SubsetHint& s) {
    const uint16_t f = subsetMask(s);
    if (m_verbose) {
        static const char* const typeLine[3] = {"TYPE_HORZ\n", "TYPE_VERT\n", "TYPE_BLOCK\n"};
        std::cout << "Naked Triples:\n"
                  << "m_hintEmpIX0 = " << ixToStr(s.house.base) << "\n"
                  << "bit = " << candStr(f) << "\n";
        if (s.house.type >= 0 && s.house.type <= 2) std::cout << typeLine[s.house.type];
    }
    m_difficulty += 10000;
    if (!validHouse(s.house.type, s.house.base)) return true;
    const int* dix = houseOffsets(s.house.type);
    for (int k = 0; k < 9; ++k) {
        uint16_t& c = m_cand[s.house.base + dix[k]];
        // Unlike in a pair, a triple's cell may hold only two of the digits, so equality would not
        // do. For triple 1, 2, 3 a cell {1, 2} is kept and {1, 4} becomes {4}.
        if (c & ~f) c &= static_cast<uint16_t>(~f);
    }
    return true;
}

bool BBoard99::applyHiddenTriples(const SubsetHint& s) {
    if (m_verbose) traceSubset("Hidden Triples:\n", s);
    m_difficulty += 10000;
    if (!validHouse(s.house.type, s.house.base)) return true;
    const int* dix = houseOffsets(s.house.type);
    const uint16_t h = subsetMask(s);
    for (int k = 0; k < 9; ++k) {
        uint16_t& c = m_cand[s.house.base + dix[k]];
        // A cell of the triple may hold fewer than three of its digits; it keeps those it has and
        // loses the others.
        if (c & h) c &= h;
    }
    return true;
}

// Replays the clues in `m_quest`, restarting from the lightest technique after each step, and
// returns the sum of the weights, or -1 if the grid is not filled. Thirty full houses, twenty
// hidden singles and one locked candidate give 30 + 40 + 100 = 170. The previous `m_cell` and
// candidates are overwritten and end as the last position reached.
int BBoard99::calcDifficulty(bool verbose) {
    m_verbose = verbose;
    m_difficulty = 0;
    std::memcpy(m_cell, m_quest, sizeof m_cell);
    setupCandidate(m_cell);
    // Each step places a number or removes candidates, so the loop is bounded by
    // 81 placements and 729 removals. Only contradictory clues can make a search
    // report a step that changes nothing; that position is then stuck for good.
    bool stuck = false;
    Hint found;  // one record for every step: a search writes its tech and its own part
    for (;;) {
        if (m_verbose) std::cout << textDB(m_cell) << "\n" << candText9() << "\n";
        if (!findTech(found)) break;
        // A single placed in an empty cell changes the grid for sure (most steps): no
        // copy to compare with.
        const SingleHint& s = found.single;
        // `found.single` means something only when the tech is a single, so this test has to guard
        // each use of `s`.
        const bool single =
            found.tech == TECH_FULL_HOUSE || found.tech == TECH_HIDDEN_SINGLE || found.tech == TECH_NAKED_SINGLE;
        if (single && s.cell >= 0 && s.cell < N_CELLS && s.digit >= 1 && s.digit <= 9 && m_cell[s.cell] == 0) {
            applyTech(found);
            continue;
        }
        uint16_t cellBefore[81], candBefore[81];
        std::memcpy(cellBefore, m_cell, sizeof cellBefore);
        std::memcpy(candBefore, m_cand, sizeof candBefore);
        if (!applyTech(found)) break;
        // Both arrays count: techniques other than singles change candidates alone. Without this
        // exit the same hint would be found again forever.
        if (std::memcmp(cellBefore, m_cell, sizeof cellBefore) == 0 &&
            std::memcmp(candBefore, m_cand, sizeof candBefore) == 0) {
            stuck = true;
            break;
        }
    }
    bool complete = !stuck;
    for (int i = 0; i < N_CELLS && complete; ++i)
        if (m_cell[i] == 0) complete = false;
    m_difficulty = complete ? m_difficulty : -1;
    return m_difficulty;
}
