// The check every puzzle from outside the game passes before the board
// engine sees it (a pasted puzzle, one given on the command line, the
// driver's `board`). The engine answers boards whose clues repeat a digit in
// a row, column or block as they stand - no solution, grade -1 - and keeps
// doing so; the game refuses such boards with a message instead.
#pragma once

#include <optional>
#include <string>

namespace board {

// Two clues with one digit in one house. Houses and cells count in the
// order of the puzzle text: row 1 is its first nine characters, column 1
// their first, block 1 the top-left 3 x 3.
struct RepeatedClue {
    int digit = 0;   // 1..9
    int type = 0;    // TYPE_HORZ 0 row, TYPE_VERT 1 column, TYPE_BLOCK 2 block
    int house = 0;   // 0..8
    int first = 0;   // cell indexes 0..80, first < second
    int second = 0;
};

// The first repeated clue of q (81 values: 0 blank, 1..9 a clue; anything
// else counts as a blank), rows first, then columns, then blocks; nullopt
// when every house holds each digit at most once.
std::optional<RepeatedClue> findRepeatedClue(const unsigned char q[81]);

// "row 3 holds the clue 5 twice (cells 3,2 and 3,7)", in English, for the
// tools; rows and columns 1-based.
std::string describe(const RepeatedClue& r);

} // namespace board
