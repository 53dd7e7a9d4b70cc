// Filling `g` for a puzzle exactly as the calling screens do before they push
// the puzzle screen, for the driver and tests: the level screen for a pack
// question, and the random screen for random and rank games (the daily
// screen's own steps are DailyLayer::openTodaysSet and setUpQuestion).
#pragma once

#include "app/PuzzleChoice.h"
#include "play/GameLinks.h"

namespace play {

// Pack k as the pack list and level screens leave it for question q: the
// pack's identity, its prepared record, mode Pack, qix and the question key.
void preparePackQuestion(int packIndex, int q);
void prepareRandom(int difficulty);
void prepareRank();
// Pushes a new puzzle screen for `choice` with the horizontal flip of 1 s;
// false when it could not be built. `links`: what the screen opens (the
// calling screens give screens::puzzleLinks()); `changed` hears what playing
// changes in the choice (the screens that filled `g` give keepPuzzleChoice).
bool pushPuzzleScreen(PuzzleScreenLinks links, PuzzleChoice choice, PuzzleChoiceChanged changed = {});

}  // namespace play
