/*
 * Feeds the engine's board from the player's, either solving the givens or copying cell words as
 * masks, with 0 written for cells of the other kind so no earlier mask stays.
 */
#include "play/EngineBoard.h"

#include "board/BBoard99.h"
#include "play/BoardState.h"

namespace play {

std::string solveGivens(const BoardState& bs, BBoard99& bd) {
    bd.setQuest(bs.cell0.data());
    bd.checkCandPruDtm();
    return bd.ansText();
}

void copyNumbers(const BoardState& bs, BBoard99& bd) {
    for (int i = 0; i < 81; ++i) bd.setCellBit(i, singleNumber(bs.cell[i]) ? (uint16_t)bs.cell[i] : 0);
}

void copyCandidates(const BoardState& bs, BBoard99& bd) {
    for (int i = 0; i < 81; ++i) bd.m_cand[i] = isCandWord(bs.cell[i]) ? (uint16_t)(bs.cell[i] & kDigitBits) : 0;
}

}  // namespace play
