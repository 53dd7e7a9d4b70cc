// The hint flow: which technique a hint press explains, and what turning the
// pages does on the board. The puzzle screen runs the command itself (guards,
// coins, messages, the panel) and asks this flow through play::HintFlow.
#pragma once

#include <string>

#include "play/HintScreen.h"

class BBoard99;

namespace hints {

class GameHintFlow : public play::HintFlow {
public:
    play::HintSearch search(play::HintScreen& s) override;
    void pageForward(play::HintScreen& s) override;
    void pageBack(play::HintScreen& s) override;
};

// The run's one flow, which the screens that open a puzzle screen give it
// (play::PuzzleScreenLinks::hints).
play::HintFlow& gameHintFlow();

// The player's candidates can stand in for the engine's: every cell holds a
// number, or candidates that include its solution digit (`solution`: 81 digits).
bool candidatesUsable(const play::BoardState& bs, const std::string& solution);
// The first non-clue number that differs from the solution, -1 when none.
int firstWrongNumber(const play::BoardState& bs, const std::string& solution);

}  // namespace hints
