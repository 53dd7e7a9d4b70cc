// board PUZZLE [CANDS]: puts a position on the open puzzle screen as a player's
// moves would leave it, in one history step: PUZZLE's digits that are not
// clues become placed numbers, CANDS (81 comma-separated masks of three hex
// digits, at most 1ff, as velvane-engine takes them) the candidate marks of the
// cells PUZZLE leaves empty. PUZZLE keeps the open puzzle's clues, and a
// PUZZLE that holds a digit twice in a row, column or block is refused
// (exit 2) before the game or the engine sees it.
#include <iostream>

#include "board/PuzzleInput.h"
#include "board/PuzzleText.h"
#include "play/GameLayer.h"
#include "tools/drive/Commands.h"

using namespace drive;

namespace {

bool scriptError(Context& ctx, const std::string& message) {
    ctx.refuse("board: " + message);
    return false;
}

const bool registered = registerCommand(
    {"board", {Arg::word("PUZZLE"), Arg::word("CANDS").opt()},
     [](Context& ctx, const Args& a) {
         const std::string& puzzle = a.str(0);
         if (puzzle.size() != 81) return scriptError(ctx, "PUZZLE must be 81 characters");
         uint16_t masks[81] = {};
         if (a.has(1) && !readCandidateMasks(a.str(1), masks))
             return scriptError(ctx, "CANDS must be 81 comma-separated masks of three hex digits, each at most 1ff");
         GameLayer* gl = GameLayer::live();
         if (!gl) {
             ctx.fail("board: no puzzle screen");
             return false;
         }
         const play::BoardState& bs = gl->session().bs;
         play::Board next{};
         for (int i = 0; i < 81; ++i) {
             const int d = puzzleDigit(puzzle[i]);
             if (bs.isGiven(i) && d != bs.cell0[i]) {
                 ctx.fail("board: cell " + std::to_string(i) + " must keep its clue " + std::to_string(bs.cell0[i]));
                 return false;
             }
             if (d)
                 next[i] = play::digitBit(d);
             else if (masks[i])
                 next[i] = play::kCandFlag | masks[i];
         }
         unsigned char digits[81];
         readPuzzle(puzzle, digits);
         if (auto r = board::findRepeatedClue(digits)) return scriptError(ctx, board::describe(*r));
         gl->showPosition(next);
         ctx.frames(1);
         return true;
     },
     false, "the position PUZZLE [CANDS] on the open puzzle as one history step"});

}  // namespace
