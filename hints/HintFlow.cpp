#include "hints/HintFlow.h"

#include "board/BBoard99.h"
#include "board/HintOrder.h"
#include "engine/Node.h"
#include "hints/Presenters.h"
#include "play/BoardState.h"

namespace hints {

namespace {

// A word that is one number bit: 1, 2, 4, ..., 256.
bool singleNumber(uint32_t w) { return w != 0 && w <= 0x100 && (w & (w - 1)) == 0; }

void removeLayer(engine::Node*& layer) {
    if (layer) layer->removeFromParent();
    layer = nullptr;
}

// The player's candidates into the engine: bits 0..8 of candidate cells, 0 elsewhere.
void copyCandidatesToBB(const play::BoardState& bs, BBoard99& bd) {
    for (int i = 0; i < 81; ++i)
        bd.m_cand[i] = play::isCandWord(bs.cell[i]) ? (uint16_t)(bs.cell[i] & play::kDigitBits) : 0;
}

}  // namespace

int firstWrongNumber(const play::BoardState& bs, const std::string& solution) {
    for (int i = 0; i < 81; ++i) {
        if (bs.isGiven(i) || !singleNumber(bs.cell[i])) continue;
        if (i >= (int)solution.size() || solution[i] - '0' != play::wordDigit(bs.cell[i])) return i;
    }
    return -1;
}

bool candidatesUsable(const play::BoardState& bs, const std::string& solution) {
    for (int i = 0; i < 81; ++i) {
        const uint32_t w = bs.cell[i];
        if (play::holdsDigit(w)) continue;
        if (!play::isCandWord(w) || i >= (int)solution.size()) return false;
        if (!(w & play::digitBit(solution[i] - '0'))) return false;
    }
    return true;
}

play::HintSearch GameHintFlow::search(play::HintScreen& s) {
    play::BoardState& bs = s.board();
    BBoard99& bd = s.boardEngine();
    play::HintState& h = s.hint();

    bd.setQuest(bs.cell0.data());
    bd.checkCandPruDtm();
    const std::string solution = bd.ansText();
    if (firstWrongNumber(bs, solution) >= 0) return play::HintSearch::WrongNumber;

    for (int i = 0; i < 81; ++i) bd.setCellBit(i, singleNumber(bs.cell[i]) ? (uint16_t)bs.cell[i] : 0);
    const bool usable = candidatesUsable(bs, solution);
    if (usable)
        copyCandidatesToBB(bs, bd);
    else
        bd.calcCandidates();

    h.pages.clear();
    h.clearRemovals();
    removeLayer(h.emphasis);
    removeLayer(h.exclusion);
    h.lines = nullptr;
    h.emphasis = s.addEmphasisLayer();

    if (searchHintSingle(bd)) {
        present(bd.m_tech, s);
        return play::HintSearch::Found;
    }
    // The candidate techniques work on the player's own candidates only.
    if (!usable) {
        removeLayer(h.emphasis);
        return play::HintSearch::NeedCandidates;
    }
    copyCandidatesToBB(bs, bd);
    if (searchHintCandidateTechnique(bd)) {
        present(bd.m_tech, s);
        return play::HintSearch::Found;
    }
    removeLayer(h.emphasis);
    h.type = 0;
    return play::HintSearch::NothingApplies;
}

void GameHintFlow::pageForward(play::HintScreen& s) {
    play::HintState& h = s.hint();
    play::BoardState& bs = s.board();
    const BBoard99& bd = s.boardEngine();
    const int n = h.pageCount(), k = h.pageIndex;
    if (k == 1 && n >= 3) {
        // The second page points at the digits or the cell.
        switch (h.type) {
            case TECH_NAKED_PAIRS:
            case TECH_HIDDEN_PAIRS:
            case TECH_NAKED_TRIPLES:
            case TECH_HIDDEN_TRIPLES: h.candHighlight.assign(bd.m_hintNums.begin(), bd.m_hintNums.end()); break;
            case TECH_NAKED_SINGLE: bs.curCell = bd.m_hintIX; break;
            case TECH_LOCKED_CANDIDATES:
                if (bs.curNumber != bd.m_lockNum) s.pressNumberButton(bd.m_lockNum);
                break;
            default:
                if (bs.curNumber != bd.m_hintNum) s.pressNumberButton(bd.m_hintNum);
                break;
        }
    } else if (k == n - 2) {
        if (h.exclusion) h.exclusion->setVisible(true);
    } else if (k == n - 1) {
        // The last page carries the deduction out.
        if (h.type <= TECH_NAKED_SINGLE) {
            bs.curNumber = bd.m_hintNum;
            bs.changedHL = false;
            bs.hlDigit = bd.m_hintNum;
            s.enterHintNumber(bd.m_hintIX, bd.m_hintNum);
            bs.refreshNumHL();
            bs.numHL[bd.m_hintIX] = true;
        } else {
            for (size_t j = 0; j < h.removeCells.size(); ++j) s.removeHintCandidate(h.removeCells[j], h.removeDigits[j]);
        }
    }
}

void GameHintFlow::pageBack(play::HintScreen& s) {
    play::HintState& h = s.hint();
    play::BoardState& bs = s.board();
    const BBoard99& bd = s.boardEngine();
    const int n = h.pageCount(), k = h.pageIndex;
    if (k != 0) {
        if (k == n - 3) {
            if (h.exclusion) h.exclusion->setVisible(false);
        } else if (k == n - 2) {
            // Leaving the last page takes its change back, step by step.
            const size_t steps = h.type <= TECH_NAKED_SINGLE ? 1 : h.removeCells.size();
            for (size_t j = 0; j < steps; ++j) s.undoHintStep();
            if (h.type == TECH_HIDDEN_SINGLE) {
                bs.changedHL = false;
                bs.hlDigit = bd.m_hintNum;
                bs.refreshNumHL();
            } else if (h.type == TECH_NAKED_SINGLE) {
                // Page 2 speaks of the yellow house around the cell: select it again
                // (the undo cleared the selection).
                bs.changedHL = false;
                bs.numHL.fill(false);
                bs.curCell = bd.m_hintIX;
            }
        }
        return;
    }
    // Back on the first page: nothing selected, nothing highlighted.
    bs.curNumber = 0;
    bs.btnSel.fill(false);
    bs.hlDigit = 0;
    bs.changedHL = false;
    bs.numHL.fill(false);
    h.candHighlight.clear();
    if (h.type == TECH_NAKED_SINGLE) bs.curCell = -1;
}

void installHintFlow() {
    static GameHintFlow flow;
    play::setHintFlow(&flow);
}

}  // namespace hints
