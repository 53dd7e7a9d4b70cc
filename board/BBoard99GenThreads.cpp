// BBoard99: the generator's attempts made ahead on other threads.
//
// Each attempt draws where the one before stopped, and how far that is depends on its
// uniqueness tests only through the number of rounds R it made (skipAttempt): its coin
// and its grid draw the same whatever the tests say, and round i shuffles 24 - i
// representatives. R is seldom far from its usual value (the three likeliest cover
// about 93% of the attempts), so an attempt whose start is known can have its
// successors guessed at once: the attempt that follows it after R rounds, for the
// likeliest R, and theirs after them. Every thread (the caller's too) takes the guess
// likeliest to be needed that no thread has taken, makes it and reports how it ended.
// When the attempt known to be next ends, its successor is the guess with its R, made
// or being made, and every other guess below it is dropped; when it was not guessed it
// is made next. Nothing else is shared, so the first accepted attempt is the one a
// single thread would accept; the caller then makes that attempt again on its own
// board, which leaves the board and its generator exactly as one thread would.
#include "board/GenAttempt.h"

#ifdef VELVANE_GEN_THREADS

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__linux__)
#include <sched.h>
#endif

namespace genattempt {

int usableCores() {
#if defined(__linux__)
    cpu_set_t set;
    if (sched_getaffinity(0, sizeof set, &set) == 0) return CPU_COUNT(&set);
#endif
    return static_cast<int>(std::thread::hardware_concurrency());
}

namespace {

constexpr int kMaxThreads = 4;
constexpr int kMaxRounds = 25;  // 24 removals and a last round that finds none
constexpr int kGuesses = 4;     // successors guessed per attempt
constexpr int kMaxNodes = 32;
constexpr int kMaxDepth = 3;        // guesses below the attempt known to be next
constexpr double kMinChance = 0.02;  // a guess less likely than this is not worth a core
constexpr double kDepthWeight[kMaxDepth] = {1.0, 0.6, 0.36};
constexpr int kDropped = -2;         // the parent of a node out of the tree

inline void pause() {
#if defined(__SSE2__)
    _mm_pause();
#endif
}

// A spin that gives the core away now and then: where the threads share cores with
// each other or with other work, the thread a spinner waits for needs it.
inline void waitABit(long spins) {
    pause();
    if (spins % 256 == 0) std::this_thread::yield();
}

// The rounds are some 10 us long, far shorter than a sleep and a wake-up: the search's
// few shared fields are guarded by a spin lock.
class SpinLock {
public:
    void lock() {
        while (held_.exchange(true, std::memory_order_acquire))
            for (int spins = 1; held_.load(std::memory_order_relaxed); ++spins) waitABit(spins);
    }
    void unlock() { held_.store(false, std::memory_order_release); }

private:
    std::atomic<bool> held_{false};
};

// One attempt: the one known to be next (the root) or a guess below it.
struct Node {
    EngineRandom start{1u};  // written by its first runner before `startKnown`
    Watch watch;             // its first runner's
    // The rest under the lock.
    bool used = false;
    int parent = -1;     // -1: the root; kDropped: out of the tree, still being made
    int rounds = 0;      // the parent's rounds this guess assumes
    int runners = 0;     // threads making it
    bool startKnown = false;
    bool mirror = false;  // with startKnown
    bool done = false;
    bool accepted = false;  // with done
    int endRounds = 0;      // with done
    uint32_t guessed = 0;   // bit r: a child guessing r rounds exists

    // Under the lock, before the node is in the tree.
    void reuse(int parentId, int roundsGuessed) {
        used = true;
        parent = parentId;
        rounds = roundsGuessed;
        runners = 0;
        startKnown = done = accepted = false;
        guessed = 0;
        watch.cancel.store(false, std::memory_order_relaxed);
        watch.progress.store(0, std::memory_order_relaxed);
        watch.open.store(24, std::memory_order_relaxed);
        watch.gridDrawn.store(false, std::memory_order_relaxed);
    }
};

class Search {
public:
    Search(int limit, int minScore, int maxScore, const long roundsSeen[2][26])
        : limit_(limit), minScore_(minScore), maxScore_(maxScore) {
        for (Node& n : nodes_) n.watch.news = &version_;
        std::memcpy(seen_, roundsSeen, sizeof seen_);
        for (int m = 0; m < 2; ++m) rank(m);
    }

    void setRoot(const EngineRandom& from) {
        Node& n = nodes_[0];
        n.reuse(-1, 0);
        n.start = from;
        n.mirror = from.nextCoin();
        n.startKnown = true;
        root_ = 0;
    }

    // Makes attempts until the search is over. The caller's thread also watches the
    // root: made on a thread that has waited 2 ms for a core, the root is made here too,
    // and after that has happened twice the search ends and the caller goes on alone
    // from the root (the device is busy with other work).
    void work(BBoard99& board, bool caller) {
        int backups = 0;
        bool idling = false;
        std::chrono::steady_clock::time_point idleSince;
        for (;;) {
            const long v = version_.load(std::memory_order_acquire);
            int id = -1;
            bool fresh = false;
            {
                std::lock_guard<SpinLock> g(lock_);
                if (over_) return;
                id = take(fresh);
            }
            if (id >= 0) {
                idling = false;
                run(board, id, fresh);
                continue;
            }
            if (!idling) {
                idling = true;
                idleSince = std::chrono::steady_clock::now();
            }
            // Also looked at again now and then: the attempts being made narrow down their
            // rounds as they go.
            for (long spins = 1; version_.load(std::memory_order_acquire) == v; ++spins) {
                waitABit(spins);
                if (spins % 256) continue;
                if (!caller || std::chrono::steady_clock::now() - idleSince < std::chrono::milliseconds(2)) {
                    if (spins % 1024 == 0) break;
                    continue;
                }
                std::lock_guard<SpinLock> g(lock_);
                if (over_) return;
                Node& root = nodes_[root_];
                if (root.done || !root.startKnown || root.runners == 0) break;
                if (++backups > 2) {
                    result = root.start;
                    finish();
                    return;
                }
                ++root.runners;
                id = root_;
                break;
            }
            if (id >= 0) {
                idling = false;
                run(board, id, false, true);
            }
        }
    }

    // The caller waits for the other threads to leave before the search goes away.
    void enter() { ++inside_; }
    void leave() { inside_.fetch_sub(1, std::memory_order_release); }
    void waitEmpty() const {
        for (long spins = 1; inside_.load(std::memory_order_acquire) != 0; ++spins) waitABit(spins);
    }

    bool found = false;
    EngineRandom result{1u};  // the start of the accepted attempt, or where to go on from

private:
    // The rounds seen per remover, likeliest first, and how many attempts made at least
    // r rounds.
    void rank(int m) {
        long atLeast = 0;
        for (int r = kMaxRounds; r >= 0; --r) atLeast_[m][r] = atLeast += seen_[m][r];
        atLeast_[m][kMaxRounds + 1] = 0;
        bool taken[kMaxRounds + 1] = {};
        for (int k = 0; k < kGuesses; ++k) {
            int best = -1;
            for (int r = 0; r <= kMaxRounds; ++r)
                if (!taken[r] && seen_[m][r] && (best < 0 || seen_[m][r] > seen_[m][best])) best = r;
            likely_[m][k] = best;
            if (best >= 0) taken[best] = true;
        }
    }

    // Under the lock: the chance that attempt n, being made or made, ends after r
    // rounds: certain or nought once it has ended, else what the attempts seen say of
    // those with as many rounds as n can still make.
    double chanceOfRounds(const Node& n, int r) const {
        if (n.done) return r == n.endRounds ? 1.0 : 0.0;
        const int begun = n.watch.progress.load(std::memory_order_relaxed);
        int most = begun + n.watch.open.load(std::memory_order_relaxed) + 1;
        most = most < kMaxRounds ? most : kMaxRounds;
        if (r < begun || r > most || begun > kMaxRounds) return 0.0;
        const long within = atLeast_[n.mirror][begun] - atLeast_[n.mirror][most + 1];
        return within ? static_cast<double>(seen_[n.mirror][r]) / static_cast<double>(within) : 0.0;
    }

    // That guess id is where the search will be.
    double chanceOf(int id) const {
        double c = 1;
        for (; nodes_[id].parent >= 0 && c > 0; id = nodes_[id].parent)
            c *= chanceOfRounds(nodes_[nodes_[id].parent], nodes_[id].rounds);
        return c;
    }
    int depthOf(int id) const {
        int d = 0;
        for (; nodes_[id].parent >= 0; id = nodes_[id].parent) ++d;
        return d;
    }

    // Under the lock: the work likeliest to be needed, -1 for none. fresh: a new guess,
    // whose start the taker works out.
    int take(bool& fresh) {
        Node& root = nodes_[root_];
        if (!root.done && root.runners == 0 && root.startKnown) {
            ++root.runners;
            fresh = false;
            return root_;
        }
        // Guesses that can no longer be right go first.
        for (int id = 0; id < kMaxNodes; ++id) {
            const Node& n = nodes_[id];
            if (n.used && n.parent >= 0 && chanceOfRounds(nodes_[n.parent], n.rounds) == 0) drop(id);
        }
        double best = kMinChance;
        int from = -1, rounds = -1;
        const auto consider = [&](const Node& n, double c, int r) {
            if (r < 0 || ((n.guessed >> r) & 1u)) return;
            c *= chanceOfRounds(n, r);
            if (c <= best) return;
            best = c;
            from = static_cast<int>(&n - nodes_);
            rounds = r;
        };
        for (int id = 0; id < kMaxNodes; ++id) {
            const Node& n = nodes_[id];
            if (!n.used || n.parent == kDropped || !n.watch.gridDrawn.load(std::memory_order_acquire)) continue;
            const int depth = depthOf(id);
            if (depth >= kMaxDepth) continue;
            // A guess further down pays less: the root's successor left unguessed costs a
            // whole attempt made alone.
            const double c = chanceOf(id) * kDepthWeight[depth];
            if (c <= best) continue;
            if (n.done) {
                consider(n, c, n.endRounds);
                continue;
            }
            for (int k = 0; k < kGuesses; ++k) consider(n, c, likely_[n.mirror][k]);
        }
        if (from < 0) return -1;
        int id = 0;
        while (id < kMaxNodes && nodes_[id].used) ++id;
        if (id == kMaxNodes) return -1;
        Node& parent = nodes_[from];
        Node& n = nodes_[id];
        parent.guessed |= 1u << rounds;
        n.reuse(from, rounds);
        n.runners = 1;
        n.start = parent.watch.afterGrid;  // the taker goes on from there outside the lock
        fresh = true;
        return id;
    }

    // Makes attempt id: a fresh guess has its rounds' shuffles to skip first; a second
    // runner of the root (backup) shares nothing while it runs.
    void run(BBoard99& board, int id, bool fresh, bool backup = false) {
        Node& n = nodes_[id];
        if (fresh) {
            skipRounds(n.start, n.rounds);
            const bool mirror = n.start.nextCoin();
            std::lock_guard<SpinLock> g(lock_);
            n.mirror = mirror;
            n.startKnown = true;
            version_.fetch_add(1, std::memory_order_release);
            if (n.watch.cancel.load(std::memory_order_relaxed)) {
                if (--n.runners == 0) release(id);
                return;
            }
        }
        EngineRandom random = n.start;
        std::unique_ptr<Watch> own;
        if (backup) own = std::make_unique<Watch>();
        t_watch = backup ? own.get() : &n.watch;
        board.useRandom(random);
        int grade = 0;
        Shape shape;
        const bool accepted = oneAttempt(board, limit_, minScore_, maxScore_, &grade, &shape);
        t_watch = nullptr;
        std::lock_guard<SpinLock> g(lock_);
        version_.fetch_add(1, std::memory_order_release);
        --n.runners;
        if (n.watch.cancel.load(std::memory_order_relaxed)) {
            if (n.runners == 0) release(id);
            return;
        }
        if (n.done) return;  // a second runner of the root came in late
        n.done = true;
        n.accepted = accepted;
        n.endRounds = shape.rounds;
        if (id == root_) advance();
    }

    // Under the lock, with the root done: on to its successor, as far as the attempts
    // made allow.
    void advance() {
        while (nodes_[root_].done) {
            Node& root = nodes_[root_];
            if (root.accepted) {
                result = root.start;
                found = true;
                finish();
                return;
            }
            if (root.endRounds <= kMaxRounds) {
                ++seen_[root.mirror][root.endRounds];
                rank(root.mirror);
            }
            int next = -1;
            for (int id = 0; id < kMaxNodes; ++id)
                if (nodes_[id].used && nodes_[id].parent == root_ && nodes_[id].rounds == root.endRounds) next = id;
            const int old = root_;
            if (next < 0) {
                // Not guessed: made next, from where the root ended.
                for (next = 0; next < kMaxNodes && nodes_[next].used; ++next) {
                }
                if (next == kMaxNodes) {  // cannot happen: the root's guesses are below it
                    result = root.start;
                    skipAttempt(result, scratch_, root.endRounds);
                    finish();
                    return;
                }
                Node& n = nodes_[next];
                n.reuse(old, root.endRounds);
                if (root.watch.gridDrawn.load(std::memory_order_acquire)) {
                    n.start = root.watch.afterGrid;
                    skipRounds(n.start, root.endRounds);
                } else {  // made by a second runner, which shares nothing
                    n.start = root.start;
                    skipAttempt(n.start, scratch_, root.endRounds);
                }
                n.mirror = n.start.nextCoin();
                n.startKnown = true;
            }
            nodes_[next].parent = -1;
            root_ = next;
            for (int id = 0; id < kMaxNodes; ++id)
                if (nodes_[id].used && nodes_[id].parent == old) drop(id);
            drop(old);  // a second runner may still be making it
        }
    }

    // Under the lock: the guess and everything below it are no longer wanted.
    void drop(int id) {
        for (int c = 0; c < kMaxNodes; ++c)
            if (nodes_[c].used && nodes_[c].parent == id) drop(c);
        nodes_[id].watch.cancel.store(true, std::memory_order_relaxed);
        nodes_[id].parent = kDropped;
        if (nodes_[id].runners == 0) release(id);
    }
    void release(int id) {
        nodes_[id].used = false;
        nodes_[id].parent = kDropped;
    }

    // Under the lock: the search is over (`result` written); every attempt still being
    // made is dropped.
    void finish() {
        over_ = true;
        version_.fetch_add(1, std::memory_order_release);
        for (Node& n : nodes_) n.watch.cancel.store(true, std::memory_order_relaxed);
    }

    const int limit_, minScore_, maxScore_;
    SpinLock lock_;
    Node nodes_[kMaxNodes];
    int root_ = 0;
    bool over_ = false;
    long seen_[2][kMaxRounds + 1];
    long atLeast_[2][kMaxRounds + 2];
    int likely_[2][kGuesses];
    BBoard99 scratch_;
    std::atomic<long> version_{0};  // moves on whenever there may be new work
    std::atomic<int> inside_{0};
};

// The threads, kept from one search to the next and asleep between searches.
class Pool {
public:
    Pool() {
        for (int j = 0; j < kMaxThreads - 1; ++j) threads_.emplace_back([this, j] { loop(j); });
    }
    ~Pool() {
        {
            std::lock_guard<std::mutex> g(mutex_);
            stop_ = true;
        }
        wake_.notify_all();
        for (std::thread& t : threads_) t.join();
    }

    // One search at a time: false when another caller has the threads.
    bool tryAcquire() { return !busy_.exchange(true, std::memory_order_acquire); }
    void releasePool() { busy_.store(false, std::memory_order_release); }

    // Runs the search on `workers` threads besides the caller's.
    void run(Search& search, int workers) {
        {
            std::lock_guard<std::mutex> g(mutex_);
            search_ = &search;
            workers_ = workers;
            ++job_;
        }
        wake_.notify_all();
        BBoard99 board;
        search.work(board, true);
        {
            std::lock_guard<std::mutex> g(mutex_);
            search_ = nullptr;
        }
        search.waitEmpty();
    }

private:
    void loop(int j) {
        BBoard99 board;
        long seen = 0;
        for (;;) {
            Search* search;
            {
                std::unique_lock<std::mutex> g(mutex_);
                wake_.wait(g, [&] { return stop_ || (job_ != seen && search_ && j < workers_); });
                if (stop_) return;
                seen = job_;
                search = search_;
                search->enter();
            }
            search->work(board, false);
            search->leave();
        }
    }

    std::mutex mutex_;
    std::condition_variable wake_;
    bool stop_ = false;
    Search* search_ = nullptr;
    int workers_ = 0;
    long job_ = 0;
    std::atomic<bool> busy_{false};
    std::vector<std::thread> threads_;
};

Pool& pool() {
    static Pool p;
    return p;
}

}  // namespace

bool findFirstAccepted(EngineRandom& from, int threads, int limit, int minScore, int maxScore,
                       const long roundsSeen[2][26]) {
    if (threads > kMaxThreads) threads = kMaxThreads;
    Pool& p = pool();
    if (threads < 2 || !p.tryAcquire()) return false;
    auto search = std::make_unique<Search>(limit, minScore, maxScore, roundsSeen);
    search->setRoot(from);
    p.run(*search, threads - 1);
    p.releasePool();
    from = search->result;
    return search->found;
}

}  // namespace genattempt

#endif
