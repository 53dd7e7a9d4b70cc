// The generator's attempt as the several-core search needs it (BBoard99Gen.cpp makes
// attempts, BBoard99GenThreads.cpp runs them ahead on other threads). Not for use
// outside the board engine.
#pragma once

#include <atomic>

#include "board/BBoard99.h"

namespace genattempt {

// What the draws of an attempt depend on besides its start: which remover its coin
// chose and how many rounds (one shuffle of the representatives each) it made.
struct Shape {
    bool mirror = false;
    int rounds = 0;
};

// One attempt of genQuestWithin from the board's generator: true with its grade when it
// falls in the band. The shape is written whatever the outcome.
bool oneAttempt(BBoard99& b, int limit, int minScore, int maxScore, int* grade, Shape* shape);

// genQuest(0) on an empty grid (m_cell all 0), the same draws and the same grid.
void fillEmptyGrid(BBoard99& b);

// Where an attempt of `rounds` rounds from `start` leaves the generator, without its
// tests: its coin, its grid, then a shuffle of 24 - i representatives in round i (both
// removers keep 24; a round removes one group, except the last, which may remove none).
// `board` is scratch.
void skipAttempt(EngineRandom& start, BBoard99& board, int rounds);

// Skips `rounds` shuffles of 24 - i representatives (the end of skipAttempt).
void skipRounds(EngineRandom& random, int rounds);

// What an attempt made on this thread shares with the others while it runs (t_watch;
// null: nothing).
struct Watch {
    // Set: its result is no longer wanted; its removals all fail from then on and its
    // grading is left out, which ends it soon.
    std::atomic<bool> cancel{false};
    // The rounds it has begun, a bound from below on its rounds; and the
    // representatives it has neither removed nor failed to remove: each round but the
    // last removes one, so it makes at most progress + open + 1 rounds.
    std::atomic<int> progress{0};
    std::atomic<int> open{24};
    // Where the generator is once its grid is drawn (afterGrid, written before
    // gridDrawn is set): its successors need only their rounds' shuffles from there.
    std::atomic<bool> gridDrawn{false};
    EngineRandom afterGrid{1u};
    // Moved on when the grid is drawn, to tell waiting threads there is new work.
    std::atomic<long>* news = nullptr;
};
extern thread_local Watch* t_watch;

#if !defined(__EMSCRIPTEN__) || defined(__EMSCRIPTEN_PTHREADS__)
#define VELVANE_GEN_THREADS 1
// The cores this process may run on (a process pinned to some is held to them).
int usableCores();
// From the generator's place `from`, with `threads` threads (this one included, 2 or
// more) and the rounds seen so far per remover (roundsSeen[mirror][rounds], at most 25
// rounds): true with `from` at the start of the first attempt that is accepted, the one
// a single thread would accept; false, with `from` at the start of an attempt not yet
// made, when the threads could not be had (another caller has them) or had to wait for
// cores too long: the caller goes on alone from there.
bool findFirstAccepted(EngineRandom& from, int threads, int limit, int minScore, int maxScore,
                       const long roundsSeen[2][26]);
#endif

}  // namespace genattempt
