// Continue: the puzzle screen opened over the running screen on a game left
// half-done (play/Progress.h), with `g` set as the screen that opens such a
// puzzle sets it (the level screen, the daily screen, the random screen, a
// paste). Back from it returns to the screen it was opened over.
#pragma once

#include <string>

namespace screens {

// The last game left half-done; false when there is none.
bool continueLastGame();
// The game kept under the record key `key`, when it still fits its puzzle.
bool continueGame(const std::string& key);

}  // namespace screens
