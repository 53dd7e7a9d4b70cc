// The one crossing between the puzzle screen's board model (BoardState, cell
// words) and the board engine's (BBoard99, digit masks): the check, the hint
// search and anything else that asks the engine about the player's board load
// it through here.
#pragma once

#include <cstdint>
#include <string>

class BBoard99;

namespace play {

class BoardState;

// A cell word that is one number: exactly one of bits 0..8 and nothing else.
inline bool singleNumber(uint32_t w) { return w != 0 && w <= 0x100 && (w & (w - 1)) == 0; }

// Loads the givens of bs (cell0) into bd and solves them: the solution as 81
// characters ('.' everywhere when the givens have none). bd is left holding the
// givens, as setQuest leaves it.
std::string solveGivens(const BoardState& bs, BBoard99& bd);

// The player's numbers into bd's working grid (m_cell): a cell holding one
// number gets its mask, a cell with candidate marks or nothing gets 0.
void copyNumbers(const BoardState& bs, BBoard99& bd);

// The player's candidate marks into bd's candidates (m_cand): bits 0..8 of a
// cell with marks, 0 elsewhere.
void copyCandidates(const BoardState& bs, BBoard99& bd);

}  // namespace play
