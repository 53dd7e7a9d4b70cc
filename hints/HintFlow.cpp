/*
 * Picks the hint for the current board and changes the board as its pages turn. The search checks
 * the player's numbers against the solution, tries singles first and candidate techniques second,
 * and hands a match to present. The page methods then work from the shared HintState, where
 * pageIndex already names the page being turned to. Stepping back from the last page relies on
 * undo steps, so their count has to agree with the changes made going forward.
 */
#include "hints/HintFlow.h"

#include "board/BBoard99.h"
#include "board/HintOrder.h"
#include "engine/Node.h"
#include "hints/Presenters.h"
#include "play/BoardState.h"
#include "play/EngineBoard.h"

namespace hints {

namespace {

// Takes the pointer by reference so that the field itself becomes null: removal can free the node,
// and later tests of the field must not see a stale address.
void removeLayer(engine::Node*& layer) {
    if (layer) layer->removeFromParent();
    layer = nullptr;
}

}  // namespace

int firstWrongNumber(const play::BoardState& bs, const std::string& solution) {
    for (int i = 0; i < 81; ++i) {
        if (bs.isGiven(i) || !play::singleNumber(bs.cell[i])) continue;
        // A cell past the end of the solution counts as wrong, so an empty solution reports the
        // first number the player entered. If index 40 should be 7 and holds 3, the result is 40.
        if (i >= (int)solution.size() || solution[i] - '0' != play::wordDigit(bs.cell[i])) return i;
    }
    return -1;
}

bool candidatesUsable(const play::BoardState& bs, const std::string& solution) {
    for (int i = 0; i < 81; ++i) {
        const uint32_t w = bs.cell[i];
        if (play::holdsDigit(w)) continue;
        if (!play::isCandWord(w) || i >= (int)solution.size()) return false;
        // Extra candidates do no harm, a missing solution digit does: for a 7, the candidates 2 5
        // 7 pass and 2 5 fail.
        if (!(w & play::digitBit(solution[i] - '0'))) return false;
    }
    return true;
}

play::HintSearch GameHintFlow::search(play::HintScreen& s) {
    play::BoardState& bs = s.board();
    BBoard99& bd = s.boardEngine();
    play::HintState& h = s.hint();

    const std::string solution = play::solveGivens(bs, bd);
    // Returns before h is touched, so the pages and layers of an earlier hint stay as they were.
    if (firstWrongNumber(bs, solution) >= 0) return play::HintSearch::WrongNumber;

    play::copyNumbers(bs, bd);
    const bool usable = candidatesUsable(bs, solution);
    // Singles are searched in either case; when the player's candidates fail the test, the
    // engine's own take their place for that search.
    if (usable)
        play::copyCandidates(bs, bd);
    else
        bd.calcCandidates();

    h.pages.clear();
    h.clearRemovals();
    removeLayer(h.emphasis);
    removeLayer(h.exclusion);
    // Marker::addArrow draws nothing while this is null, so it has to be set again before arrows
    // are added.
    h.lines = nullptr;
    // Needed before the searches, because bands are drawn into it; both exits below without a hint
    // remove it again.
    h.emphasis = s.addEmphasisLayer();

    if (const Hint single = searchHintSingle(bd)) {
        present(single, s);
        return play::HintSearch::Found;
    }
    // The candidate techniques work on the player's own candidates only.
    if (!usable) {
        removeLayer(h.emphasis);
        return play::HintSearch::NeedCandidates;
    }
    play::copyCandidates(bs, bd);
    if (const Hint found = searchHintCandidateTechnique(bd)) {
        present(found, s);
        return play::HintSearch::Found;
    }
    removeLayer(h.emphasis);
    h.found = Hint{};
    return play::HintSearch::NothingApplies;
}

void GameHintFlow::pageForward(play::HintScreen& s) {
    play::HintState& h = s.hint();
    play::BoardState& bs = s.board();
    const Hint& found = h.found;
    const SingleHint& single = found.single;
    const int n = h.pageCount(), k = h.pageIndex;
    // In a two-page hint, page 1 is also the last and must carry out the deduction, hence n >= 3.
    // With three pages, index 1 is also n - 2 and this branch wins; with four, the exclusion layer
    // appears at index 2.
    if (k == 1 && n >= 3) {
        // The second page points at the digits or the cell.
        switch (found.tech) {
            case TECH_NAKED_PAIRS:
            case TECH_HIDDEN_PAIRS:
            case TECH_NAKED_TRIPLES:
            case TECH_HIDDEN_TRIPLES:
                h.candHighlight.assign(found.subset.digits, found.subset.digits + found.subset.count);
                break;
            case TECH_NAKED_SINGLE: bs.curCell = single.cell; break;
            case TECH_LOCKED_CANDIDATES:
                if (bs.curNumber != found.locked.digit) s.pressNumberButton(found.locked.digit);
                break;
            case TECH_X_WING:
                if (bs.curNumber != found.xWing.digit) s.pressNumberButton(found.xWing.digit);
                break;
            default:
                if (bs.curNumber != single.digit) s.pressNumberButton(single.digit);
                break;
        }
    } else if (k == n - 2) {
        if (h.exclusion) h.exclusion->setVisible(true);
    } else if (k == n - 1) {
        // The last page carries the deduction out.
        if (found.tech <= TECH_NAKED_SINGLE) {
            bs.curNumber = single.digit;
            bs.highlight.showsChange = false;
            bs.highlight.digit = single.digit;
            s.enterHintNumber(single.cell, single.digit);
            bs.refreshHighlight();
            // Set after refreshHighlight so that the refresh cannot clear it.
            bs.highlight.cells[single.cell] = true;
        } else {
            // The two lists run in parallel, filled together by Marker::removal. Each call has to
            // be one undo step, as pageBack undoes one per entry.
            for (size_t j = 0; j < h.removeCells.size(); ++j) s.removeHintCandidate(h.removeCells[j], h.removeDigits[j]);
        }
    }
}

void GameHintFlow::pageBack(play::HintScreen& s) {
    play::HintState& h = s.hint();
    play::BoardState& bs = s.board();
    const int tech = h.found.tech;
    const SingleHint& single = h.found.single;
    const int n = h.pageCount(), k = h.pageIndex;
    if (k != 0) {
        // Mirrors the n - 2 case of pageForward: with four pages, going from index 2 to 1 hides
        // the exclusion layer.
        if (k == n - 3) {
            if (h.exclusion) h.exclusion->setVisible(false);
        } else if (k == n - 2) {
            // Leaving the last page takes its change back, step by step.
            const size_t steps = tech <= TECH_NAKED_SINGLE ? 1 : h.removeCells.size();
            for (size_t j = 0; j < steps; ++j) s.undoHintStep();
            if (tech == TECH_HIDDEN_SINGLE) {
                bs.highlight.showsChange = false;
                bs.highlight.digit = single.digit;
                bs.refreshHighlight();
            } else if (tech == TECH_NAKED_SINGLE) {
                // Page 2 speaks of the yellow house around the cell: select it again
                // (the undo cleared the selection).
                bs.highlight.showsChange = false;
                bs.highlight.cells.fill(false);
                bs.curCell = single.cell;
            }
        }
        return;
    }
    // Back on the first page: nothing selected, nothing highlighted.
    bs.curNumber = 0;
    bs.btnSel.fill(false);
    bs.highlight = play::Highlight{};
    h.candHighlight.clear();
    // Only for this technique does pageForward set curCell directly, so only here is it cleared.
    if (tech == TECH_NAKED_SINGLE) bs.curCell = -1;
}

play::HintFlow& gameHintFlow() {
    // Created on the first call and kept until the program ends; the class has no fields, so
    // screens can share it.
    static GameHintFlow flow;
    return flow;
}

}  // namespace hints
