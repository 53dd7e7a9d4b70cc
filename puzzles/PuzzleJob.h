// A random puzzle made on a thread of its own, so the screen that waits for
// it keeps drawing and answering. The job's board draws from a generator of
// its own seeded with `seed`, and so gives exactly the puzzle that
// makeRandomQuestion(board, difficulty, seed) gives on the main thread.
//
//     PuzzleJob job(difficulty, g_rd());
//     ... each frame: if (job.ready()) initBoard(job.puzzle());
//
// cancel() (and the destructor) stops the search after the attempt in
// hand, at most a few milliseconds; the destructor waits for the thread.
#pragma once

#include <atomic>
#include <cstdint>
#include <string>
#include <thread>

class PuzzleJob {
public:
    PuzzleJob(int difficulty, uint32_t seed);
    ~PuzzleJob();
    PuzzleJob(const PuzzleJob&) = delete;
    PuzzleJob& operator=(const PuzzleJob&) = delete;

    bool ready() const { return ready_.load(std::memory_order_acquire); }
    // The puzzle string (81 characters) once ready(); empty before.
    std::string puzzle() const { return ready() ? puzzle_ : std::string(); }
    void cancel() { cancel_.store(true, std::memory_order_relaxed); }

private:
    void run(int difficulty, uint32_t seed);
    std::atomic<bool> cancel_{false};
    std::atomic<bool> ready_{false};
    std::string puzzle_;
    std::thread thread_;
};
