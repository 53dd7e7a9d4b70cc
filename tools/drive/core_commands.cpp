// The script commands every run has: touches, keys, time, shots, the dump,
// text checks, and the records of the store, sounds, URLs and web requests.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <iomanip>
#include <sstream>

#include "app/Keys.h"
#include "engine/Audio.h"
#include "engine/Eng.h"
#include "engine/SceneDump.h"
#include "engine/Store.h"
#include "engine/WebClient.h"
#include "tools/drive/Commands.h"

namespace drive {

namespace {

using engine::Vec2;


// Only "int" and "bool" are matched; every other word falls through to String. The callers' TYPE
// argument is checked against kTypes before a command runs, so a misspelt type does not get this
// far.
engine::Store::Type typeOf(const std::string& t) {
    return t == "int" ? engine::Store::Type::Int : t == "bool" ? engine::Store::Type::Bool : engine::Store::Type::String;
}

// Shared by `set` and `store`. The parser compares the TYPE word with these exactly, so "Int" is
// refused as a line not understood (exit 2) instead of reaching typeOf.
const std::vector<std::string> kTypes = {"int", "bool", "string"};

// Design points a little beyond the screen, and a virtual time of at most
// 1,000,000 s (60 million frames) per command.
const Arg kX = Arg::number("X").in(-100000, 100000);
const Arg kY = Arg::number("Y").in(-100000, 100000);
// The upper bound also keeps the frame count inside an int: 1,000,000 s x 60 = 60,000,000 frames.
const Arg kSeconds = Arg::number("SECONDS").in(0, 1000000);

// Shared body of `down`, `move` and `up`, with part 0, 1 and 2 in that order. Each context call
// queues its event and runs one frame, so a gesture written as separate lines spends one frame a
// line, and other commands can run while the finger is down.
bool touchCommand(Context& ctx, const Args& a, int part) {
    Vec2 p = a.point(0);
    if (part == 0) ctx.touchDown(p);
    else if (part == 1) ctx.touchMove(p);
    else ctx.touchUp(p);
    return true;
}

// The lambda runs during static initialisation and its calls fill the command table that the
// parser searches. It has to stay below kTypes, kX, kY and kSeconds: within one source file such
// objects are initialised in the order they are defined, and the registrations copy them.
const bool registered = [] {
    // Works on the store alone, which is installed before any line runs; the game itself is
    // started by the first command registered with false. VALUE is the rest of the line, so a
    // string may contain spaces.
    registerCommand({"set", {Arg::word("KEY"), Arg::word("TYPE", kTypes), Arg::text("VALUE")},
                     [](Context& ctx, const Args& a) {
                         engine::Store& s = engine::engine().store();
                         const std::string& key = a.str(0);
                         const std::string& type = a.str(1);
                         const std::string& v = a.str(2);
                         if (type == "int") {
                             char* end = nullptr;
                             // Overflow needs no errno test: strtoll then returns the end of the
                             // long long range, which the 32-bit bounds below reject. A non-zero
                             // *end catches trailing characters, as in "12x", and text with no
                             // digits at all; the empty string needs its own test because there
                             // *end is already the terminator and n would be 0.
                             long long n = std::strtoll(v.c_str(), &end, 10);
                             if (v.empty() || *end || n < INT32_MIN || n > INT32_MAX) {
                                 ctx.fail("set: '" + v + "' is not a 32-bit integer");
                                 return false;
                             }
                             s.setInt(key, static_cast<int32_t>(n));
                         } else if (type == "bool") {
                             if (v != "true" && v != "false" && v != "1" && v != "0") {
                                 ctx.fail("set: '" + v + "' is not true or false");
                                 return false;
                             }
                             // Only four spellings get past the check above, so whatever is not
                             // "true" or "1" here is "false" or "0".
                             s.setBool(key, v == "true" || v == "1");
                         } else {
                             s.setString(key, v);
                         }
                         return true;
                     },
                     true, "preset a setting before the first scene is created"});

    // Takes two frames, one for the press and one for the release, so the game sees them in
    // separate frames.
    registerCommand({"tap", {kX, kY},
                     [](Context& ctx, const Args& a) {
                         ctx.touchDown(a.point(0));
                         ctx.touchUp(a.point(0));
                         return true;
                     },
                     false, "touch down and up at a design point"});
    registerCommand({"down", {kX, kY},
                     [](Context& ctx, const Args& a) { return touchCommand(ctx, a, 0); }, false, "touch down"});
    registerCommand({"move", {kX, kY},
                     [](Context& ctx, const Args& a) { return touchCommand(ctx, a, 1); }, false, "move the touch"});
    registerCommand({"up", {kX, kY},
                     [](Context& ctx, const Args& a) { return touchCommand(ctx, a, 2); }, false, "touch up"});
    // The press and the release each add a frame to the waiting time: `hold 100 200 0.5` runs 1 +
    // 30 + 1 = 32 frames.
    registerCommand({"hold", {kX, kY, kSeconds},
                     [](Context& ctx, const Args& a) {
                         if (a.number(2) < 0) {
                             ctx.fail("hold: negative time");
                             return false;
                         }
                         ctx.touchDown(a.point(0));
                         ctx.wait(a.number(2));
                         ctx.touchUp(a.point(0));
                         return true;
                     },
                     false, "touch down, SECONDS of frames, touch up"});
    registerCommand({"swipe",
                     {kX.named("X1"), kY.named("Y1"), kX.named("X2"), kY.named("Y2"), kSeconds.opt()},
                     [](Context& ctx, const Args& a) {
                         // The default of 0.2 s gives 12 moves, 14 frames in all with the press
                         // and the release.
                         double secs = a.has(4) ? a.number(4) : 0.2;
                         if (secs < 0) {
                             ctx.fail("swipe: negative time");
                             return false;
                         }
                         // point() takes the index of the X argument and reads the Y after it, so
                         // the second point starts at argument 2.
                         Vec2 from = a.point(0), to = a.point(2);
                         // Below half a frame this rounds to 0; the loop is then skipped, which
                         // also avoids dividing by n, and the touch goes straight from the press
                         // to the release at the end point.
                         int n = static_cast<int>(std::llround(secs * 60));
                         ctx.touchDown(from);
                         // Counting from 1 to n puts the last move on the end point, so the
                         // release adds no further travel. From (0, 0) to (120, 0) with n = 12 the
                         // moves are at x = 10, 20, ... 120.
                         for (int i = 1; i <= n; ++i) ctx.touchMove(from + (to - from) * (static_cast<float>(i) / n));
                         ctx.touchUp(to);
                         return true;
                     },
                     false, "a touch from one point to another, one move a frame"});
    // Runs while a line is parsed, with nullptr because only the yes or no matters there. A wrong
    // key name in a script file therefore stops the run before its first command. Names accepted
    // here must also be handled by the command below, or they would pass and press nothing.
    auto keyFits = [](const std::string& w) { return w == "back" || w == "menu" || engine::parseKeyName(w, nullptr); };
    registerCommand({"key", {Arg::checkedWord("KEY", keyFits)},
                     [](Context& ctx, const Args& a) {
                         const std::string& w = a.str(0);
                         engine::KeyPress k;
                         // Back and menu reach the game as key releases, the other keys as key
                         // presses; they use separate queues calls in the director.
                         if (w == "back" || w == "menu")
                             engine::director().queueKeyRelease(w == "back" ? engine::Key::Back : engine::Key::Menu);
                         else if (engine::parseKeyName(w, &k))
                             engine::director().queueKeyPress(k);
                         // The key is only queued until a frame runs, so this frame lets the next
                         // line see its effect.
                         ctx.frames(1);
                         return true;
                     },
                     false,
                     "press a key: back (Escape), menu, a digit 0-9 or kp0-kp9, a letter, left, right, up, down, "
                     "backspace, delete, tab, enter, space, f11, with ctrl+ and shift+ in front (ctrl+z, shift+tab)"});
    // Time is rounded to whole frames for each command: 0.01 s is 0.6 of a frame and runs one,
    // 0.008 s is 0.48 and runs none. Many short waits can thus differ from one long wait of the
    // same total.
    registerCommand({"wait", {kSeconds},
                     [](Context& ctx, const Args& a) {
                         if (a.number(0) < 0) {
                             ctx.fail("wait: negative time");
                             return false;
                         }
                         ctx.wait(a.number(0));
                         return true;
                     },
                     false, "advance the clock at 60 frames a second"});
    registerCommand({"frames", {Arg::integer("N").in(0, 100000000)},
                     [](Context& ctx, const Args& a) {
                         if (a.integer(0) < 0 || a.integer(0) > 100000000) {
                             ctx.fail("frames: out of range");
                             return false;
                         }
                         // The limit of 100,000,000 fits an int, so the cast loses nothing. The
                         // run ends early if the game asks to exit or a stop signal comes.
                         ctx.frames(static_cast<int>(a.integer(0)));
                         return true;
                     },
                     false, "run N frames"});
    // Runs no frame of its own, so the clock stands still and several shots in a row show the same
    // moment. NAME is the rest of the line and goes into the path as it is, spaces included.
    registerCommand({"shot", {Arg::text("NAME")},
                     [](Context& ctx, const Args& a) {
                         std::string path = ctx.outDir() + "/" + a.str(0) + ".png";
                         if (!engine::engine().saveScreenshot(path)) {
                             ctx.fail("shot: cannot write " + path);
                             return false;
                         }
                         return true;
                     },
                     false, "write DIR/NAME.png of the screen"});
    // SCALE comes first because a text argument takes everything left on the line; nothing could
    // follow NAME.
    registerCommand({"shot-at", {Arg::number("SCALE").in(0.25, 4), Arg::text("NAME")},
                     [](Context& ctx, const Args& a) {
                         std::string path = ctx.outDir() + "/" + a.str(1) + ".png";
                         if (!engine::engine().saveScreenshot(path, static_cast<float>(a.number(0)))) {
                             ctx.fail("shot-at: cannot write " + path);
                             return false;
                         }
                         return true;
                     },
                     false, "write DIR/NAME.png of the screen as a window of SCALE pixels per point shows it"});
    registerCommand({"dump", {},
                     [](Context& ctx, const Args&) {
                         engine::dumpScene(ctx.out());
                         return true;
                     },
                     false, "print the visible scene, one line per visible node"});
    // Looks once, at the current moment, and does not wait for the text to appear; a script has to
    // advance the frames first. The parser has already unescaped TEXT, so the message escapes it
    // again to show it in script form.
    registerCommand({"expect-text", {Arg::text("TEXT")},
                     [](Context& ctx, const Args& a) {
                         if (engine::engine().findLabel(a.str(0))) return true;
                         ctx.fail("expect-text: no visible label shows \"" + escapeText(a.str(0)) + "\"");
                         return false;
                     },
                     false, "exit 1 unless a visible label shows exactly TEXT"});
    // The match is on the whole label, so this passes when TEXT is merely part of a longer one.
    registerCommand({"expect-no-text", {Arg::text("TEXT")},
                     [](Context& ctx, const Args& a) {
                         if (!engine::engine().findLabel(a.str(0))) return true;
                         ctx.fail("expect-no-text: a visible label shows \"" + escapeText(a.str(0)) + "\"");
                         return false;
                     },
                     false, "exit 1 if a visible label shows exactly TEXT"});
    // Unlike `set`, this starts the game if it is not yet running, and no `set` may follow it.
    registerCommand({"store", {Arg::word("KEY"), Arg::word("TYPE", kTypes)},
                     [](Context& ctx, const Args& a) {
                         // As the game reads it: the key's own default (or the type's
                         // zero) when missing, of another type or out of range.
                         ctx.out() << keys::readText(engine::engine().store(), a.str(0), typeOf(a.str(1))) << "\n";
                         return true;
                     },
                     false, "print the stored value (the key's default when missing)"});
    // Taking the list also empties it, so a script can call this once to discard earlier sounds
    // and again after the action it wants to check.
    registerCommand({"sounds", {},
                     [](Context& ctx, const Args&) {
                         for (const std::string& s : engine::engine().audio().takePlayed()) ctx.out() << s << "\n";
                         return true;
                     },
                     false, "print the sounds played since the last `sounds`"});
    registerCommand({"urls", {},
                     [](Context& ctx, const Args&) {
                         for (const std::string& u : engine::engine().platform().takeOpenedUrls()) ctx.out() << u << "\n";
                         return true;
                     },
                     false, "print the URLs opened since the last `urls`"});
    // A request prints as its method and URL, then its body on a new line if it has one; a reader
    // cannot count requests by counting lines. The records exist because the driver installs the
    // services with recordRequests on.
    registerCommand({"requests", {},
                     [](Context& ctx, const Args&) {
                         for (const engine::WebRequestRecord& r : engine::engine().web().takeRecorded()) {
                             ctx.out() << r.method << " " << r.url << "\n";
                             if (!r.body.empty()) ctx.out() << r.body << "\n";
                         }
                         return true;
                     },
                     false, "print the web requests sent since the last `requests`"});
    // Useful for marking sections of the output, but it counts as a game command: as the first
    // line it starts the game, and a `set` after it is refused.
    registerCommand({"echo", {Arg::text("TEXT")},
                     [](Context& ctx, const Args& a) {
                         ctx.out() << a.str(0) << "\n";
                         return true;
                     },
                     false, "print TEXT"});
    return true;
}();

} // namespace

} // namespace drive
