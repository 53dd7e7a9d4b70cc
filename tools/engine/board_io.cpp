// Reading boards with candidates and printing the hint record: shared by the
// search and hint commands.
#include <iostream>
#include <string>

#include "board/BBoard99.h"
#include "board/PuzzleText.h"
#include "tools/engine/engine_cli.h"

namespace cli {

namespace {

std::string joinList(const std::vector<int32_t>& list) {
    std::string s;
    for (size_t k = 0; k < list.size(); ++k) {
        if (k) s += ',';
        s += std::to_string(list[k]);
    }
    return s;
}

}  // namespace

bool parseCands(const std::string& text, uint16_t cand[81]) { return readCandidateMasks(text, cand); }

void printRecord(const BBoard99& b) {
    std::cout << "m_tech=" << b.m_tech << '\n';
    auto f = [](const char* name, long v) { std::cout << name << '=' << v << '\n'; };
    switch (b.m_tech) {
    case TECH_FULL_HOUSE:
    case TECH_HIDDEN_SINGLE:
        f("m_hintIX", b.m_hintIX);
        f("m_hintNum", b.m_hintNum);
        f("m_hintEmpType", b.m_hintEmpType);
        f("m_hintEmpIX0", b.m_hintEmpIX0);
        break;
    case TECH_NAKED_SINGLE:
        f("m_hintIX", b.m_hintIX);
        f("m_hintNum", b.m_hintNum);
        break;
    case TECH_LOCKED_CANDIDATES:
        f("m_lockSrcType", b.m_lockSrcType);
        f("m_lockDstType", b.m_lockDstType);
        f("m_lockNum", b.m_lockNum);
        f("m_lockSrcIX", b.m_lockSrcIX);
        f("m_hintEmpType", b.m_hintEmpType);
        f("m_hintEmpIX0", b.m_hintEmpIX0);
        if (b.m_lockSrcType == TYPE_BLOCK) {
            f("m_lockOrgIX", b.m_lockOrgIX);
            if (b.m_lockDstType == TYPE_VERT)
                f("m_lockDstX", b.m_lockDstX);
            else
                f("m_lockDstY", b.m_lockDstY);
        } else {
            f("m_lockDstBIX0", b.m_lockDstBIX0);
        }
        break;
    case TECH_NAKED_PAIRS:
    case TECH_HIDDEN_PAIRS:
    case TECH_NAKED_TRIPLES:
    case TECH_HIDDEN_TRIPLES:
        f("m_hintType", b.m_hintType);
        f("m_hintEmpType", b.m_hintEmpType);
        f("m_hintIX0", b.m_hintIX0);
        f("m_hintEmpIX0", b.m_hintEmpIX0);
        f("m_hintBits", b.m_hintBits);
        std::cout << "m_hintNums=" << joinList(b.m_hintNums) << '\n';
        if (b.m_tech == TECH_HIDDEN_TRIPLES) f("m_hintNum", b.m_hintNum);
        break;
    case TECH_X_WING:
        f("m_hintType", b.m_hintType);
        f("m_hintEmpType", b.m_hintEmpType);
        f("m_hintEmpIX0", b.m_hintEmpIX0);
        f("m_hintEmpIX0b", b.m_hintEmpIX0b);
        f("m_xwX1", b.m_xwX1);
        f("m_xwX2", b.m_xwX2);
        f("m_xwY1", b.m_xwY1);
        f("m_xwY2", b.m_xwY2);
        f("m_hintNum", b.m_hintNum);
        std::cout << "m_xwCells=" << joinList(b.m_xwCells) << '\n';
        std::cout << "m_xwNums=" << joinList(b.m_xwNums) << '\n';
        break;
    default: break;
    }
}

const char* const kCandsError = "CANDS must be 81 comma-separated masks of three hex digits, each at most 1ff";

std::string puzzleError(const std::string& text) {
    return "PUZZLE must be 81 characters, got " + std::to_string(text.size());
}

std::string loadBoard(BBoard99& b, const std::string& puzzle, const std::string* cands) {
    unsigned char q[81];
    if (!parsePuzzle(puzzle, q)) return puzzleError(puzzle);
    uint16_t cand[81];
    if (cands && !parseCands(*cands, cand)) return kCandsError;
    b.setQuest(q);  // the digits are in m_cell too
    if (cands) {
        for (int i = 0; i < 81; ++i) b.m_cand[i] = cand[i];
    } else {
        b.calcCandidates();
    }
    return {};
}

}  // namespace cli
