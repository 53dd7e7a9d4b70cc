// Commands that open the puzzle screen as its callers do, and a check of the
// settings store:
//   open pack K Q      pack index K of g_packItems, question Q (0-based)
//   open random D      difficulty 1..5
//   open rank
//   open daily I       today's daily question I (0-based)
//   expect-store KEY TYPE VALUE
// An index out of range is a script error: exit status 2, like a line that
// is not understood.
#include <cstdlib>
#include <iostream>

#include "app/Global.h"
#include "app/PuzzleChoice.h"
#include "app/Keys.h"
#include "engine/Director.h"
#include "engine/Engine.h"
#include "engine/Store.h"
#include "play/GameLayer.h"
#include "play/OpenPuzzle.h"
#include "screens/DailyLayer.h"
#include "screens/PuzzleLinks.h"
#include "tools/drive/Commands.h"

#include "puzzles/Packs.h"

using namespace drive;

namespace {

// A pack or question that does not exist: the script is wrong, exit 2.
bool scriptError(Context& ctx, const std::string& message) {
    // Returns false so that a handler can end with `return scriptError(...)`. It goes through
    // refuse, not fail, which makes the exit status 2 instead of 1.
    ctx.refuse(message);
    return false;
}

// The common last step of the open commands: each builds its own PuzzleChoice and hands it over
// here. A screen that cannot be built is a failure of the game, not of the script, hence fail and
// exit status 1.
bool pushGame(Context& ctx, PuzzleChoice choice) {
    if (!play::pushPuzzleScreen(screens::puzzleLinks(), std::move(choice))) {
        ctx.fail("the puzzle screen could not be built");
        return false;
    }
    // One frame runs here so that the next script line meets the new screen after it has had a
    // frame.
    ctx.frames(1);
    return true;
}

// Defined before `registered`, whose initialiser copies it as the choices for TYPE.
const std::vector<std::string> kTypes = {"int", "bool", "string"};

const bool registered = [] {
    // The declared range only keeps out negative numbers and whatever would not fit the casts to
    // int. The true upper bounds depend on the pack data, so the handler checks them when the
    // command runs.
    registerCommand({"open pack", {Arg::integer("K").in(0, 2147483647), Arg::integer("Q").in(0, 2147483647)},
                     [](Context& ctx, const Args& a) {
                         int k = (int)a.integer(0), q = (int)a.integer(1);
                         // The pack has to be checked before the question, because the next check
                         // uses k as an index into g_packItems.
                         if (k < 0 || k >= kNumPacks) return scriptError(ctx, "open pack: no pack " + a.str(0));
                         if (q < 0 || q >= numQuestions(g_packItems[k].list))
                             return scriptError(ctx, "open pack: no question " + a.str(1));
                         return pushGame(ctx, play::packQuestionChoice(k, q));
                     },
                     false, "open question Q of pack K as the level screen does"});
    registerCommand({"open random", {Arg::integer("D").in(1, 5)},
                     [](Context& ctx, const Args& a) {
                         int d = (int)a.integer(0);
                         if (d < 1 || d > 5) return scriptError(ctx, "open random: difficulty is 1 to 5");
                         return pushGame(ctx, play::randomChoice(d));
                     },
                     false, "start a random puzzle of difficulty D"});
    registerCommand({"open rank", {},
                     [](Context& ctx, const Args&) {
                         return pushGame(ctx, play::rankChoice());
                     },
                     false, "start a rank game"});
    // With this range a bad index is rejected when the script is read, before any line of it has
    // run.
    registerCommand({"open daily", {Arg::integer("I").in(0, 9)},
                     [](Context& ctx, const Args& a) {
                         int i = (int)a.integer(0);
                         if (i < 0 || i > 9) return scriptError(ctx, "open daily: question is 0 to 9");
                         std::string record;
                         // This has to succeed before the choice is made: the record passed in
                         // here is what questionChoice then works from.
                         if (!DailyLayer::openTodaysSet(record)) {
                             ctx.fail("open daily: today's questions cannot be made");
                             return false;
                         }
                         return pushGame(ctx, DailyLayer::questionChoice(i, record));
                     },
                     false, "open today's daily question I as the daily screen does"});
    registerCommand({"expect-store", {Arg::word("KEY"), Arg::word("TYPE", kTypes), Arg::text("VALUE")},
                     [](Context& ctx, const Args& a) {
                         const std::string& key = a.str(0);
                         const std::string& type = a.str(1);
                         // The last branch can only be "string", as kTypes limits the word when
                         // the line is read.
                         engine::Store::Type t = type == "int"    ? engine::Store::Type::Int
                                                 : type == "bool" ? engine::Store::Type::Bool
                                                                  : engine::Store::Type::String;
                         // The stored value is fetched as text whatever its type, so the
                         // comparison below is exact, character by character.
                         std::string got = keys::readText(engine::engine().store(), key, t);
                         std::string want = a.str(2);
                         // A script may write a bool as 1 or 0: "bool 1" is compared as "true" and
                         // "bool 0" as "false". Other words are left as written, and for int and
                         // string a 1 stays "1".
                         if (type == "bool" && (want == "1" || want == "0")) want = want == "1" ? "true" : "false";
                         if (got != want) {
                             ctx.fail("expect-store " + key + ": is \"" + escapeText(got) + "\", expected \"" +
                                      escapeText(want) + "\"");
                             return false;
                         }
                         return true;
                     },
                     false, "exit 1 unless the stored value (or the key's default) is VALUE"});
    return true;
}();

}  // namespace
