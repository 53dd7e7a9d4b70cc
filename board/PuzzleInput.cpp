/*
 * Finds a digit given twice in one house by walking all 27 houses as type, house and place, and
 * words the result for people.
 */
#include "board/PuzzleInput.h"

namespace board {

namespace {

// Cell k (0..8) of house h of the given type.
int cellOf(int type, int h, int k) {
    if (type == 0) return 9 * h + k;
    if (type == 1) return 9 * k + h;
    // Block 5, place 7: 27 + 6 + 18 + 1 = 52, which is row 5, column 7 counted from 0.
    return 27 * (h / 3) + 3 * (h % 3) + 9 * (k / 3) + k % 3;
}

} // namespace

std::optional<RepeatedClue> findRepeatedClue(const unsigned char q[81]) {
    for (int type = 0; type < 3; ++type)
        for (int h = 0; h < 9; ++h) {
            int seenAt[10];
            // Starts over for each house; -1 means unseen, since 0 is a real cell.
            for (int& s : seenAt) s = -1;
            for (int k = 0; k < 9; ++k) {
                const int cell = cellOf(type, h, k);
                const int d = q[cell];
                if (d < 1 || d > 9) continue;
                // Places run in ascending cell order, so the stored cell is below this one.
                if (seenAt[d] >= 0) return RepeatedClue{d, type, h, seenAt[d], cell};
                seenAt[d] = cell;
            }
        }
    return std::nullopt;
}

std::string describe(const RepeatedClue& r) {
    static const char* const kKinds[] = {"row", "column", "block"};
    auto at = [](int cell) { return std::to_string(cell / 9 + 1) + "," + std::to_string(cell % 9 + 1); };
    return std::string(kKinds[r.type]) + " " + std::to_string(r.house + 1) + " holds the clue " +
           std::to_string(r.digit) + " twice (cells " + at(r.first) + " and " + at(r.second) + ")";
}

} // namespace board
