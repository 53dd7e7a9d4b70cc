// The bookkeeping of a solve, apart from the screen that shows it: the set's
// statistics and the rank grade, the solved count, the pack or daily record,
// the daily solving time and the daily challenge, for the chosen puzzle;
// writes the store and flushes it at the end.
#pragma once

#include <cstdint>
#include <string>

#include "app/PuzzleChoice.h"

namespace play {

// What the player did in the solved puzzle.
struct SolveFacts {
    int elapsedSec = 0;
    bool usedHint = false;
    bool usedUndo = false;
    bool usedCandidates = false;
    int lastNumber = 0; // digit placed by the solving touch
};

struct SolveOutcome {
    bool counted = false;       // statistics were counted (every mode but daily)
    std::string statisticsText; // the statistics line, when counted
    bool bestUpdated = false;
    bool rankPromoted = false;
    int64_t challengeCoins = 0; // paid by the daily challenge, 0 when none
};

// Clears the saved game and books the solve; the choice's record (pack or
// daily) takes the solved question.
SolveOutcome recordSolve(PuzzleChoice& choice, const SolveFacts& facts);

}  // namespace play
