// Continue: the puzzle screen opened over the running screen on a game left
// half-done (play/Progress.h), on the choice the screen that opens such a
// puzzle makes (the level screen, the daily screen, the random screen, a
// paste). Back from it returns to the screen it was opened over.
#pragma once

#include <string>

namespace screens {

// The last game left half-done; false when there is none. A game whose
// pack's list is still on its way (the browser build) opens once it is in,
// if the screen it was asked from is still shown: true.
bool continueLastGame();
// The game kept under the record key `key`, when it still fits its puzzle;
// a pack's list still on its way is waited for as above.
bool continueGame(const std::string& key);

}  // namespace screens
