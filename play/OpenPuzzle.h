// The choices the screens open a puzzle on, one builder a mode, for them and
// for the driver and tests: a pack question as the level screen opens it,
// a random or rank game as the random screen does (a daily question is the
// daily screen's: DailyLayer::questionChoice; a pasted puzzle
// play/CustomPuzzle.h), and the push of the puzzle screen itself.
#pragma once

#include "app/PuzzleChoice.h"
#include "play/GameLinks.h"

namespace play {

// Question q of pack k as the level screen opens it: the pack's choice with
// its prepared record and q, and q stored as the pack's last started question.
PuzzleChoice packQuestionChoice(int packIndex, int q);
// A generated puzzle at difficulty 1..5 (outside: 1), and a rank game.
PuzzleChoice randomChoice(int difficulty);
PuzzleChoice rankChoice();
// Pushes a new puzzle screen for `choice` with the horizontal flip of 1 s;
// false when it could not be built. `links`: what the screen opens (the
// calling screens give screens::puzzleLinks()); `changed` hears what playing
// changes in the choice. The choice, and each change, becomes the previous
// set (app/PuzzleChoice.h).
bool pushPuzzleScreen(PuzzleScreenLinks links, PuzzleChoice choice, PuzzleChoiceChanged changed = {});

}  // namespace play
