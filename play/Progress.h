// Progress kept per puzzle. Besides "saveData", the one game in progress,
// every pack question and daily question left half-done keeps its own
// record, and so do the last random game, the last rank game and the last
// pasted puzzle (keys::progress, app/Keys.h). The records have saveData's
// form (play/SaveRecord.h) and are written at the same moments by the
// puzzle screen; reopening the puzzle continues it.
//
// When a record goes:
//   - its puzzle is solved;
//   - its puzzle is restarted, or every move of it is undone, and the
//     screen then lets it go (Back, Next, another puzzle loaded);
//   - a new day's daily set is made: yesterday's question records;
//   - it no longer fits its puzzle (a damaged record, another bank).
//
// "progressOrder" lists the kept records, the game played last first; the
// top screen's Continue opens the first that still fits.
#pragma once

#include <string>

#include "app/Global.h"
#include "app/PuzzleChoice.h"
#include "play/SaveRecord.h"

namespace play {

// The record's key of a puzzle: "progressHardPack7-12" for question 12 of
// the pack whose record key is "recHardPack7", "progressDaily-3",
// "progressRandom", "progressRank", "progressCustom".
std::string progressKeyFor(GameMode mode, const std::string& recKey, int qix);
// The key of the chosen puzzle.
std::string progressKeyOf(const PuzzleChoice& choice);

// The record under `key` belongs to the game played last: it moves to the
// front of the order.
void noteProgress(const std::string& key);
// The record under `key` goes, with its place in the order.
void dropProgress(const std::string& key);
// Every daily question's record (yesterday's set is gone).
void dropDailyProgress();

// True when the board of the saved game is full and solved.
bool savedBoardSolved(const SavedGame& s);
// True when the saved game's givens are those of `puzzle` (81 characters).
bool sameGivens(const SavedGame& s, const std::string& puzzle);

// A kept game that still fits its puzzle.
struct KeptGame {
    std::string key;
    SavedGame game;
    int packIndex = -1;  // pack games: the pack's place in g_packItems
};
// The record under `key` when it still fits: a pack question of the bank
// with the record's givens, one of today's daily questions with its givens,
// a random, rank or pasted game; not solved. A record that does not fit is
// dropped. One whose pack's list is not in yet (packLoaded) is neither: false,
// nothing dropped, and the pack to wait for in *waitPack (-1 otherwise).
bool keptGame(const std::string& key, KeptGame* out, int* waitPack = nullptr);
// The last game left half-done: the first record of the order that fits
// (those before it that do not are dropped). A game in progress in
// "saveData" with no record of its own (a store written before records
// were kept per puzzle) becomes the first. A record whose pack's list is not
// in yet ends the search: false, with that pack in *waitPack (-1 otherwise).
bool lastKeptGame(KeptGame* out, int* waitPack = nullptr);

}  // namespace play
