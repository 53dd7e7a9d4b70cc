// Puzzles made away from the frame, so the screen that waits for them keeps
// drawing and answering. On the desktop the job runs on a thread of its
// own. The browser build has no threads: there the job runs in steps on the
// main loop, the waiting screen calling step() once a frame, which makes
// attempts for a few milliseconds and returns.
//
// Either way the job's board draws from a generator of its own seeded with
// `seed`, one attempt at a time, so the puzzles are exactly those the
// blocking makers give from the same seed: makeRandomQuestion(board,
// difficulty, seed) for one random puzzle, fillDailyQuestions(questions,
// seed) for a list of rows.
//
//     PuzzleJob job(difficulty, g_rd());
//     ... each frame: if (job.step(PuzzleJob::kFrameStepMicros)) initBoard(job.puzzle());
//
// cancel() (and the destructor) stops the search after the attempt in
// hand, at most a few milliseconds; the destructor waits for the thread.
#pragma once

#include <atomic>
#include <cstdint>
#include <string>
#include <thread>
#include <vector>

#include "board/BBoard99.h"
#include "board/EngineRandom.h"
#include "puzzles/Levels.h"

class PuzzleJob {
public:
    enum class Runs { OnThread, InSteps };
#ifdef __EMSCRIPTEN__
    static constexpr Runs kThisBuild = Runs::InSteps;
#else
    static constexpr Runs kThisBuild = Runs::OnThread;
#endif
    // What a screen that waits gives step() each frame: the frame's own
    // work stays well within a 60 Hz refresh beside it.
    static constexpr int64_t kFrameStepMicros = 6000;

    // One puzzle of the random mode's `difficulty` (genParamsFor).
    PuzzleJob(int difficulty, uint32_t seed, Runs runs = kThisBuild);
    // One puzzle per row, in order. An entry of `kept` that is not empty
    // stays as it is and draws nothing (kept may be shorter than rows).
    PuzzleJob(std::vector<GenParams> rows, uint32_t seed, std::vector<std::string> kept, Runs runs = kThisBuild);
    ~PuzzleJob();
    PuzzleJob(const PuzzleJob&) = delete;
    PuzzleJob& operator=(const PuzzleJob&) = delete;

    int size() const { return static_cast<int>(rows_.size()); }
    // Entry i is there: kept, or made.
    bool has(int i) const { return i >= 0 && i < size() && (i < made_.load(std::memory_order_acquire) || kept_[i]); }
    bool ready() const { return made_.load(std::memory_order_acquire) == size(); }
    // Entry i (81 characters) once has(i); empty before.
    std::string puzzle(int i = 0) const { return has(i) ? puzzles_[i] : std::string(); }
    void cancel();

    // For tests of a screen while its puzzle is being made, however quick
    // the machine: while held, no job makes an attempt (one on a thread
    // waits, step() returns at once) until released or cancelled.
    static void holdForTests(bool held);

    // A job that runs in steps makes attempts on the calling thread until it
    // is done or `budgetMicros` have passed (at least one attempt); a job on
    // a thread does nothing here. Returns ready().
    bool step(int64_t budgetMicros);
    Runs runs() const { return runs_; }
    // Waits for the job to be done (runs the steps here when it runs in
    // steps); for tools and tests, never a frame.
    void finish();

private:
    // Attempts until done or cancelled.
    void runAll();
    // One attempt at the first entry not yet there; false when none is left.
    bool attempt();
    void publish(int from);
    // Waits while jobs are held; false when this one was cancelled.
    bool waitWhileHeld();

    Runs runs_;
    std::vector<GenParams> rows_;
    std::vector<std::string> puzzles_;
    std::vector<bool> kept_;
    EngineRandom random_;
    BBoard99 board_;
    std::atomic<bool> cancel_{false};
    std::atomic<int> made_{0};  // entries before it are there
    int next_ = 0;              // the entry in hand (the worker's own)
    std::thread thread_;
};
