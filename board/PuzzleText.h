// Puzzle strings as the bank, the daily maker and the tools write them:
// 81 characters, cell i = 9 x row + column, "1".."9" a given, any other
// character a blank.
#pragma once

#include <string_view>

// The given of one character: 1..9, 0 for a blank.
inline int puzzleDigit(char c) { return (c >= '1' && c <= '9') ? c - '0' : 0; }

// Reads the first 81 characters of `text` into q (0 for a blank); cells past
// the end of a shorter text are blank. True when `text` is exactly 81 characters.
bool readPuzzle(std::string_view text, unsigned char q[81]);

// Candidate masks as the tools take them: 81 comma-separated masks of exactly
// three hex digits (either case), each at most 1ff, in cell order ("000" for a
// filled cell). False, leaving `masks` unspecified, for anything else.
bool readCandidateMasks(std::string_view text, unsigned short masks[81]);
