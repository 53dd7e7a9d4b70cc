#include "board/PuzzleText.h"

bool readPuzzle(std::string_view text, unsigned char q[81]) {
    for (size_t i = 0; i < 81; ++i) q[i] = static_cast<unsigned char>(i < text.size() ? puzzleDigit(text[i]) : 0);
    return text.size() == 81;
}
