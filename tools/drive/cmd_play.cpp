// Commands that play the open puzzle screen through real touches:
//   play solve [LEAVE]   fills the blanks with the solution, number first,
//                        digit by digit, leaving the last LEAVE cells empty;
//                        it first waits until the board takes taps (the
//                        opening flip over, the puzzle made), and fails
//                        unless the puzzle is solved at its end (with LEAVE:
//                        unless every cell it tapped holds its digit)
//   play wrong           puts one wrong digit that conflicts with nothing
//                        into the first empty cell that allows one
#include "app/Global.h"
#include "engine/Eng.h"
#include "play/GameLayer.h"
#include "tools/drive/Commands.h"

using namespace drive;

namespace {

// Each half runs a frame of its own, so a tap takes two frames.
void tapAt(Context& ctx, engine::Vec2 p) {
    ctx.touchDown(p);
    ctx.touchUp(p);
}

std::string solutionOf(GameLayer* gl) {
    BBoard99 b;
    b.setQuest(gl->session().bs.cell0.data());
    b.checkCandPruDtm();
    return b.ansText();
}

// Frames until the puzzle screen takes taps: no scene transition running
// (taps during one are dropped) and no puzzle being made. False when that
// does not come within ten seconds of game time.
bool waitForTaps(Context& ctx, GameLayer* gl) {
    for (int i = 0; i < 600; ++i) {
        if (!engine::director().isInTransition() && !gl->modes().has(play::PuzzleMode::Making)) return true;
        ctx.frames(1);
        if (GameLayer::live() != gl) return false;
    }
    return false;
}

bool holdsSolution(GameLayer* gl, const std::string& sol, int i) {
    const uint32_t w = gl->session().bs.cell[i];
    return play::holdsDigit(w) && play::wordDigit(w) == sol[i] - '0';
}

void selectDigit(Context& ctx, GameLayer* gl, int d) {
    if (gl->session().bs.curNumber == d) return;
    if (gl->session().bs.curCell >= 0) tapAt(ctx, GameLayer::cellCenter(gl->session().bs.curCell));
    tapAt(ctx, GameLayer::numberButtonCenter(d));
}

const bool registered = [] {
    registerCommand({"play solve", {Arg::integer("LEAVE").in(0, 81).opt()},
                     [](Context& ctx, const Args& a) {
                         GameLayer* gl = GameLayer::live();
                         if (!gl) {
                             ctx.fail("play solve: no puzzle screen");
                             return false;
                         }
                         if (!waitForTaps(ctx, gl)) {
                             ctx.fail("play solve: the puzzle screen does not take taps");
                             return false;
                         }
                         std::string sol = solutionOf(gl);
                         std::vector<int> todo;
                         for (int d = 1; d <= 9; ++d)
                             for (int i = 0; i < 81; ++i)
                                 if (!gl->session().bs.isGiven(i) && sol[i] - '0' == d && !holdsSolution(gl, sol, i))
                                     todo.push_back(i);
                         int leave = a.has(0) ? (int)a.integer(0) : 0;
                         int tapped = 0;
                         for (; tapped + leave < (int)todo.size(); ++tapped) {
                             int i = todo[tapped];
                             selectDigit(ctx, gl, sol[i] - '0');
                             tapAt(ctx, GameLayer::cellCenter(i));
                         }
                         if (GameLayer::live() != gl) {
                             ctx.fail("play solve: the puzzle screen went away");
                             return false;
                         }
                         if (leave == 0 && !gl->modes().has(play::PuzzleMode::Solved)) {
                             ctx.fail("play solve: the puzzle is not solved after the taps");
                             return false;
                         }
                         for (int k = 0; k < tapped; ++k)
                             if (!holdsSolution(gl, sol, todo[k])) {
                                 ctx.fail("play solve: cell " + std::to_string(todo[k]) + " did not take its digit");
                                 return false;
                             }
                         return true;
                     },
                     false, "fill the blanks with the solution through taps"});
    registerCommand({"play wrong", {},
                     [](Context& ctx, const Args&) {
                         GameLayer* gl = GameLayer::live();
                         if (!gl) {
                             ctx.fail("play wrong: no puzzle screen");
                             return false;
                         }
                         std::string sol = solutionOf(gl);
                         for (int i = 0; i < 81; ++i) {
                             if (gl->session().bs.cell[i] != 0) continue;
                             uint32_t seen = 0;
                             for (uint8_t p : play::peers()[i]) seen |= gl->session().bs.cell[p] & play::kDigitBits;
                             for (int d = 1; d <= 9; ++d) {
                                 if (d == sol[i] - '0' || (seen & play::digitBit(d))) continue;
                                 selectDigit(ctx, gl, d);
                                 tapAt(ctx, GameLayer::cellCenter(i));
                                 return true;
                             }
                         }
                         ctx.fail("play wrong: no cell takes a wrong digit without a conflict");
                         return false;
                     },
                     false, "one wrong digit without a conflict"});
    return true;
}();

}  // namespace
