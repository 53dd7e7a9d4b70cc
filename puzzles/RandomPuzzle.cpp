/*
 * Generates a puzzle for a difficulty and turns puzzle text into cell bytes.
 */
#include "puzzles/RandomPuzzle.h"

#include "app/Global.h"
#include "board/BBoard99.h"
#include "puzzles/Levels.h"

std::string makeRandomQuestion(BBoard99& board, int difficulty, uint32_t seed) {
    const GenParams p = genParamsFor(difficulty);
    // Seeding must come before genQuest for the seed to decide the puzzle. It is a static call, so
    // it is not tied to this board.
    BBoard99::setSeed(static_cast<int>(seed));
    board.genQuest(p.limit, p.minScore, p.maxScore);
    return board.qText();
}

std::string makeRandomQuestion(BBoard99& board, int difficulty) {
    return makeRandomQuestion(board, difficulty, g_rd());
}

void questionBytes(const std::string& text, unsigned char out[81]) {
    for (int i = 0; i < 81; ++i) {
        const char c = i < static_cast<int>(text.size()) ? text[i] : '.';
        out[i] = (c >= '1' && c <= '9') ? static_cast<unsigned char>(c - '0') : 0;
    }
}
