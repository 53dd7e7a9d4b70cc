// BBoard99: the puzzle generator. Its draws (EngineRandom.cpp) come from the
// instance's generator, m_random.
#include "board/BBoard99.h"

#include "board/FastSolve.h"
#include "board/GenAttempt.h"

#include <cstring>
#include <vector>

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

// Per 9-bit mask: its set bits' indices in increasing order, and how many there are
// (a cell's list is copied as one nine-byte move, not unpacked digit by digit).
struct DigitLists {
    uint8_t digit[512][9];
    uint8_t count[512];
};

constexpr DigitLists makeDigitLists() {
    DigitLists t{};
    for (int m = 0; m < 512; ++m) {
        int n = 0;
        for (int k = 0; k < 9; ++k)
            if ((m >> k) & 1) t.digit[m][n++] = static_cast<uint8_t>(k);
        t.count[m] = static_cast<uint8_t>(n);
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

}  // namespace

// genQuest(0) on an empty grid, the same draws and the same grid, as a loop over the
// cells with each cell's shuffled digits (as indices 0..8, taken from a table in
// increasing order) in a local table instead of m_candStack (which the caller leaves
// empty anyway): the random grid is made once per attempt, and the recursion with its
// vector was a tenth of the generator's time.
void genattempt::fillEmptyGrid(BBoard99& b) {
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
            const int n = kDigitLists.count[cand];
            std::memcpy(digits[depth], kDigitLists.digit[cand], sizeof digits[depth]);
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
    genattempt::fillEmptyGrid(b);
    if (genattempt::Watch* w = genattempt::t_watch) {
        w->afterGrid = *b.m_random;
        w->gridDrawn.store(true, std::memory_order_release);
        if (w->news) w->news->fetch_add(1, std::memory_order_release);
    }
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
    // What singles decided on the puzzle as it now is (in the test of its last kept
    // removal; none before one): the attempt's puzzle is then judged from there.
    SinglesProgress progress;
};

// The progress of the attempt last made on this thread (KnownFailures::progress), for
// its final puzzle.
thread_local SinglesProgress t_progress;

bool cancelled() { return genattempt::t_watch && genattempt::t_watch->cancel.load(std::memory_order_relaxed); }

// The rounds of the attempt being made on this thread (genattempt::Shape), counted as
// each starts, and shown to the other threads in t_watch.
thread_local int t_rounds = 0;

void startRound() {
    ++t_rounds;
    if (genattempt::t_watch) genattempt::t_watch->progress.store(t_rounds, std::memory_order_relaxed);
}

// Blanks the group's cells, tests, and puts the clues back when uniqueness is lost.
bool removeGroup(BBoard99& b, const int* cells, int n, KnownFailures* known) {
    if (known && known->failed[cells[0]]) return false;
    if (cancelled()) return false;
    uint16_t saved[4];
    for (int k = 0; k < n; ++k) {
        saved[k] = b.m_quest[cells[k]];
        b.m_quest[cells[k]] = 0;
    }
    const bool unique = known && known->fast ? fastOnlySolution(b.m_quest, known->grid, cells, n, &known->progress)
                                             : b.checkCandPruDtm();
    // One representative fewer that a later round may remove (the centre is none).
    if (genattempt::t_watch && cells[0] != 40) genattempt::t_watch->open.fetch_sub(1, std::memory_order_relaxed);
    if (unique) return true;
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
    startRound();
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
    t_rounds = 0;
    for (;;) {
        startRound();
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
    t_progress = known.progress;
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
    t_rounds = 0;
    for (;;) {
        if (!removeOneSymX2(*this, list, &known)) break;
        if (limit < N_CELLS && countBlanks(m_quest) > limit) break;  // 81: never
    }
    tryCentre(*this, known);
    t_progress = known.progress;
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

}  // namespace

thread_local genattempt::Watch* genattempt::t_watch = nullptr;

bool genattempt::oneAttempt(BBoard99& b, int limit, int minScore, int maxScore, int* grade, Shape* shape) {
    shape->mirror = b.m_random->coin();
    if (shape->mirror)
        b.genQuestGreedySym2(limit);
    else
        b.genQuestGreedySymX2(limit);
    shape->rounds = t_rounds;
    if (cancelled()) return false;
    if (minScore >= 0) {
        // No band takes -1, the grade exactly when the grader's techniques leave blanks,
        // which at the upper levels is most of the attempts singles do not finish: both
        // told at a fraction of grading them.
        const int needed = fastTechniquesNeeded(b.m_quest, &t_progress);
        if (needed == 2 || (needed == 0 && 3 * countBlanks(b.m_quest) < minScore)) return false;
    } else if (singlesFallShort(b.m_quest, minScore)) {
        return false;
    }
    const int d = b.calcDifficulty(false);
    if (minScore <= d && d < maxScore) {
        *grade = d;
        return true;
    }
    return false;
}

void genattempt::skipAttempt(EngineRandom& start, BBoard99& board, int rounds) {
    board.useRandom(start);
    start.coin();
    for (int i = 0; i < N_CELLS; ++i) board.m_cell[i] = 0;
    fillEmptyGrid(board);
    skipRounds(start, rounds);
}

void genattempt::skipRounds(EngineRandom& random, int rounds) {
    uint8_t list[24] = {};
    for (int i = 0; i < rounds; ++i) random.shuffle(list, 24 - i);
}

namespace {
int g_generatorThreads = 0;  // see setGeneratorThreads
}  // namespace

void BBoard99::setGeneratorThreads(int n) { g_generatorThreads = n; }

int BBoard99::genQuest(int limit, int minScore, int maxScore) {
    int d = 0;
    genQuestWithin(limit, minScore, maxScore, 0, &d);
    return d;
}

bool BBoard99::genQuestWithin(int limit, int minScore, int maxScore, long attempts, int* grade) {
    long n = 0;
    genattempt::Shape shape;
#ifdef VELVANE_GEN_THREADS
    int threads = g_generatorThreads > 0 ? g_generatorThreads : genattempt::usableCores();
    if (threads > 4) threads = 4;
    if (attempts <= 0 && threads > 1) {
        // Easy levels are done before threads would pay; these attempts also show how
        // many rounds the attempts of this level make, which the threads guess from.
        constexpr int kSerialAttempts = 64;
        long roundsSeen[2][26] = {};
        for (; n < kSerialAttempts; ++n) {
            if (genattempt::oneAttempt(*this, limit, minScore, maxScore, grade, &shape)) return true;
            if (shape.rounds <= 25) ++roundsSeen[shape.mirror][shape.rounds];
        }
        // The accepted attempt is then made again here, or the search goes on here.
        genattempt::findFirstAccepted(*m_random, threads, limit, minScore, maxScore, roundsSeen);
    }
#endif
    for (; attempts <= 0 || n < attempts; ++n)
        if (genattempt::oneAttempt(*this, limit, minScore, maxScore, grade, &shape)) return true;
    return false;
}
