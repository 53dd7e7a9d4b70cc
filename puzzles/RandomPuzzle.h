// Random puzzles by difficulty: what the puzzle session makes for the
// random and rank modes.
#pragma once

#include <cstdint>
#include <string>

class BBoard99;

// Seeds the engine generator with `seed`, generates on `board` with the
// parameters of `difficulty` (genParamsFor, puzzles/Levels.h) and returns the
// puzzle as qText(). Blocks until a puzzle in the band is found.
std::string makeRandomQuestion(BBoard99& board, int difficulty, uint32_t seed);
// The same with a fresh seed from the game's random device g_rd.
std::string makeRandomQuestion(BBoard99& board, int difficulty);

// A puzzle string as the 81 bytes the puzzle screen loads: "1".."9" -> 1..9,
// any other character (and anything past the end of a short string) -> 0.
void questionBytes(const std::string& text, unsigned char out[81]);
