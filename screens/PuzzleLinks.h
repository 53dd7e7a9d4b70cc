// What the screens give a puzzle screen they open (play::PuzzleScreenLinks):
// the help and settings screens it opens in turn, and the game's hint flow.
#pragma once

#include "play/GameLinks.h"

namespace screens {

// Help: moves in from the right in 0.5 s; settings: a vertical flip of 1 s.
play::PuzzleScreenLinks puzzleLinks();

}  // namespace screens
