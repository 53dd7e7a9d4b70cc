// One puzzle being played, without the screen: the board model and its
// engine, the clock, the coins the commands spend, the saved record, the
// solve and its bookkeeping, the next puzzle and the making of a random one.
//
// The puzzle screen turns every touch and key into one call here and draws
// what the call says changed; nothing in this class knows a node. A tap on
// a cell, for instance, is apply(Move::tap(...)): the board model carries
// it out (BoardState::apply), the game is saved when the move recorded a
// change, and a board that is now full and right is booked as solved.
//
// The choice of puzzle is given when the session is made; the question
// "next" moves to and the record a solve marks go back through the change
// handler given with it.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "app/PuzzleChoice.h"
#include "board/BBoard99.h"
#include "play/BoardState.h"
#include "play/PuzzleRecord.h"
#include "play/SolveBook.h"

class PuzzleJob;

namespace play {

// What a command changed; the screen redraws from it.
struct SessionChange {
    bool done = false;      // the command was carried out (false: refused or nothing to do)
    bool loaded = false;    // a puzzle (or the same one from its start) is now on the board
    bool coins = false;     // the coin count changed
    bool solved = false;    // this command solved the puzzle (solveOutcome() says how it went)
    bool making = false;    // a puzzle is being made: the board takes nothing until it is there
    bool finished = false;  // nothing follows this puzzle: the screen goes back
    MoveResult move;        // what the board move did (sounds, falling digits)

    // Both changes (the move is this one's).
    SessionChange& operator|=(const SessionChange& o);
};

// The outcome of the check command.
struct CheckOutcome {
    bool done = false;              // false: the coins are short, nothing was checked
    std::array<bool, 81> wrong{};   // a player's digit that differs from the solution
    int wrongCount = 0;
};

class PuzzleSession {
public:
    // `now`: the time in microseconds (the engine's clock on the screen).
    using Now = std::function<int64_t()>;
    PuzzleSession(PuzzleChoice choice, Now now, PuzzleChoiceChanged changed = {});
    ~PuzzleSession();
    PuzzleSession(const PuzzleSession&) = delete;
    PuzzleSession& operator=(const PuzzleSession&) = delete;

    // The board model: givens, cell words, selection, history.
    BoardState bs;
    // The board engine, for grading, the check and the hint search.
    BBoard99& engineBoard() { return bd_; }

    // ---- loading -------------------------------------------------------------
    // The chosen puzzle: the game left half-done continues, or it loads fresh
    // (a random or rank one starts being made).
    SessionChange start();
    // The same puzzle from its start; what was kept of it goes now, so a
    // game ended before the next move does not bring it back.
    SessionChange restart();
    // The puzzle after this one in its mode, with number 1 selected: the next
    // pack question (none after the last open one), the next daily question
    // (none after the tenth: `finished`), a newly made random or rank puzzle.
    SessionChange next();

    // ---- moves -----------------------------------------------------------------
    // A touch, number button or key on the board; saved when it recorded a change.
    SessionChange apply(const Move& move);
    SessionChange longTouch(int i);
    SessionChange undo();
    SessionChange redo();
    SessionChange removeCandidates();
    // `words` on the board as a player's moves would leave it, in one history
    // step (the driver and tests set up positions with it).
    SessionChange setPosition(const Board& words);
    // Automatic candidates for one coin.
    SessionChange fillCandidates();
    // Two coins: the player's digits against the solution.
    CheckOutcome check();
    // True when the player has at least `coins` coins.
    bool affords(int coins) const;

    // ---- hints -------------------------------------------------------------------
    // A hint shown costs a coin and counts as used in the solve.
    SessionChange chargeHint();
    // The moves the hint's last page makes (play::HintScreen); it takes them
    // back with the board's own undo.
    void enterHintNumber(int i, int d);
    void removeHintCandidate(int i, int d);
    // After a page turn: conflicts and completed digits again, and the solve.
    SessionChange afterHintStep();
    // The coins a rewarded video paid.
    SessionChange reward(int coins);

    // ---- clock -------------------------------------------------------------------
    void setPaused(bool on);
    bool paused() const { return paused_; }
    // The clock brought up to now; the elapsed seconds stop at the solve.
    void tick();
    int elapsedSec() const { return elapsedSec_; }
    // The moment (on the `now` clock) the running clock reaches `sec` seconds.
    int64_t momentOfSecond(int sec) const { return clockStart_ + (int64_t)(sec - baseSec_) * 1000000; }

    // ---- making a random or rank puzzle -------------------------------------------
    bool making() const { return job_ != nullptr; }
    int64_t makingMicros() const;   // how long the puzzle has been in the making
    // A frame's share of the search; `loaded` once the puzzle is there.
    SessionChange stepMaking();
    // Waits (in real time, at most `maxMillis`) for the puzzle being made.
    void waitForPuzzle(int maxMillis);

    // ---- state -------------------------------------------------------------------
    int difficulty() const { return difficulty_; }  // grade of the loaded puzzle
    bool solved() const { return solved_; }
    bool hintUsed() const { return hintUsed_; }
    bool rankGame() const;
    // The puzzle chosen, as playing has moved it on (the question, the record).
    const PuzzleChoice& choice() const { return choice_; }
    const SolveOutcome& solveOutcome() const { return outcome_; }

    // The screen goes: saved, and the puzzle is no longer on show.
    void leave();

private:
    SessionChange load(const uint8_t q[81]);
    SessionChange load(const std::string& puzzle);
    // Continues the saved game when it is the chosen puzzle's.
    bool resume();
    void save();
    bool madeYet() const;
    void stopMaking();
    SessionChange startMaking();
    // The solve, when the last change completed the board right; a board no
    // longer full is no longer solved.
    SessionChange settle();
    SessionChange saveAndSettle(bool changed);
    int64_t now() const;
    void tellChoice();

    PuzzleChoice choice_;
    PuzzleChoiceChanged changed_;
    Now now_;
    BBoard99 bd_;
    int difficulty_ = 0;
    bool solved_ = false;
    bool hintUsed_ = false;
    bool paused_ = false;
    int baseSec_ = 0;
    int64_t clockStart_ = 0;
    int elapsedSec_ = 0;
    SolveOutcome outcome_;
    PuzzleRecord record_;
    std::unique_ptr<PuzzleJob> job_;
    int64_t makingSince_ = 0;
    bool selectOneWhenMade_ = false;
};

}  // namespace play
