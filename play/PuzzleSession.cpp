/*
 * Runs one game from choosing its puzzle to the solve: it continues a saved game, loads a known
 * puzzle or has a random one made in a job that stepMaking() brings to load(). Moves go to the
 * board state, then through save() and settle(), which spots the solve, records it and drops the
 * saved record. The answer to the screen is a SessionChange, whose flags say what to refresh. The
 * clock is whole seconds banked in baseSec_ plus the span since clockStart_, and load() resets it
 * together with the hint and solved flags.
 */
#include "play/PuzzleSession.h"

#include <chrono>
#include <thread>
#include <utility>

#include "app/Global.h"
#include "app/Keys.h"
#include "play/CustomPuzzle.h"
#include "play/EngineBoard.h"
#include "play/GameLinks.h"
#include "puzzles/DailyQuestions.h"
#include "puzzles/Packs.h"
#include "puzzles/PuzzleJob.h"
#include "puzzles/RandomPuzzle.h"

namespace play {

// Only the flags are merged; `move` stays that of the left side.
SessionChange& SessionChange::operator|=(const SessionChange& o) {
    done |= o.done;
    loaded |= o.loaded;
    coins |= o.coins;
    solved |= o.solved;
    making |= o.making;
    finished |= o.finished;
    return *this;
}

PuzzleSession::PuzzleSession(PuzzleChoice choice, Now now, PuzzleChoiceChanged changed)
    : choice_(std::move(choice)), changed_(std::move(changed)), now_(std::move(now)) {
    bs.initBoard(std::string(81, '.'));
}

void PuzzleSession::tellChoice() {
    if (changed_) changed_(choice_);
}

PuzzleSession::~PuzzleSession() { job_.reset(); }  // stops a search in hand

int64_t PuzzleSession::now() const { return now_(); }

bool PuzzleSession::rankGame() const { return choice_.mode == GameMode::Rank; }

bool PuzzleSession::affords(int coins) const { return g.nCoin >= coins; }

namespace {

constexpr int kCheckCoins = 2;

}  // namespace

// =============================================================================
// Loading
// =============================================================================

SessionChange PuzzleSession::start() {
    // A saved game goes first, so a random or rank game left half-done continues without a new
    // search.
    SessionChange c;
    if (resume()) {
        c.done = c.loaded = true;
        return c;
    }
    switch (choice_.mode) {
        case GameMode::Pack: return load(packQuestion(choice_, choice_.qix));
        case GameMode::Daily: return load(::dailyQuestion(choice_.qix));
        case GameMode::Random:
        case GameMode::Rank: return startMaking();
        case GameMode::Custom: return load(choice_.customPuzzle);
    }
    return c;
}

SessionChange PuzzleSession::load(const std::string& puzzle) {
    unsigned char q[81];
    questionBytes(puzzle, q);
    return load(q);
}

// Clock and flags are reset before settle(), which on a full, correct board would record the solve
// with whatever they hold.
SessionChange PuzzleSession::load(const uint8_t q[81]) {
    record_.choose(choice_);
    bs.initBoard(q);
    bd_.setQuest(q);
    difficulty_ = bd_.calcDifficulty(false);
    paused_ = false;
    baseSec_ = 0;
    elapsedSec_ = 0;
    clockStart_ = now();
    hintUsed_ = false;
    solved_ = false;
    SessionChange c = settle();
    c.done = c.loaded = true;
    return c;
}

bool PuzzleSession::resume() {
    SavedGame s;
    if (!PuzzleRecord::findResumable(choice_, &s)) return false;
    // Loading the givens resets board, clock and flags, so the saved state has to be laid over it
    // afterwards. It also chooses the record anew, which clears its ownership; own() must
    // therefore follow.
    load(s.cell0.data());
    // The record is this game's: emptied when its moves are all undone,
    // and it is the game played last, on show.
    record_.own();
    record_.note();
    bs.cell = s.cell;
    bs.hist = std::move(s.hist);
    if (bs.hist.capacity() < 200) bs.hist.reserve(200);
    bs.histPos = s.histPos;
    bs.mark = s.mark;
    bs.usedCandidates = s.usedCandidates;
    bs.usedUndo = s.usedUndo;
    hintUsed_ = s.hintUsed;
    bs.recompute();
    // The clock goes on from the saved time: 300 saved seconds and 10 more of play give 310.
    baseSec_ = s.seconds;
    elapsedSec_ = s.seconds;
    clockStart_ = now();
    settle();
    return true;
}

SessionChange PuzzleSession::restart() {
    // A copy, because load() rebuilds `bs`, the very object these givens live in.
    const std::array<uint8_t, 81> givens = bs.cell0;
    SessionChange c = load(givens.data());
    // Owned before the save: the board is unchanged now, and write() empties the puzzle's own
    // record in that case only when it is owned. Otherwise the old moves would come back on the
    // next resume.
    record_.own();
    save();
    return c;
}

SessionChange PuzzleSession::next() {
    SessionChange c;
    // Saved before choice_ moves on, since the record is written with the current choice.
    save();
    if (choice_.mode == GameMode::Pack) {
        int next = choice_.qix + 1;
        // At the end of the pack, or at a '-' entry, the change comes back with `done` unset and
        // the puzzle stays.
        if (next >= (int)choice_.packRec.size() || next >= numQuestions(choice_.list) || choice_.packRec[next] == '-')
            return c;
        choice_.qix = next;
        tellChoice();
        // A question left half-done earlier goes on where it was.
        if (resume())
            c.done = c.loaded = true;
        else
            c |= load(packQuestion(choice_, choice_.qix));
        keys::qixAt(choice_.qixKey).set(choice_.qix);
    } else if (choice_.mode == GameMode::Daily) {
        choice_.qix += 1;
        // Daily indexes run from 0 to 9. After 9 the index wraps to 0 and `finished` is reported;
        // no puzzle is loaded.
        if (choice_.qix >= 10) {
            choice_.qix = 0;
            tellChoice();
            c.done = c.finished = true;
            return c;
        }
        tellChoice();
        if (resume())
            c.done = c.loaded = true;
        else
            c |= load(::dailyQuestion(choice_.qix));
    } else if (choice_.mode == GameMode::Custom) {
        return c;  // one puzzle: nothing follows it
    } else {
        c |= startMaking();
    }
    if (making()) {
        // Set after startMaking(), which clears it. The selection waits because load() will set up
        // the board afresh.
        selectOneWhenMade_ = true;  // done when the puzzle is there
        return c;
    }
    bs.apply(Move::select(1, keys::numberBtn2.get() != 0));
    return c;
}

// =============================================================================
// Moves
// =============================================================================

SessionChange PuzzleSession::saveAndSettle(bool changed) {
    // Every recorded change is saved at once, so a game that is killed
    // reopens with all of it.
    if (changed) save();
    // The save above still sees solved_ as it was before the move; if this move solves the puzzle,
    // settle() then drops the record just written.
    SessionChange c = settle();
    c.done = true;
    return c;
}

SessionChange PuzzleSession::apply(const Move& move) {
    // A move that neither places a digit nor shifts the history position is not written to the
    // store.
    int posBefore = bs.histPos;
    MoveResult r = bs.apply(move);
    SessionChange c = saveAndSettle(r.placed || bs.histPos != posBefore);
    c.move = r;
    return c;
}

SessionChange PuzzleSession::longTouch(int i) {
    int posBefore = bs.histPos;
    bs.apply(Move::longTouch(i, rankGame()));
    return saveAndSettle(bs.histPos != posBefore);
}

SessionChange PuzzleSession::undo() {
    if (!bs.doUndo()) return {};
    return saveAndSettle(true);
}

SessionChange PuzzleSession::redo() {
    if (!bs.doRedo()) return {};
    return saveAndSettle(true);
}

// Saved without comparing history positions: clearing candidates by command joins the history only
// with the next change, so the position would not show it.
SessionChange PuzzleSession::removeCandidates() {
    bs.apply(Move::of(Move::RemoveCandidates));
    return saveAndSettle(true);
}

// Unlike the other board changes this one is not saved here.
SessionChange PuzzleSession::setPosition(const Board& words) {
    bs.setPosition(words);
    SessionChange c = settle();
    c.done = true;
    return c;
}

SessionChange PuzzleSession::fillCandidates() {
    // The balance is not tested here, unlike in check(), so affords(1) belongs before the call.
    addCoins(-1);
    bs.apply(Move::of(Move::AutoCandidates));
    // The coin is stored at once; so are the candidates it paid for.
    SessionChange c = saveAndSettle(true);
    c.coins = true;
    return c;
}

CheckOutcome PuzzleSession::check() {
    CheckOutcome out;
    // With fewer than 2 coins nothing is charged and `done` is left unset.
    if (!affords(kCheckCoins)) return out;
    addCoins(-kCheckCoins);
    const std::string ans = solveGivens(bs, bd_);
    for (int i = 0; i < 81; ++i) {
        // Givens and cells without a digit are passed over, so an empty cell is never counted as
        // wrong.
        if (bs.isGiven(i) || !holdsDigit(bs.cell[i])) continue;
        if (ans.size() == 81 && ans[i] - '0' != wordDigit(bs.cell[i])) {
            out.wrong[i] = true;
            ++out.wrongCount;
        }
    }
    out.done = true;
    return out;
}

// =============================================================================
// Hints
// =============================================================================

SessionChange PuzzleSession::chargeHint() {
    // Stays set until the next load(), is saved with the game and goes into the solve's record, so
    // closing the hint does not take it back.
    hintUsed_ = true;
    addCoins(-1);  // stored at once
    SessionChange c;
    c.done = c.coins = true;
    return c;
}

void PuzzleSession::enterHintNumber(int i, int d) {
    bs.placeHintDigit(i, d);
    save();
}

void PuzzleSession::removeHintCandidate(int i, int d) {
    // Not saved by itself; the strike reaches the store with the next save().
    bs.strikeHintCandidate(i, d);
}

// Finishes what the two hint edits leave open: they change the board without settling, so a hint
// that fills the last cell is noticed as a solve here.
SessionChange PuzzleSession::afterHintStep() {
    bs.recompute();
    return settle();
}

SessionChange PuzzleSession::reward(int coins) {
    addCoins(coins);
    SessionChange c;
    c.done = c.coins = true;
    return c;
}

// =============================================================================
// The clock, the solve, saving
// =============================================================================

void PuzzleSession::setPaused(bool on) {
    if (on == paused_) return;
    if (on) {
        // Banks the running span in whole seconds: 90,500,000 microseconds add 90. paused_ must be
        // set before save(), whose tick() would otherwise add the same span a second time.
        baseSec_ += (int)((now() - clockStart_) / 1000000);
        paused_ = true;
        save();
    } else {
        paused_ = false;
        // A new span starts here, so the time spent paused is not counted.
        clockStart_ = now();
    }
    tick();
}

void PuzzleSession::tick() {
    if (making()) return;  // the clock starts with the puzzle
    if (solved_) return;   // the time stops at the solve
    // Worked out afresh from the banked seconds each time, so it does not matter how often tick()
    // runs.
    int sec = baseSec_;
    if (!paused_) sec += (int)((now() - clockStart_) / 1000000);
    elapsedSec_ = sec;
}

SessionChange PuzzleSession::settle() {
    SessionChange c;
    if (!bs.isFull()) {
        // A board that is no longer full may be solved, and recorded, again.
        solved_ = false;
        return c;
    }
    if (solved_ || !bs.isSolved()) return c;
    // The last reading has to come before solved_ is set, because tick() does nothing after that.
    tick();
    solved_ = true;
    outcome_ = recordSolve(choice_, {elapsedSec_, hintUsed_, bs.usedUndo, bs.usedCandidates, bs.lastNumber});
    tellChoice();
    record_.drop();
    c.solved = true;
    if (outcome_.challengeCoins > 0) c.coins = true;
    return c;
}

void PuzzleSession::save() {
    tick();
    record_.write(choice_, bs, hintUsed_, elapsedSec_, solved_);
}

void PuzzleSession::leave() {
    if (making()) {
        // The search stops, nothing is saved.
        stopMaking();
    } else {
        save();
        // save() may just have emptied the record, as when every move was undone; release() then
        // removes its key.
        record_.release();
    }
    // Cleared last, since save() can note the record and so set this key again.
    keys::puzzleOnShow.set("");
}

// =============================================================================
// Making a random or rank puzzle
// =============================================================================

SessionChange PuzzleSession::startMaking() {
    stopMaking();
    // A fresh seed from the random device each time.
    job_ = std::make_unique<PuzzleJob>(choice_.difficulty, g_rd());
    makingSince_ = now();
    selectOneWhenMade_ = false;
    // The board stands empty until the puzzle is there.
    bs.initBoard(std::string(81, '.'));
    solved_ = false;
    SessionChange c;
    c.done = c.making = true;
    return c;
}

bool PuzzleSession::madeYet() const { return job_ && job_->ready(); }

int64_t PuzzleSession::makingMicros() const { return now() - makingSince_; }

SessionChange PuzzleSession::stepMaking() {
    // Each call gives the search one slice of time; until it finishes, the change is empty.
    if (!job_ || !job_->step(PuzzleJob::kFrameStepMicros)) return {};
    // Copied out first, as stopMaking() destroys the job.
    std::string puzzle = job_->puzzle();
    stopMaking();
    SessionChange c = load(puzzle);
    if (selectOneWhenMade_) bs.apply(Move::select(1, keys::numberBtn2.get() != 0));
    selectOneWhenMade_ = false;
    return c;
}

void PuzzleSession::stopMaking() { job_.reset(); }  // cancels and waits for the attempt in hand

// Blocks the caller in rounds of 500 microseconds: 100 ms makes 200 rounds, though a sleep may
// last longer. The finished puzzle is not loaded here; stepMaking() does that.
void PuzzleSession::waitForPuzzle(int maxMillis) {
    for (int k = 0; k < 2 * maxMillis; ++k) {
        if (!making() || madeYet()) return;
        if (job_->runs() == PuzzleJob::Runs::InSteps)
            job_->step(500);
        else
            std::this_thread::sleep_for(std::chrono::microseconds(500));
    }
}

}  // namespace play
