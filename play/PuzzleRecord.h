// The saved record of the puzzle on the board: its own progress record
// (play/Progress.h) and the game in progress under "saveData", written
// after every recorded change and read back to continue a game left
// half-done.
//
// Continuing: the puzzle's own record, or else "saveData" when it is the
// chosen puzzle's (a store from before the records per puzzle): the same
// pack question with the same givens, today's daily question with the same
// givens, or a random or rank game of the same set (its puzzle is the
// record's, so it is not generated again). A damaged record, one of another
// puzzle and one whose board is already solved start the puzzle fresh.
#pragma once

#include <string>

#include "app/Keys.h"
#include "app/PuzzleChoice.h"
#include "play/SaveRecord.h"

namespace play {

class BoardState;

class PuzzleRecord {
public:
    // The saved game that continues the chosen puzzle; false when there is none.
    static bool findResumable(const PuzzleChoice& choice, SavedGame* out);

    // The record of the chosen puzzle becomes this game's; the one before is let go.
    void choose(const PuzzleChoice& choice);
    // This game writes the record from now on (it continued from it, or restarted it).
    void own() { owned_ = true; }
    // The record leads the order and names the puzzle on show.
    void note();
    // Writes the game as it stands; a board with nothing worth keeping (no
    // change since loading, every change undone, or solved) empties it.
    void write(const PuzzleChoice& choice, const BoardState& bs, bool hintUsed, int seconds, bool solved);
    // The puzzle is solved: its record goes.
    void drop();
    // The puzzle is let go: its record goes when it was emptied.
    void release();

private:
    std::string buf_ = std::string(16384, '\0');  // the record, built in place
    // Owned once this game has written it or continued from it, noted once
    // it leads the order and names the puzzle on show.
    keys::StringSetting progress_ = keys::progressAt("");
    bool owned_ = false;
    bool noted_ = false;
};

}  // namespace play
