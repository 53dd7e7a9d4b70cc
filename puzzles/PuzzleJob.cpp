/*
 * Searches for a list of puzzles one attempt at a time, on a worker thread or in slices on the
 * caller's. Both ways go through attempt(), which stores a find for entry next_ before publish()
 * moves the atomic made_ past it, so a reader that checks made_ first sees a finished string. One
 * hold flag, shared by the jobs under g_holdMutex, keeps work from starting.
 */
#include "puzzles/PuzzleJob.h"

#include <chrono>
#include <condition_variable>
#include <mutex>

namespace {
std::mutex g_holdMutex;
std::condition_variable g_holdChanged; // released, or a job cancelled
bool g_held = false;
}  // namespace

void PuzzleJob::holdForTests(bool held) {
    {
        std::lock_guard<std::mutex> lock(g_holdMutex);
        g_held = held;
    }
    g_holdChanged.notify_all();
}

void PuzzleJob::cancel() {
    cancel_.store(true, std::memory_order_relaxed);
    // Under the lock, so a held worker cannot miss it between its look at
    // the flag and its wait.
    std::lock_guard<std::mutex> lock(g_holdMutex);
    g_holdChanged.notify_all();
}

bool PuzzleJob::waitWhileHeld() {
    std::unique_lock<std::mutex> lock(g_holdMutex);
    g_holdChanged.wait(lock, [this] { return !g_held || cancel_.load(std::memory_order_relaxed); });
    return !cancel_.load(std::memory_order_relaxed);
}

PuzzleJob::PuzzleJob(int difficulty, uint32_t seed, Runs runs)
    : PuzzleJob(std::vector<GenParams>{genParamsFor(difficulty)}, seed, {}, runs) {}

PuzzleJob::PuzzleJob(std::vector<GenParams> rows, uint32_t seed, std::vector<std::string> kept, Runs runs)
    : runs_(runs), rows_(std::move(rows)), puzzles_(std::move(kept)), random_(seed) {
    // Empty strings mark the entries to make: three rows with kept {"", P} give kept_ {false,
    // true, false}.
    puzzles_.resize(rows_.size());
    for (const std::string& p : puzzles_) kept_.push_back(!p.empty());
    board_.useRandom(random_);
    publish(0);
    // Started last, once next_, made_ and the board's generator are set; when every entry was kept
    // there is no thread at all.
    if (runs == Runs::OnThread && !ready()) thread_ = std::thread([this] { runAll(); });
}

PuzzleJob::~PuzzleJob() {
    cancel();
    if (thread_.joinable()) thread_.join();
}

// Steps over kept entries: with entry 1 kept, making entry 0 moves made_ straight to 2. The
// release store pairs with the acquire loads in has() and ready().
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
    if (!waitWhileHeld()) return;
    while (!cancel_.load(std::memory_order_relaxed) && attempt()) {
    }
}

bool PuzzleJob::step(int64_t budgetMicros) {
    if (runs_ == Runs::OnThread) return ready();
    {
        std::lock_guard<std::mutex> lock(g_holdMutex);
        if (g_held) return ready();
    }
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
