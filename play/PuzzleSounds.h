// The sounds of the puzzle screen's board and buttons.
#pragma once

#include <string>

namespace play {

class BoardState;
struct MoveResult;

// The button's click.
const std::string& buttonSound();
// What a move on the board plays: the chord when it completed a digit, the
// next note of the run for a number-first placement (runs longer than the
// nine notes keep the top chord), the click otherwise.
const std::string& moveSound(const MoveResult& r, const BoardState& bs);

}  // namespace play
