// BBoard99: the puzzle generator. Its draws (EngineRandom.cpp) come from the
// instance's generator, m_random.
#include "board/BBoard99.h"

#include "board/FastSolve.h"

#include <atomic>
#include <chrono>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#include <cstring>
#include <memory>
#include <thread>
#include <utility>
#include <vector>
#if defined(__linux__)
#include <sched.h>
#endif

EngineRandom& BBoard99::engineRandom() { return EngineRandom::shared(); }

// The standard MT19937 initialisation (EngineRandom::seed).
void BBoard99::setSeed(int seed) { EngineRandom::shared().seed(static_cast<uint32_t>(seed)); }

bool BBoard99::randCoin() { return EngineRandom::shared().coin(); }

uint32_t BBoard99::randUniform(uint32_t d) { return EngineRandom::shared().uniform(d); }

void BBoard99::randShuffle(uint16_t* a, int n) { EngineRandom::shared().shuffle(a, n); }
void BBoard99::randShuffle(uint8_t* a, int n) { EngineRandom::shared().shuffle(a, n); }

// ---- random complete grid ---------------------------------------------------------

namespace {

// The digits placed so far in each row, column and block.
struct HouseDigits {
    uint16_t row[9], col[9], block[9];
};

// genQuest(depth) as specified, with the candidates of each cell taken from the house
// masks when there are some (every cell from depth on empty) instead of its 27 reads.
bool fillFrom(BBoard99& b, int depth, HouseDigits* h) {
    if (depth > 80) return true;
    const int r = depth / 9, c = depth % 9, k = 3 * (r / 3) + c / 3;
    const uint16_t cand = h ? static_cast<uint16_t>(ALL_CANDIDATES & ~(h->row[r] | h->col[c] | h->block[k]))
                            : b.calcCandidate(depth);
    if (cand == 0) return false;
    const size_t s = b.m_candStack.size();
    for (int d = 1; d <= 9; ++d)
        if (cand & (1u << (d - 1))) b.m_candStack.push_back(static_cast<uint16_t>(1u << (d - 1)));
    const size_t n = b.m_candStack.size() - s;
    b.m_random->shuffle(b.m_candStack.data() + s, static_cast<int>(n));
    for (size_t i = 0; i < n; ++i) {
        const uint16_t e = b.m_candStack[s + i];
        b.m_cell[depth] = e;
        if (h) {
            h->row[r] |= e;
            h->col[c] |= e;
            h->block[k] |= e;
        }
        if (fillFrom(b, depth + 1, h)) return true;
        if (h) {
            h->row[r] &= static_cast<uint16_t>(~e);
            h->col[c] &= static_cast<uint16_t>(~e);
            h->block[k] &= static_cast<uint16_t>(~e);
        }
    }
    b.m_cell[depth] = 0;
    b.m_candStack.resize(s);
    return false;
}

// Per 9-bit mask: nibble i (i = 0..8) the index of its i-th lowest set bit, bits 36-39
// the number of set bits.
struct DigitLists {
    uint64_t packed[512];
};

constexpr DigitLists makeDigitLists() {
    DigitLists t{};
    for (int m = 0; m < 512; ++m) {
        uint64_t p = 0;
        int n = 0;
        for (int k = 0; k < 9; ++k)
            if ((m >> k) & 1) p |= static_cast<uint64_t>(k) << (4 * n++);
        t.packed[m] = p | static_cast<uint64_t>(n) << 36;
    }
    return t;
}

constexpr DigitLists kDigitLists = makeDigitLists();

// Row, column and block of every cell.
struct CellHouse {
    uint8_t row[N_CELLS], col[N_CELLS], block[N_CELLS];
};

constexpr CellHouse makeCellHouse() {
    CellHouse t{};
    for (int i = 0; i < N_CELLS; ++i) {
        t.row[i] = static_cast<uint8_t>(i / 9);
        t.col[i] = static_cast<uint8_t>(i % 9);
        t.block[i] = static_cast<uint8_t>(3 * (i / 27) + (i % 9) / 3);
    }
    return t;
}

constexpr CellHouse kCellHouse = makeCellHouse();

// genQuest(0) on an empty grid, the same draws and the same grid, as a loop over the
// cells with each cell's shuffled digits (as indices 0..8, taken from a table in
// increasing order) in a local table instead of m_candStack (which the caller leaves
// empty anyway): the random grid is made once per attempt, and the recursion with its
// vector was a tenth of the generator's time.
void fillEmptyGrid(BBoard99& b) {
    HouseDigits h{};
    uint8_t digits[N_CELLS][9];
    int count[N_CELLS], next[N_CELLS];
    int depth = 0;
    bool fresh = true;  // depth has just been entered (else its last digit failed)
    for (;;) {
        const int r = kCellHouse.row[depth], c = kCellHouse.col[depth], k = kCellHouse.block[depth];
        if (fresh) {
            const uint32_t cand = ALL_CANDIDATES & ~(h.row[r] | h.col[c] | h.block[k]);
            if (!cand) {
                --depth;
                fresh = false;
                continue;
            }
            const uint64_t list = kDigitLists.packed[cand];
            const int n = static_cast<int>(list >> 36);
            for (int i = 0; i < n; ++i) digits[depth][i] = static_cast<uint8_t>((list >> (4 * i)) & 15u);
            b.m_random->shuffle(digits[depth], n);
            count[depth] = n;
            next[depth] = 0;
        } else {
            const uint16_t e = static_cast<uint16_t>(1u << digits[depth][next[depth]++]);
            h.row[r] &= static_cast<uint16_t>(~e);
            h.col[c] &= static_cast<uint16_t>(~e);
            h.block[k] &= static_cast<uint16_t>(~e);
        }
        if (next[depth] == count[depth]) {
            // Every digit failed: the cell empties and the one before tries its next.
            b.m_cell[depth] = 0;
            --depth;
            fresh = false;
            continue;
        }
        const uint16_t e = static_cast<uint16_t>(1u << digits[depth][next[depth]]);
        b.m_cell[depth] = e;
        h.row[r] |= e;
        h.col[c] |= e;
        h.block[k] |= e;
        if (depth == N_CELLS - 1) return;
        ++depth;
        fresh = true;
    }
}

}  // namespace

bool BBoard99::genQuest(int depth) {
    // A cell's candidates are 0x1FF without what its houses hold. With every cell from
    // depth on empty (always, from the removers) that is what the earlier cells hold,
    // kept as masks while the grid fills; otherwise each cell reads its houses.
    bool emptyAhead = depth >= 0;
    for (int i = depth; emptyAhead && i < N_CELLS; ++i) emptyAhead = m_cell[i] == 0;
    if (!emptyAhead) return fillFrom(*this, depth, nullptr);
    HouseDigits h{};
    for (int i = 0; i < depth && i < N_CELLS; ++i) {
        const int r = i / 9, c = i % 9;
        h.row[r] |= m_cell[i];
        h.col[c] |= m_cell[i];
        h.block[3 * (r / 3) + c / 3] |= m_cell[i];
    }
    return fillFrom(*this, depth, &h);
}

namespace {

// Step 1 of both removers: a fresh random grid becomes the puzzle and the answer.
void startFromRandomGrid(BBoard99& b) {
    for (int i = 0; i < N_CELLS; ++i) b.m_cell[i] = 0;
    b.m_candStack.clear();
    fillEmptyGrid(b);
    std::memcpy(b.m_quest, b.m_cell, sizeof b.m_quest);
    std::memcpy(b.m_ans, b.m_cell, sizeof b.m_ans);
}

int countBlanks(const uint16_t q[81]) {
    int n = 0;
    for (int i = 0; i < N_CELLS; ++i) n += q[i] == 0;
    return n;
}

// What one attempt knows while it removes clues.
//
// failed: groups whose removal already failed, by representative cell. Clues only ever
// go during an attempt, and fewer clues never make a puzzle unique again, so such a
// removal would fail again: it is skipped without a test.
//
// grid: the complete grid the attempt started from, the only solution of every puzzle
// it keeps. A removal is then tested by looking for a solution that differs from the
// grid in one of the removed cells (fastOnlySolution), which is what the uniqueness
// test answers but without its first solution, which nobody reads here (m_ans keeps
// the grid, the puzzle's answer).
//
// Nothing drawn or kept depends on either shortcut, so the puzzles are the same.
struct KnownFailures {
    // Right after the attempt's grid became its puzzle.
    explicit KnownFailures(const BBoard99& b) : fast(BBoard99::usesFastUniqueness()) {
        if (fast) fastSolvedGrid(b.m_quest, grid);
    }
    bool failed[81] = {};
    SolvedGrid grid;
    bool fast;  // the fast uniqueness test is on: test against the grid
};

// An attempt on a worker thread whose result is no longer wanted (see ParallelAttempts):
// its removals all fail from then on, which ends it soon. Null on other threads.
struct AttemptCancel {
    const std::atomic<long>* cancelledRound = nullptr;
    long round = 0;
    bool cancelled() const { return cancelledRound && cancelledRound->load(std::memory_order_relaxed) >= round; }
};
thread_local AttemptCancel t_cancel;

// Blanks the group's cells, tests, and puts the clues back when uniqueness is lost.
bool removeGroup(BBoard99& b, const int* cells, int n, KnownFailures* known) {
    if (known && known->failed[cells[0]]) return false;
    if (t_cancel.cancelled()) return false;
    uint16_t saved[4];
    for (int k = 0; k < n; ++k) {
        saved[k] = b.m_quest[cells[k]];
        b.m_quest[cells[k]] = 0;
    }
    if (known && known->fast ? fastOnlySolution(b.m_quest, known->grid, cells, n) : b.checkCandPruDtm())
        return true;
    for (int k = 0; k < n; ++k) b.m_quest[cells[k]] = saved[k];
    if (known) known->failed[cells[0]] = true;
    return false;
}

// The centre is its own group in both symmetries; it is tried once, last.
void tryCentre(BBoard99& b, KnownFailures& known) {
    static const int kCentre[1] = {40};
    if (known.fast) {
        removeGroup(b, kCentre, 1, &known);
        return;
    }
    const uint16_t keep = b.m_quest[40];
    b.m_quest[40] = 0;
    if (!b.checkCandPruDtm()) b.m_quest[40] = keep;
}

// One greedy diagonal-symmetric removal (see tryRemove1SymX2).
bool removeOneSymX2(BBoard99& b, std::vector<uint8_t>& list, KnownFailures* known) {
    b.m_random->shuffle(list.data(), static_cast<int>(list.size()));
    if (list.empty()) return false;
    for (size_t k = 0; k < list.size(); ++k) {
        const int e = list[k];
        const int r = e / 9, c = e % 9;
        int cells[4], nc;
        if (c == r) {
            cells[0] = 9 * r + r;
            cells[1] = 9 * (8 - r) + (8 - r);
            nc = 2;
        } else if (c == 8 - r) {
            cells[0] = 9 * r + (8 - r);
            cells[1] = 9 * (8 - r) + r;
            nc = 2;
        } else {
            cells[0] = 9 * r + c;
            cells[1] = 9 * c + r;
            cells[2] = 9 * (8 - c) + (8 - r);
            cells[3] = 9 * (8 - r) + (8 - c);
            nc = 4;
        }
        if (removeGroup(b, cells, nc, known)) {
            list.erase(list.begin() + static_cast<std::ptrdiff_t>(k));
            return true;
        }
    }
    return false;
}

}  // namespace

// ---- clue removal, mirror symmetry ------------------------------------------------

bool BBoard99::genQuestGreedySym2(int limit) {
    startFromRandomGrid(*this);
    KnownFailures known(*this);
    // Representatives: rows 0..3 x columns 0..4, then (4,0)..(4,3).
    uint8_t list[24];
    int n = 0;
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 5; ++c) list[n++] = static_cast<uint8_t>(9 * r + c);
    for (int c = 0; c < 4; ++c) list[n++] = static_cast<uint8_t>(36 + c);
    for (;;) {
        m_random->shuffle(list, n);
        bool scanReachedEnd = true;
        for (int k = 0; k < n; ++k) {
            const int e = list[k];
            if (m_quest[e] == 0) continue;
            const int r = e / 9, c = e % 9;
            int cells[4], nc;
            if (r == 4) {
                cells[0] = 36 + c;
                cells[1] = 36 + 8 - c;
                nc = 2;
            } else if (c == 4) {
                cells[0] = 9 * r + 4;
                cells[1] = 9 * (8 - r) + 4;
                nc = 2;
            } else {
                cells[0] = 9 * r + c;
                cells[1] = 9 * r + 8 - c;
                cells[2] = 9 * (8 - r) + c;
                cells[3] = 9 * (8 - r) + 8 - c;
                nc = 4;
            }
            if (removeGroup(*this, cells, nc, &known)) {
                // Erase the entry; the scan has ended at the list's end when it was
                // the last one.
                scanReachedEnd = k == n - 1;
                for (int j = k; j + 1 < n; ++j) list[j] = list[j + 1];
                --n;
                break;
            }
        }
        if (limit < N_CELLS && countBlanks(m_quest) > limit) break;  // 81: never
        if (scanReachedEnd) break;
    }
    tryCentre(*this, known);
    return true;
}

// ---- clue removal, diagonal symmetry ----------------------------------------------

bool BBoard99::tryRemove1SymX2(std::vector<uint8_t>& list) { return removeOneSymX2(*this, list, nullptr); }

bool BBoard99::genQuestGreedySymX2(int limit) {
    startFromRandomGrid(*this);
    // Representatives: row r from (r,r) to (r,8-r), r = 0..3.
    std::vector<uint8_t> list;
    list.reserve(24);
    for (int r = 0; r < 4; ++r)
        for (int c = r; c <= 8 - r; ++c) list.push_back(static_cast<uint8_t>(9 * r + c));
    KnownFailures known(*this);
    for (;;) {
        if (!removeOneSymX2(*this, list, &known)) break;
        if (limit < N_CELLS && countBlanks(m_quest) > limit) break;  // 81: never
    }
    tryCentre(*this, known);
    return true;
}

// ---- generation by grade ----------------------------------------------------------

namespace {

// Whether the grade of puzzle q is certain to fall below minScore without grading it:
// the grader takes singles before any other technique, so on a puzzle that singles
// alone finish it uses nothing else, and each blank then scores at most 3 (a Naked
// Single). Most attempts at the upper levels are such puzzles; the test costs a
// fraction of grading them.
bool singlesFallShort(const uint16_t q[81], int minScore) {
    return 3 * countBlanks(q) < minScore && fastSolvedBySingles(q);
}

// One attempt of genQuestWithin: true with its grade when it falls in the band.
bool oneAttempt(BBoard99& b, int limit, int minScore, int maxScore, int* grade) {
    if (b.m_random->coin())
        b.genQuestGreedySym2(limit);
    else
        b.genQuestGreedySymX2(limit);
    if (singlesFallShort(b.m_quest, minScore)) return false;
    const int d = b.calcDifficulty(false);
    if (minScore <= d && d < maxScore) {
        *grade = d;
        return true;
    }
    return false;
}

#if !defined(__EMSCRIPTEN__) || defined(__EMSCRIPTEN_PTHREADS__)
#define VELVANE_GEN_THREADS 1
#endif

int g_generatorThreads = 1;  // see setGeneratorThreads

#ifdef VELVANE_GEN_THREADS

// ---- attempts on several cores ----------------------------------------------------
//
// Each attempt draws where the one before stopped, and how far that is depends on its
// uniqueness tests: the removers shuffle their list of 24 groups once per round, a
// round ends with its first removal, and the attempt ends with a round that removes
// nothing (the mirror remover also with a removal at the end of its list). The draws
// of the next attempt are known once the number of rounds R is, and R is seldom far
// from its usual value (three values cover 93% of the attempts). So while one core makes
// attempt k, each other core makes attempt k + 1 as it would follow k after one of the
// likely R: its coin and grid (the draws of k that do not depend on the tests), R
// shuffles, then the attempt itself. The guess that starts where k really ends is
// kept, and with it two attempts are done in the time of one; otherwise the next round
// starts from the end of k. Nothing else is shared, so the first accepted attempt is
// the one a single core would accept; the caller then makes that attempt again on its
// own board, which leaves the board and its generator exactly as one core would.

constexpr int kMaxThreads = 4;

// Waiting in a spin loop: the rounds are some 20 us long, far shorter than a sleep and
// a wake-up. A wait that lasts 2 ms means the threads do not have cores of their own
// (the device is busy with other work): the caller then goes on alone.
class Spin {
public:
    // False once the wait has lasted too long.
    bool operator()() {
#if defined(__SSE2__)
        _mm_pause();
#endif
        if (++turns_ % 256) return true;
        const auto now = std::chrono::steady_clock::now();
        if (turns_ == 256) since_ = now;
        return now - since_ < std::chrono::milliseconds(2);
    }

private:
    long turns_ = 0;
    std::chrono::steady_clock::time_point since_;
};

constexpr int kSerialAttempts = 64;  // easy levels are done before threads would pay

// The rounds of an attempt by remover (mirror first), likeliest first.
constexpr int kLikelyRounds[2][kMaxThreads - 1] = {{16, 17, 15}, {17, 16, 18}};

struct Probe {
    EngineRandom start{1u};  // where the guessed attempt k + 1 starts
    EngineRandom end{1u};    // and where it ends
    BBoard99 board;
    bool accepted = false;
    // Apart from the rest (and each other), which the worker writes all the time: the
    // main thread reads them while it waits.
    alignas(64) std::atomic<long> started{0};  // the round whose `start` is in place
    alignas(64) std::atomic<long> finished{0}; // the round whose `end` and `accepted` are
    alignas(64) std::atomic<long> cancelled{0};  // the last round whose result is not wanted
    char pad[64 - sizeof(std::atomic<long>)];
};

class ParallelAttempts {
public:
    ParallelAttempts(int workers, int limit, int minScore, int maxScore)
        : workers_(workers), limit_(limit), minScore_(minScore), maxScore_(maxScore) {
        for (int j = 0; j < workers_; ++j) threads_.emplace_back([this, j] { work(j); });
    }
    ~ParallelAttempts() {
        stop_.store(true, std::memory_order_release);
        for (std::thread& t : threads_) t.join();
    }

    // From the generator's place `from`, the first attempt that is accepted: true with
    // `from` at its start; false when the threads had to wait too long for their cores,
    // with `from` at the start of an attempt not yet made, to go on from alone. A round
    // waits for the guess that proves right only, not for the others: a worker still busy
    // with a wrong guess starts the next round late.
    bool findFirst(EngineRandom& from) {
        cur_ = from;
        BBoard99 mine;
        for (long r = 1;; ++r) {
            round_.store(r, std::memory_order_release);
            mineRandom_ = cur_;  // attempt k on this thread
            mine.useRandom(mineRandom_);
            int grade = 0;
            const bool accepted = oneAttempt(mine, limit_, minScore_, maxScore_, &grade);
            // Every worker has read cur_ once its guess is in place.
            int hit = -1;
            bool late = false;
            for (int j = 0; j < workers_ && !late; ++j) {
                for (Spin spin; !late && probes_[j].started.load(std::memory_order_acquire) < r;) late = !spin();
                if (!late && hit < 0 && probes_[j].start.samePlace(mineRandom_)) hit = j;
            }
            // The wrong guesses are dropped where they are.
            for (int j = 0; j < workers_; ++j)
                if (j != hit || accepted || late) probes_[j].cancelled.store(r, std::memory_order_relaxed);
            if (accepted) {
                from = cur_;
                return true;
            }
            if (late) {
                from = mineRandom_;
                return false;
            }
            if (hit < 0) {
                cur_ = mineRandom_;
                continue;
            }
            Probe& p = probes_[hit];
            for (Spin spin; !late && p.finished.load(std::memory_order_acquire) < r;) late = !spin();
            if (late) {
                p.cancelled.store(r, std::memory_order_relaxed);
                from = mineRandom_;
                return false;
            }
            if (p.accepted) {
                from = p.start;
                for (int j = 0; j < workers_; ++j) probes_[j].cancelled.store(r, std::memory_order_relaxed);
                return true;
            }
            cur_ = p.end;
        }
    }

private:
    void work(int j) {
        long seen = 0;
        Probe& p = probes_[j];
        t_cancel.cancelledRound = &p.cancelled;
        for (;;) {
            long r;
            for (Spin spin; (r = round_.load(std::memory_order_acquire)) == seen;) {
                if (stop_.load(std::memory_order_acquire)) return;
                spin();
            }
            seen = r;
            t_cancel.round = r;
            // The draws of attempt k that its tests do not decide, then R shuffles.
            p.start = cur_;
            p.board.useRandom(p.start);
            const bool mirror = p.start.coin();
            for (int i = 0; i < N_CELLS; ++i) p.board.m_cell[i] = 0;
            fillEmptyGrid(p.board);
            uint8_t list[24] = {};
            for (int i = 0; i < kLikelyRounds[mirror ? 0 : 1][j]; ++i) p.start.shuffle(list, 24 - i);
            p.started.store(r, std::memory_order_release);
            p.end = p.start;
            p.board.useRandom(p.end);
            int grade = 0;
            p.accepted = oneAttempt(p.board, limit_, minScore_, maxScore_, &grade);
            p.finished.store(r, std::memory_order_release);
        }
    }

    const int workers_;
    const int limit_, minScore_, maxScore_;
    Probe probes_[kMaxThreads - 1];
    std::vector<std::thread> threads_;
    EngineRandom cur_{1u};  // the start of attempt k, read by each worker as its round starts
    EngineRandom mineRandom_{1u};
    alignas(64) std::atomic<long> round_{0};  // the workers read these while they wait
    std::atomic<bool> stop_{false};
    char pad_[64 - sizeof(std::atomic<long>) - sizeof(std::atomic<bool>)];
};

// The cores this process may run on (a process pinned to some is held to them).
int usableCores() {
#if defined(__linux__)
    cpu_set_t set;
    if (sched_getaffinity(0, sizeof set, &set) == 0) return CPU_COUNT(&set);
#endif
    return static_cast<int>(std::thread::hardware_concurrency());
}

int workerThreads() {
    int n = g_generatorThreads;
    if (n <= 0) n = usableCores();
    if (n > kMaxThreads) n = kMaxThreads;
    return n - 1;
}

#endif

}  // namespace

void BBoard99::setGeneratorThreads(int n) { g_generatorThreads = n; }

int BBoard99::genQuest(int limit, int minScore, int maxScore) {
    int d = 0;
    genQuestWithin(limit, minScore, maxScore, 0, &d);
    return d;
}

bool BBoard99::genQuestWithin(int limit, int minScore, int maxScore, long attempts, int* grade) {
    long n = 0;
#ifdef VELVANE_GEN_THREADS
    if (attempts <= 0 && workerThreads() > 0) {
        for (; n < kSerialAttempts; ++n)
            if (oneAttempt(*this, limit, minScore, maxScore, grade)) return true;
        // The accepted attempt is then made again here, or the search goes on here.
        EngineRandom at = *m_random;
        std::make_unique<ParallelAttempts>(workerThreads(), limit, minScore, maxScore)->findFirst(at);
        *m_random = at;
    }
#endif
    for (; attempts <= 0 || n < attempts; ++n)
        if (oneAttempt(*this, limit, minScore, maxScore, grade)) return true;
    return false;
}
