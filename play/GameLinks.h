// What the puzzle screen asks of the rest of the game, in one place: puzzle
// sources, the ads kit, what it is given by the screens that open it (the
// screens it opens in turn, the hint flow) and the events it publishes to
// the screens below it. Keeps GameLayer readable and lets each link follow
// its owner's header.
#pragma once

#include <functional>
#include <string>

#include "app/PuzzleChoice.h"
#include "app/Signal.h"

namespace play {

class HintFlow;

// Puzzle i of the chosen pack's list; empty when out of range.
std::string packQuestion(const PuzzleChoice& choice, int i);

// Ad slots (names in app/Global.h).
bool adReady(const char* slot);
void adShow(const char* slot);
void adPrepare(const char* slot);

// What the screen that opens the puzzle screen gives it: the screens above
// play/ that it opens, and the hint flow (hints/). An empty opener and a
// null flow do nothing.
struct PuzzleScreenLinks {
    std::function<void()> openHelp;      // the help screens (the page g.helpIndex names)
    std::function<void()> openSettings;  // the settings screen
    HintFlow* hints = nullptr;
};

// ---- events the screens below the puzzle screen subscribe to (app/Signal.h) ----
// A puzzle was solved and its solve booked.
struct PuzzleSolved {
    GameMode mode;
    bool rankPromoted;  // the rank grade went up
};
app::Signal<const PuzzleSolved&>& puzzleSolved();
// The puzzle screen was left (saved, on its way out).
struct PuzzleLeft {
    GameMode mode;
    bool whileMaking;  // Back while the puzzle was still being made: nothing saved
};
app::Signal<const PuzzleLeft&>& puzzleLeft();

}  // namespace play
