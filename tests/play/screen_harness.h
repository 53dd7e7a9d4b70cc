// Runs the puzzle screen on the headless engine for tests: a virtual clock,
// an in-memory store, the game's content and the scripted ads provider; a
// bottom scene stands for the screen that opened the puzzle.
#pragma once

#include <string>
#include <vector>

#include "app/Global.h"
#include "engine/Clock.h"
#include "engine/Engine.h"
#include "online/ScriptedAds.h"
#include "play/GameLayer.h"

namespace playtest {

extern const std::string kPuzzle;
extern const std::string kSolution;
// The same puzzle with every digit d relabelled d % 9 + 1.
extern const std::string kPuzzle2;
extern const std::string kSolution2;

// What the puzzle screens the harness opens are given (play/GameLinks.h):
// openers of the help and settings screens, which lie above play/ and
// hints/ and are only counted, and the hint flow where the program has one.
// Each test program links one: harness_game.cpp (tests/play), for a program
// that links nothing above play/; harness_hints.cpp (tests/hints), with the
// hint flow, for one that links nothing above hints/.
play::PuzzleScreenLinks harnessLinks();
// How often the screens opened asked for the help and the settings screens.
struct OpenRequests {
    int help = 0, settings = 0;
};
OpenRequests& openRequests();
// Links whose openers count in openRequests(), with no hint flow.
play::PuzzleScreenLinks countingLinks();

class Harness {
public:
    // Starts the engine once per process; resets store, `g`, the previous
    // set, ads and the
    // scene stack to a bare bottom scene.
    Harness();
    ~Harness();

    engine::VirtualClock& clock();
    // Frames wait for a puzzle being made (see frame()); true by default.
    bool waitForPuzzles = true;
    ScriptedAds& ads() { return *ads_; }

    // The choice the level screen makes for pack question q of `list`, the
    // random screen's, the daily screen's for question q.
    void setPack(const std::vector<const char*>& puzzles, const std::string& record, int q);
    void setRandom(int difficulty, bool rank);
    void setDaily(int q);
    // The choice the puzzle screen is opened on; what playing changes in it
    // (the question, the record) comes back here as to the screen that chose it.
    PuzzleChoice choice;
    // Pushes the puzzle screen on `choice` (no transition) and runs one frame.
    GameLayer* open();
    GameLayer* game() const { return GameLayer::live(); }

    void frame(int ms = 16);
    void frames(int n, int ms = 16);
    void touchDown(engine::Vec2 p);
    void touchUp(engine::Vec2 p);
    void tap(engine::Vec2 p);
    void tapCell(int i);
    void swipe(int fromCell, engine::Vec2 to);
    void longTouch(int i);
    void pressNumber(int d);
    // A command button by its caption ("check", "undo", ...).
    void pressCommand(const std::string& caption);
    void key(engine::Key k);
    // A key pressed by its name ("5", "left", "ctrl+z", "tab"), then one frame.
    void press(const std::string& keyName);
    // Answers the open message box (by result value) as a tap on its button.
    bool answerBox(int value);
    bool boxOpen() const;
    std::string boxText() const;

    // Fills every blank with `solution` number-first (digit by digit).
    void solveNumberFirst(const std::string& solution, int skipLast = 0);
    // Solves it with the last placement landing at `seconds` on the timer.
    void finishAt(const std::string& solution, int seconds);
    // Solution of the loaded puzzle from the game's own engine.
    std::string solutionOfLoaded();
    std::vector<std::string> sounds();
    bool labelShown(const std::string& text) const;
    bool screenshot(const std::string& name);
    std::size_t sceneCount() const;

private:
    ScriptedAds* ads_ = nullptr;
};

engine::Vec2 commandPos(const std::string& caption);

}  // namespace playtest
