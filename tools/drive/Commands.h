// The script commands of velvane-drive and how to add one.
//
// A command is a name (one or two words: "tap", "open pack"), a list of
// arguments and a function. Arguments are checked when the line is read:
// a line that does not fit any command stops the run with exit status 2 and
// its line number, before anything of it runs. A command that runs and finds
// the game not as expected calls ctx.fail(...) and returns false: the run
// stops with exit status 1.
//
// Adding a command takes a few lines in a file of your own, tools/drive/cmd_<topic>.cpp
// (listed in tools/drive/CMakeLists.txt):
//
//     #include "tools/drive/Commands.h"
//     static const bool registered = drive::registerCommand({
//         "open pack", {drive::Arg::integer("K"), drive::Arg::integer("Q")},
//         [](drive::Context& ctx, const drive::Args& a) {
//             openPackQuestion(a.integer(0), a.integer(1));
//             ctx.frames(1);
//             return true;
//         }});
//
// The game has been started (start-up run, first scene shown, one frame
// run) before any command but `set` runs, unless the command says
// beforeStart.
#pragma once

#include <cstdint>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "engine/Types.h"

namespace engine {
class VirtualClock;
}

namespace drive {

struct Arg {
    enum Kind {
        Number,  // a decimal number (design points, seconds)
        Integer, // a whole number
        Word,    // one word without spaces; `choices` limits it when not empty
        Text,    // the rest of the line, unescaped (\n, \\, \", and "" for empty); last only
    };
    Kind kind = Word;
    std::string name;
    std::vector<std::string> choices;
    bool optional = false; // may be left out (only at the end)
    // A Word may instead be checked by a function (true: the word fits).
    std::function<bool(const std::string&)> check;
    // The range a Number or Integer must lie in, checked when the line is
    // read (a value outside is a line not understood, exit 2). Integers are
    // always within int32, numbers within +-1e9, unless in() narrows it.
    double lo = -1e9, hi = 1e9;

    Arg named(std::string n) const {
        Arg a = *this;
        a.name = std::move(n);
        return a;
    }
    Arg in(double low, double high) const {
        Arg a = *this;
        a.lo = low;
        a.hi = high;
        return a;
    }

    static Arg number(std::string n) { return {Number, std::move(n), {}, false, {}}; }
    static Arg integer(std::string n) { return Arg{Integer, std::move(n), {}, false, {}}.in(-2147483648.0, 2147483647.0); }
    static Arg word(std::string n, std::vector<std::string> choices = {}) {
        return {Word, std::move(n), std::move(choices), false, {}};
    }
    static Arg checkedWord(std::string n, std::function<bool(const std::string&)> check) {
        return {Word, std::move(n), {}, false, std::move(check)};
    }
    static Arg text(std::string n) { return {Text, std::move(n), {}, false, {}}; }
    Arg opt() const {
        Arg a = *this;
        a.optional = true;
        return a;
    }
};

// The arguments of one line, in the order the command declares them.
class Args {
public:
    std::size_t size() const { return values_.size(); }
    bool has(std::size_t i) const { return i < values_.size(); }
    const std::string& str(std::size_t i) const { return values_.at(i); }
    double number(std::size_t i) const;
    int64_t integer(std::size_t i) const;
    engine::Vec2 point(std::size_t i) const { return {static_cast<float>(number(i)), static_cast<float>(number(i + 1))}; }
    std::vector<std::string>& values() { return values_; }

private:
    std::vector<std::string> values_;
};

class Context {
public:
    virtual ~Context() = default;
    // Where the command prints (standard output, flushed after each line).
    virtual std::ostream& out() = 0;
    // Stops the run with exit status 1 after this command, printing `message`.
    virtual void fail(const std::string& message) = 0;
    // Stops the run with exit status 2 (the script asked for something that
    // does not exist, such as a pack number past the last), with its line.
    virtual void refuse(const std::string& message) = 0;
    // Runs n frames of exactly 1/60 s each.
    virtual void frames(int n) = 0;
    // round(seconds x 60) frames.
    virtual void wait(double seconds) = 0;
    // The parts of a touch in design points (each is followed by one frame).
    virtual void touchDown(engine::Vec2 p) = 0;
    virtual void touchMove(engine::Vec2 p) = 0;
    virtual void touchUp(engine::Vec2 p) = 0;
    // The folder shots go to.
    virtual const std::string& outDir() const = 0;
    virtual engine::VirtualClock& clock() = 0;
    // The line being run (1-based).
    virtual int line() const = 0;
    // Frames run since the game started.
    virtual int64_t frameCount() const = 0;
};

struct Command {
    std::string name; // "tap", or two words: "open pack"
    std::vector<Arg> args;
    std::function<bool(Context&, const Args&)> run;
    bool beforeStart = false; // runs before the game starts (only `set` does)
    std::string help;
};

// Adds a command; false when the name is already taken (the first stays).
bool registerCommand(Command c);
const Command* findCommand(const std::string& name);
std::vector<const Command*> allCommands();

// Text escaping of scripts and dumps: "\n" line break, "\\" backslash,
// "\"" quote; the whole text "" alone is the empty string.
std::string unescapeText(const std::string& s);
std::string escapeText(const std::string& s);

} // namespace drive
