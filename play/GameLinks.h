// What the puzzle screen asks of the rest of the game, in one place: puzzle
// sources, the daily challenge, the ads kit, the screens below it and the
// screens it opens. Keeps GameLayer readable and lets each link follow its
// owner's header.
#pragma once

#include <string>

#include "app/PuzzleChoice.h"

namespace play {

// Puzzle i of the chosen pack's list; empty when out of range.
std::string packQuestion(const PuzzleChoice& choice, int i);

// Ad slots (names in app/Global.h).
bool adReady(const char* slot);
void adShow(const char* slot);
void adPrepare(const char* slot);

// Screens below the puzzle screen (g.levelLayer, g.randomLayer), when they exist.
void refreshLevelScreenQuestions();   // after a pack solve: the list and the progress line
void refreshLevelScreenOnBack();      // the list
void refreshRandomScreen(bool rankChanged);

// Screens the puzzle screen opens (screenOpeners(), app/ScreenLinks.h).
void pushHelpScreen();       // move-in from the right, 0.5 s
void pushSettingsScreen();   // vertical flip, 1 s

}  // namespace play
