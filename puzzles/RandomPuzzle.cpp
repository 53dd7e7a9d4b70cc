/*
 * Makes a random puzzle in one blocking call and turns puzzle text into cell values.
 */
#include "puzzles/RandomPuzzle.h"

#include "app/Global.h"
#include "board/BBoard99.h"
#include "board/PuzzleText.h"
#include "puzzles/Levels.h"

std::string makeRandomQuestion(BBoard99& board, int difficulty, uint32_t seed) {
    const GenParams p = genParamsFor(difficulty);
    // The seed must be set before genQuest() draws, or it would not decide the puzzle.
    BBoard99::setSeed(static_cast<int>(seed));
    board.genQuest(p.limit, p.minScore, p.maxScore);
    return board.qText();
}

std::string makeRandomQuestion(BBoard99& board, int difficulty) {
    return makeRandomQuestion(board, difficulty, g_rd());
}

void questionBytes(const std::string& text, unsigned char out[81]) { readPuzzle(text, out); }
