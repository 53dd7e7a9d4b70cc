#include "puzzles/PuzzleJob.h"

#include "board/BBoard99.h"
#include "board/EngineRandom.h"
#include "puzzles/Levels.h"

PuzzleJob::PuzzleJob(int difficulty, uint32_t seed) : thread_([this, difficulty, seed] { run(difficulty, seed); }) {}

PuzzleJob::~PuzzleJob() {
    cancel();
    if (thread_.joinable()) thread_.join();
}

void PuzzleJob::run(int difficulty, uint32_t seed) {
    const GenParams p = genParamsFor(difficulty);
    EngineRandom random(seed);
    BBoard99 board;
    board.useRandom(random);
    int grade = 0;
    // One attempt at a time: the attempts and their draws are those of one
    // unbounded search, with a look at the cancel flag between them.
    while (!cancel_.load(std::memory_order_relaxed)) {
        if (board.genQuestWithin(p.limit, p.minScore, p.maxScore, 1, &grade)) {
            puzzle_ = board.qText();
            ready_.store(true, std::memory_order_release);
            return;
        }
    }
}
