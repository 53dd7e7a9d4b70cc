#include "puzzles/PuzzleJob.h"

#include <chrono>

PuzzleJob::PuzzleJob(int difficulty, uint32_t seed, Runs runs)
    : PuzzleJob(std::vector<GenParams>{genParamsFor(difficulty)}, seed, {}, runs) {}

PuzzleJob::PuzzleJob(std::vector<GenParams> rows, uint32_t seed, std::vector<std::string> kept, Runs runs)
    : runs_(runs), rows_(std::move(rows)), puzzles_(std::move(kept)), random_(seed) {
    puzzles_.resize(rows_.size());
    for (const std::string& p : puzzles_) kept_.push_back(!p.empty());
    board_.useRandom(random_);
    publish(0);
    if (runs == Runs::OnThread && !ready()) thread_ = std::thread([this] { runAll(); });
}

PuzzleJob::~PuzzleJob() {
    cancel();
    if (thread_.joinable()) thread_.join();
}

void PuzzleJob::publish(int from) {
    while (from < size() && kept_[from]) ++from;
    next_ = from;
    made_.store(from, std::memory_order_release);
}

bool PuzzleJob::attempt() {
    if (next_ >= size()) return false;
    const GenParams& p = rows_[next_];
    int grade = 0;
    // One attempt per call: the attempts and their draws are those of one
    // unbounded search per entry, with a look at the cancel flag between them.
    if (board_.genQuestWithin(p.limit, p.minScore, p.maxScore, 1, &grade)) {
        puzzles_[next_] = board_.qText();
        publish(next_ + 1);
    }
    return next_ < size();
}

void PuzzleJob::runAll() {
    while (!cancel_.load(std::memory_order_relaxed) && attempt()) {
    }
}

bool PuzzleJob::step(int64_t budgetMicros) {
    if (runs_ == Runs::OnThread) return ready();
    using Clock = std::chrono::steady_clock;
    const Clock::time_point end = Clock::now() + std::chrono::microseconds(budgetMicros);
    while (!cancel_.load(std::memory_order_relaxed) && attempt() && Clock::now() < end) {
    }
    return ready();
}

void PuzzleJob::finish() {
    if (runs_ == Runs::OnThread) {
        if (thread_.joinable()) thread_.join();
        return;
    }
    runAll();
}
