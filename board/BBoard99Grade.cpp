// BBoard99: applying techniques and grading a puzzle by the techniques it needs.
#include "board/BBoard99.h"

#include <cstring>
#include <iostream>

namespace {

const int* houseOffsets(int type) {
    switch (type) {
    case TYPE_HORZ: return g_horzDIX;
    case TYPE_VERT: return g_vertDIX;
    case TYPE_BLOCK: return g_blockDIX;
    default: return nullptr;
    }
}

bool validHouse(int type, int ix0) {
    switch (type) {
    case TYPE_HORZ: return ix0 >= 0 && ix0 <= 72 && ix0 % 9 == 0;
    case TYPE_VERT: return ix0 >= 0 && ix0 <= 8;
    case TYPE_BLOCK: return ix0 >= 0 && ix0 <= 60 && ix0 % 3 == 0 && (ix0 / 9) % 3 == 0;
    default: return false;
    }
}

inline bool validLine(int i) { return i >= 0 && i <= 8; }

// Mask of the last n digits of the list (the pair or triple of the hint record).
uint16_t lastDigits(const std::vector<int32_t>& nums, size_t n) {
    uint16_t f = 0;
    const size_t from = nums.size() > n ? nums.size() - n : 0;
    for (size_t k = from; k < nums.size(); ++k) f |= numberToBits(nums[k]);
    return f;
}

}  // namespace

bool BBoard99::searchTech() {
    if (searchFullHouse()) return true;
    if (searchHiddenSingle()) return true;
    if (searchNakedSingle()) return true;
    m_tech = TECH_LOCKED_CANDIDATES;
    if (lockedCandidatesBlock() || lockedCandidatesHorz() || lockedCandidatesVert()) return true;
    m_tech = TECH_NONE;
    if (nakedPairs() || hiddenPairs() || xWing() || nakedTriples() || hiddenTriples()) return true;
    m_tech = TECH_NONE;
    return false;
}

bool BBoard99::applyTech() {
    static const char* const singleName[4] = {"", "Full House:\n", "Hidden Single:\n", "Naked Single:\n"};
    switch (m_tech) {
    case TECH_FULL_HOUSE:
    case TECH_HIDDEN_SINGLE:
    case TECH_NAKED_SINGLE:
        if (m_verbose)
            std::cout << singleName[m_tech] << "ix = " << ixToStr(m_hintIX) << ", n = " << m_hintNum << "\n";
        m_difficulty += m_tech;  // weights 1, 2, 3
        if (m_hintIX >= 0 && m_hintIX < N_CELLS && m_hintNum >= 0 && m_hintNum <= 9) setCell(m_hintIX, m_hintNum);
        return true;
    case TECH_LOCKED_CANDIDATES: return applyLockedCandidates();
    case TECH_NAKED_PAIRS: return applyNakedPairs();
    case TECH_HIDDEN_PAIRS: return applyHiddenPairs();
    case TECH_X_WING: return applyXWing();
    case TECH_NAKED_TRIPLES: return applyNakedTriples();
    case TECH_HIDDEN_TRIPLES: return applyHiddenTriples();
    default: return false;
    }
}

bool BBoard99::applyLockedCandidates() {
    if (m_verbose) {
        std::cout << "locked num = " << m_lockNum << "\n";
        if (m_lockSrcType == TYPE_HORZ || m_lockSrcType == TYPE_VERT) {
            std::cout << "lock src: " << typeToStr(m_lockSrcType) << "\n"
                      << "lock src ix: " << ixToStr(m_lockSrcIX) << "\n"
                      << "m_lockDstBIX0 = " << ixToStr(m_lockDstBIX0) << "\n";
        } else if (m_lockSrcType == TYPE_BLOCK) {
            std::cout << "lock src: BLOCK\n"
                      << "lock src block ix: " << ixToStr(m_lockSrcIX) << "\n";
            if (m_lockDstType != TYPE_HORZ)
                std::cout << "lock dst: VERT, x = " << m_lockDstX << "\n";
            else
                std::cout << "lock dst: HORZ, y = " << m_lockDstY << "\n";
        }
    }
    m_difficulty += 100;
    const uint16_t keep = static_cast<uint16_t>(~numberToBits(m_lockNum));
    if (m_lockSrcIX < 0 || m_lockSrcIX >= N_CELLS) return true;
    switch (m_lockSrcType) {
    case TYPE_HORZ:
    case TYPE_VERT:
        if (!validHouse(TYPE_BLOCK, m_lockDstBIX0)) break;
        for (int k = 0; k < 9; ++k) {
            const int ix = m_lockDstBIX0 + g_blockOffset[k];
            const bool onSource = m_lockSrcType == TYPE_HORZ ? ix / 9 == m_lockSrcIX / 9 : ix % 9 == m_lockSrcIX % 9;
            if (!onSource) m_cand[ix] &= keep;
        }
        break;
    case TYPE_BLOCK:
        if (m_lockDstType != TYPE_HORZ) {  // column outside the block
            if (!validLine(m_lockDstX)) break;
            for (int y = 0; y < 9; ++y) {
                const int ix = 9 * y + m_lockDstX;
                if (ix < m_lockSrcIX || ix >= m_lockSrcIX + 27) m_cand[ix] &= keep;
            }
        } else {  // row outside the block
            if (!validLine(m_lockDstY)) break;
            for (int x = 0; x < 9; ++x) {
                const int ix = 9 * m_lockDstY + x;
                if (ix < m_lockSrcIX || ix >= m_lockSrcIX + 3) m_cand[ix] &= keep;
            }
        }
        break;
    default: break;
    }
    return true;
}

namespace {
void traceSubset(const char* title, const BBoard99& b) {
    std::cout << title << "hintType = " << typeToStr(b.m_hintType) << ", hintIX0 = " << b.m_hintIX0 << ", "
              << "hintEmpIX0 = " << ixToStr(b.m_hintEmpIX0) << "\n";
}
}  // namespace

bool BBoard99::applyNakedPairs() {
    if (m_verbose) traceSubset("Naked Pairs:\n", *this);
    m_difficulty += 1000;
    if (!validHouse(m_hintType, m_hintIX0)) return true;
    const int* dix = houseOffsets(m_hintType);
    const uint16_t f = lastDigits(m_hintNums, 2);
    for (int k = 0; k < 9; ++k) {
        uint16_t& c = m_cand[m_hintIX0 + dix[k]];
        if (c != f) c &= static_cast<uint16_t>(~f);
    }
    return true;
}

bool BBoard99::applyHiddenPairs() {
    if (m_verbose) traceSubset("Hidden Pairs:\n", *this);
    m_difficulty += 1000;
    if (!validHouse(m_hintType, m_hintIX0)) return true;
    const int* dix = houseOffsets(m_hintType);
    const uint16_t h = lastDigits(m_hintNums, 2);
    for (int k = 0; k < 9; ++k) {
        uint16_t& c = m_cand[m_hintIX0 + dix[k]];
        if (c & h) c &= h;
    }
    return true;
}

bool BBoard99::applyXWing() {
    if (m_verbose) std::cout << "X-Wing:\n";
    m_difficulty += 1000;
    if (!validLine(m_xwX1) || !validLine(m_xwX2) || !validLine(m_xwY1) || !validLine(m_xwY2)) return true;
    const uint16_t keep = static_cast<uint16_t>(~numberToBits(m_hintNum));
    for (int x = 0; x < 9; ++x) {
        if (x == m_xwX1 || x == m_xwX2) continue;
        m_cand[9 * m_xwY1 + x] &= keep;
        m_cand[9 * m_xwY2 + x] &= keep;
    }
    for (int y = 0; y < 9; ++y) {
        if (y == m_xwY1 || y == m_xwY2) continue;
        m_cand[9 * y + m_xwX1] &= keep;
        m_cand[9 * y + m_xwX2] &= keep;
    }
    return true;
}

bool BBoard99::applyNakedTriples() {
    const uint16_t f = lastDigits(m_hintNums, 3);
    if (m_verbose) {
        static const char* const typeLine[3] = {"TYPE_HORZ\n", "TYPE_VERT\n", "TYPE_BLOCK\n"};
        std::cout << "Naked Triples:\n"
                  << "m_hintEmpIX0 = " << ixToStr(m_hintEmpIX0) << "\n"
                  << "bit = " << candStr(f) << "\n";
        if (m_hintType >= 0 && m_hintType <= 2) std::cout << typeLine[m_hintType];
    }
    m_difficulty += 10000;
    if (!validHouse(m_hintType, m_hintIX0)) return true;
    const int* dix = houseOffsets(m_hintType);
    for (int k = 0; k < 9; ++k) {
        uint16_t& c = m_cand[m_hintIX0 + dix[k]];
        if (c & ~f) c &= static_cast<uint16_t>(~f);
    }
    return true;
}

bool BBoard99::applyHiddenTriples() {
    if (m_verbose) traceSubset("Hidden Triples:\n", *this);
    m_difficulty += 10000;
    if (!validHouse(m_hintType, m_hintIX0)) return true;
    const int* dix = houseOffsets(m_hintType);
    const uint16_t h = lastDigits(m_hintNums, 3);
    for (int k = 0; k < 9; ++k) {
        uint16_t& c = m_cand[m_hintIX0 + dix[k]];
        if (c & h) c &= h;
    }
    return true;
}

int BBoard99::calcDifficulty(bool verbose) {
    m_verbose = verbose;
    m_difficulty = 0;
    std::memcpy(m_cell, m_quest, sizeof m_cell);
    setupCandidate(m_cell);
    // Each step places a number or removes candidates, so the loop is bounded by
    // 81 placements and 729 removals. Only contradictory clues can make a search
    // report a step that changes nothing; that position is then stuck for good.
    bool stuck = false;
    for (;;) {
        if (m_verbose) std::cout << textDB(m_cell) << "\n" << candText9() << "\n";
        if (!searchTech()) break;
        // A single placed in an empty cell changes the grid for sure (most steps): no
        // copy to compare with.
        const bool single = m_tech == TECH_FULL_HOUSE || m_tech == TECH_HIDDEN_SINGLE || m_tech == TECH_NAKED_SINGLE;
        if (single && m_hintIX >= 0 && m_hintIX < N_CELLS && m_hintNum >= 1 && m_hintNum <= 9 &&
            m_cell[m_hintIX] == 0) {
            applyTech();
            continue;
        }
        uint16_t cellBefore[81], candBefore[81];
        std::memcpy(cellBefore, m_cell, sizeof cellBefore);
        std::memcpy(candBefore, m_cand, sizeof candBefore);
        if (!applyTech()) break;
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
