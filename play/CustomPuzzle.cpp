#include "play/CustomPuzzle.h"

#include "app/Global.h"
#include "app/PuzzleChoice.h"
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
        if (p.size() > 81) return PuzzleCheck::BadText;
    }
    if (p.size() != 81) return PuzzleCheck::BadText;
    unsigned char q[81];
    for (int i = 0; i < 81; ++i) q[i] = p[i] == '.' ? 0 : (unsigned char)(p[i] - '0');
    if (board::findRepeatedClue(q)) return PuzzleCheck::RepeatedClue;
    BBoard99 b;
    b.setQuest(q);
    b.checkCandPruDtm();
    if (b.m_nAnswer == 0) return PuzzleCheck::NoSolution;
    if (b.m_nAnswer > 1) return PuzzleCheck::ManySolutions;
    if (puzzle) *puzzle = p;
    return PuzzleCheck::Ok;
}

std::string puzzleCheckMessage(PuzzleCheck c, bool jpn) {
    switch (c) {
        case PuzzleCheck::Ok: return "";
        case PuzzleCheck::BadText:
            return jpn ? "問題は81マスです。\n数字1〜9と、空きマスは「.」か「0」で\n書いてください。"
                       : "A puzzle is 81 cells:\nthe digits 1-9, and . or 0 for a blank cell.";
        case PuzzleCheck::RepeatedClue:
            return jpn ? "同じ行・列・ブロックに\n同じ数字のヒントがあります。"
                       : "The clues repeat a digit\nin a row, a column or a block.";
        case PuzzleCheck::NoSolution: return jpn ? "この問題には解がありません。" : "This puzzle has no solution.";
        case PuzzleCheck::ManySolutions:
            return jpn ? "この問題には解が複数あります。" : "This puzzle has more than one solution.";
    }
    return "";
}

std::string flipRows(const std::string& puzzle) {
    std::string out = puzzle;
    if (puzzle.size() != 81) return out;
    for (int r = 0; r < 9; ++r) out.replace(9 * r, 9, puzzle, 9 * (8 - r), 9);
    return out;
}

void prepareCustom(const std::string& puzzle) {
    g.mode = GameMode::Custom;
    g.difficulty = 0;
    g.qix = 0;
    g.title = g.langJpn ? "カスタム" : "Custom";
    g.statPostFix = "RC";
    g.customPuzzle = puzzle;
}

std::string openCustomPuzzle(const std::string& text, bool jpn) {
    std::string puzzle;
    PuzzleCheck c = checkPuzzleText(text, &puzzle);
    if (c != PuzzleCheck::Ok) return puzzleCheckMessage(c, jpn);
    prepareCustom(flipRows(puzzle));
    pushPuzzleScreen(chosenPuzzle(), keepPuzzleChoice);
    return "";
}

std::string givensText(const std::array<uint8_t, 81>& cell0) {
    std::string s(81, '.');
    for (int i = 0; i < 81; ++i)
        if (cell0[i] >= 1 && cell0[i] <= 9) s[i] = (char)('0' + cell0[i]);
    return s;
}

std::string cluesText(const std::array<uint8_t, 81>& cell0) { return flipRows(givensText(cell0)); }

}  // namespace play
