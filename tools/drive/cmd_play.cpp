// Commands that play the open puzzle screen through real touches:
//   play solve [LEAVE]   fills the blanks with the solution, number first,
//                        digit by digit, leaving the last LEAVE cells empty
//   play wrong           puts one wrong digit that conflicts with nothing
//                        into the first empty cell that allows one
#include "app/Global.h"
#include "play/GameLayer.h"
#include "tools/drive/Commands.h"

using namespace drive;

namespace {

void tapAt(Context& ctx, engine::Vec2 p) {
    ctx.touchDown(p);
    ctx.touchUp(p);
}

std::string solutionOf(GameLayer* gl) {
    BBoard99 b;
    b.setQuest(gl->bs.cell0.data());
    b.checkCandPruDtm();
    return b.ansText();
}

void selectDigit(Context& ctx, GameLayer* gl, int d) {
    if (gl->bs.curNumber == d) return;
    if (gl->bs.curCell >= 0) tapAt(ctx, GameLayer::cellCenter(gl->bs.curCell));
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
                         std::string sol = solutionOf(gl);
                         std::vector<int> todo;
                         for (int d = 1; d <= 9; ++d)
                             for (int i = 0; i < 81; ++i) {
                                 uint32_t w = gl->bs.cell[i];
                                 bool right = play::holdsDigit(w) && play::wordDigit(w) == d;
                                 if (!gl->bs.isGiven(i) && sol[i] - '0' == d && !right) todo.push_back(i);
                             }
                         int leave = a.has(0) ? (int)a.integer(0) : 0;
                         for (int k = 0; k + leave < (int)todo.size(); ++k) {
                             int i = todo[k];
                             selectDigit(ctx, gl, sol[i] - '0');
                             tapAt(ctx, GameLayer::cellCenter(i));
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
                             if (gl->bs.cell[i] != 0) continue;
                             uint32_t seen = 0;
                             for (uint8_t p : play::peers()[i]) seen |= gl->bs.cell[p] & play::kDigitBits;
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
