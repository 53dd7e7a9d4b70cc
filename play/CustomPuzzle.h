// Puzzles from outside the game: pasted from the clipboard (Ctrl+V on the top
// and random screens), given on the command line (--puzzle), and the loaded
// puzzle copied out (Ctrl+C on the puzzle screen).
//
// A puzzle's text from outside is 81 cells in the order books, sites and
// other programs write them: the first nine are the top row, read left to
// right. Inside the game (the bank, the generator, the daily questions, the
// saved record, the engine's tools) the first nine cells are the bottom row,
// so texts are turned over here, on their way in and out, and nowhere else.
// "1"-"9" is a clue, "." or "0" a blank; spaces, tabs and line breaks
// anywhere are ignored. It opens only when its clues repeat no digit in a
// row, column or block and it has exactly one solution. A custom game keeps
// its own statistics (suffix "RC") and counts for no pack, daily question,
// rank or daily challenge.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "app/PuzzleChoice.h"
#include "play/GameLinks.h"

namespace play {

enum class PuzzleCheck {
    Ok,
    BadText,        // not 81 cells of "1"-"9", "." or "0"
    RepeatedClue,   // two clues with one digit in a house
    NoSolution,
    ManySolutions,
};

// Checks `text`; on Ok, `puzzle` is its 81-character form ("." for blanks),
// still in the order it came in.
PuzzleCheck checkPuzzleText(const std::string& text, std::string* puzzle);
// What the player is told when a puzzle is refused (empty for Ok).
std::string puzzleCheckMessage(PuzzleCheck c, bool jpn);

// The same 81 cells with the rows in the other order: a text with its top
// row first becomes one with its bottom row first, and back.
std::string flipRows(const std::string& puzzle);

// The choice of a custom game on `puzzle` (an Ok puzzle's 81 characters, in
// the game's order).
PuzzleChoice customChoice(const std::string& puzzle);
// Checks the text (top row first) and, when it is a puzzle, opens the puzzle screen on it over
// the running screen with `links` (play/OpenPuzzle.h). Otherwise returns the message to show,
// changing nothing.
std::string openCustomPuzzle(const std::string& text, bool jpn, const PuzzleScreenLinks& links);

// The clues as 81 characters, "." for a blank, in the game's order (bottom
// row first): what customChoice takes back.
std::string givensText(const std::array<uint8_t, 81>& cell0);
// The clues as 81 characters, "." for a blank, top row first: for outside.
std::string cluesText(const std::array<uint8_t, 81>& cell0);

}  // namespace play
