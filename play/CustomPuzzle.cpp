/*
 * Turns pasted text into a custom game, and the board's clues back into text. On the way in the
 * text is normalised and solved, its rows are turned over, and the result is wrapped in a choice
 * that the puzzle screen is pushed with. A refusal at the check ends the path with a message
 * before anything is opened.
 */
#include "play/CustomPuzzle.h"

#include "app/Global.h"
#include "app/PuzzleChoice.h"
#include "app/Texts.h"
#include "board/BBoard99.h"
#include "board/PuzzleInput.h"
#include "play/OpenPuzzle.h"

namespace play {

PuzzleCheck checkPuzzleText(const std::string& text, std::string* puzzle) {
    std::string p;
    for (char c : text) {
        if (c == ' ' || c == '\t' || c == '\n' || c == '\r') continue;
        if (c == '0') c = '.';
        if (c != '.' && (c < '1' || c > '9')) return PuzzleCheck::BadText;
        p += c;
        // Tested while reading, so an overlong text is refused at its 82nd cell instead of being
        // collected whole.
        if (p.size() > 81) return PuzzleCheck::BadText;
    }
    if (p.size() != 81) return PuzzleCheck::BadText;
    unsigned char q[81];
    for (int i = 0; i < 81; ++i) q[i] = p[i] == '.' ? 0 : (unsigned char)(p[i] - '0');
    // Comes before the solver, so a repeated digit gets its own answer and the search never starts
    // on such a grid.
    if (board::findRepeatedClue(q)) return PuzzleCheck::RepeatedClue;
    BBoard99 b;
    b.setQuest(q);
    b.checkCandPruDtm();
    if (b.m_nAnswer == 0) return PuzzleCheck::NoSolution;
    if (b.m_nAnswer > 1) return PuzzleCheck::ManySolutions;
    // Written only on success; a caller that wants just the verdict may pass null.
    if (puzzle) *puzzle = p;
    return PuzzleCheck::Ok;
}

std::string puzzleCheckMessage(PuzzleCheck c, bool jpn) {
    switch (c) {
        case PuzzleCheck::Ok: return "";
        case PuzzleCheck::BadText:
            return text(Text::PuzzleBadText, jpn);
        case PuzzleCheck::RepeatedClue:
            return text(Text::PuzzleRepeatedClue, jpn);
        case PuzzleCheck::NoSolution: return text(Text::PuzzleNoSolution, jpn);
        case PuzzleCheck::ManySolutions:
            return text(Text::PuzzleManySolutions, jpn);
    }
    return "";
}

std::string flipRows(const std::string& puzzle) {
    std::string out = puzzle;
    if (puzzle.size() != 81) return out;
    // Rows are read from `puzzle`, not from `out`, so none is overwritten before it is copied. Row
    // 0 takes characters 72..80 and row 4 stays in place.
    for (int r = 0; r < 9; ++r) out.replace(9 * r, 9, puzzle, 9 * (8 - r), 9);
    return out;
}

PuzzleChoice customChoice(const std::string& puzzle) {
    PuzzleChoice c;
    c.mode = GameMode::Custom;
    c.difficulty = 0;
    c.qix = 0;
    c.title = text(Text::CustomTitle);
    c.statPostFix = "RC";
    c.customPuzzle = puzzle;
    return c;
}

std::string openCustomPuzzle(const std::string& text, bool jpn, const PuzzleScreenLinks& links) {
    std::string puzzle;
    PuzzleCheck c = checkPuzzleText(text, &puzzle);
    if (c != PuzzleCheck::Ok) return puzzleCheckMessage(c, jpn);
    pushPuzzleScreen(links, customChoice(flipRows(puzzle)));
    return "";
}

std::string givensText(const std::array<uint8_t, 81>& cell0) {
    std::string s(81, '.');
    // A value outside 1..9 leaves the "." already there.
    for (int i = 0; i < 81; ++i)
        if (cell0[i] >= 1 && cell0[i] <= 9) s[i] = (char)('0' + cell0[i]);
    return s;
}

std::string cluesText(const std::array<uint8_t, 81>& cell0) { return flipRows(givensText(cell0)); }

}  // namespace play
