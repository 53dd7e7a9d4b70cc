// Benchmarks of the board engine's hot paths, each run with the plain search of the
// uniqueness test and with the fast counter on identical work:
//
//   BM_Unique*/Plain|Fast|Core   one uniqueness test per board ("us_per_board")
//       GeneratorBoards  every board the symmetric clue removers test (GeneratorBoards.h)
//       Sudoku17         17-clue puzzles (a subset for the plain search: it is slow)
//       Hardest          the hardest-puzzle sample
//     Plain = checkCandPruDtmBasic, Fast = checkCandPruDtm (the counter plus the state
//     reset), Core = fastCountSolutions alone.
//   BM_Generate/<level>/<fast>/<threads>   genQuest of one puzzle per iteration, seeds
//     1, 2, ...; both cores and any number of threads make the same puzzles (checked:
//     "puzzles" is a checksum of them); "median_ms" and "worst_ms" over the seeds.
//   BM_GradeBank                 calcDifficulty of bank puzzles ("us_per_puzzle").
//
// Run: build-x/bench/board/board_bench --benchmark_filter=... (see the report for the
// figures and commands).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "board/BBoard99.h"
#include "board/FastSolve.h"
#include "bench/board/GeneratorBoards.h"
#include "board/PuzzleText.h"

namespace {


Board fromText(const std::string& line) {
    Board b{};
    unsigned char q[81];
    readPuzzle(line, q);
    for (int i = 0; i < 81; ++i) b[i] = q[i] ? numberToBits(q[i]) : 0;
    return b;
}

std::vector<Board> readBoards(const std::string& path, size_t max = SIZE_MAX) {
    std::vector<Board> out;
    std::ifstream in(path);
    std::string line;
    while (out.size() < max && std::getline(in, line))
        if (line.size() >= 81) out.push_back(fromText(line));
    return out;
}

const std::vector<Board>& generatorBoards() {
    static const std::vector<Board> boards = recordGeneratorBoards();
    return boards;
}

const std::vector<Board>& sudoku17() {
    static const std::vector<Board> boards =
        readBoards(std::string(VELVANE_BENCH_DATA_DIR) + "/sudoku17-sample.txt");
    return boards;
}

const std::vector<Board>& hardest() {
    static const std::vector<Board> boards =
        readBoards(std::string(VELVANE_BENCH_DATA_DIR) + "/hardest-sample.txt");
    return boards;
}

enum Core { kPlain = 0, kFast = 1, kCoreOnly = 2 };

void runUnique(benchmark::State& state, const std::vector<Board>& all, size_t plainSubset) {
    const Core core = static_cast<Core>(state.range(0));
    if (all.empty()) {
        state.SkipWithError("no boards (puzzle samples not found)");
        return;
    }
    const size_t n = core == kPlain ? std::min(plainSubset, all.size()) : all.size();
    BBoard99 b;
    uint16_t ans[81];
    int unique = 0;
    for (auto _ : state) {
        unique = 0;
        for (size_t i = 0; i < n; ++i) {
            const Board& q = all[i];
            if (core == kCoreOnly) {
                unique += fastCountSolutions(q.data(), 2, ans) == 1;
                benchmark::DoNotOptimize(ans);
                continue;
            }
            std::memcpy(b.m_quest, q.data(), sizeof b.m_quest);
            unique += core == kPlain ? b.checkCandPruDtmBasic() : b.checkCandPruDtm();
        }
        benchmark::DoNotOptimize(unique);
    }
    state.counters["boards"] = static_cast<double>(n);
    state.counters["unique"] = unique;
    state.counters["us_per_board"] = benchmark::Counter(
        static_cast<double>(n) * 1e-6, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void BM_UniqueGeneratorBoards(benchmark::State& state) { runUnique(state, generatorBoards(), SIZE_MAX); }
// The plain search needs about 0.1 s per 17-clue puzzle (over a second for some):
// it runs the first 25; the others run them all, and "boards" says how many.
void BM_UniqueSudoku17(benchmark::State& state) { runUnique(state, sudoku17(), 25); }
void BM_UniqueSudoku17Subset(benchmark::State& state) {
    // The same 25 puzzles for every core: the ratio on identical work.
    std::vector<Board> first(sudoku17().begin(), sudoku17().begin() + std::min<size_t>(25, sudoku17().size()));
    runUnique(state, first, 25);
}
void BM_UniqueHardest(benchmark::State& state) { runUnique(state, hardest(), 100); }

BENCHMARK(BM_UniqueGeneratorBoards)->ArgName("core")->Arg(kPlain)->Arg(kFast)->Arg(kCoreOnly)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_UniqueSudoku17)->ArgName("core")->Arg(kFast)->Arg(kCoreOnly)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_UniqueSudoku17Subset)->ArgName("core")->Arg(kPlain)->Arg(kFast)->Arg(kCoreOnly)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_UniqueHardest)->ArgName("core")->Arg(kPlain)->Arg(kFast)->Arg(kCoreOnly)->Unit(benchmark::kMillisecond);

// Generation of one puzzle per iteration: seed = iteration number, so both cores make
// the same puzzles. "median_ms" is the median over the iterations.
void BM_Generate(benchmark::State& state) {
    static const int kLimit[6] = {0, 30, 81, 81, 81, 81};
    static const int kMin[6] = {0, 0, 0, 100, 1000, 10000};
    static const int kMax[6] = {0, 100, 100, 1000, 10000, 2147483647};
    const int level = static_cast<int>(state.range(0));
    const bool fast = state.range(1) != 0;
    BBoard99::setUseFastUniqueness(fast);
    BBoard99::setGeneratorThreads(state.range(2));
    BBoard99 b;
    int seed = 0;
    double checksum = 0;
    std::vector<double> ms;
    for (auto _ : state) {
        ++seed;
        BBoard99::setSeed(seed);
        const auto t0 = std::chrono::steady_clock::now();
        const int score = b.genQuest(kLimit[level], kMin[level], kMax[level]);
        ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
        const std::string q = b.qText();
        for (size_t i = 0; i < q.size(); ++i) checksum += (q[i] == '.' ? 0 : q[i] - '0') * static_cast<double>(i + 1);
        checksum += score;
    }
    BBoard99::setUseFastUniqueness(true);
    BBoard99::setGeneratorThreads(0);
    std::sort(ms.begin(), ms.end());
    state.counters["median_ms"] = ms.empty() ? 0 : ms[ms.size() / 2];
    state.counters["worst_ms"] = ms.empty() ? 0 : ms.back();
    state.counters["puzzles"] = checksum;
}
// Levels 1..5 = Beginner, Easy, Normal, Hard, Extreme; second argument 0 plain, 1 fast;
// third the generator's threads (BBoard99::setGeneratorThreads).
BENCHMARK(BM_Generate)->ArgNames({"level", "fast", "threads"})
    ->Args({1, 0, 1})->Args({1, 1, 1})->Args({2, 0, 1})->Args({2, 1, 1})->Args({3, 0, 1})->Args({3, 1, 1})
    ->Iterations(40)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Generate)->ArgNames({"level", "fast", "threads"})
    ->Args({4, 0, 1})->Args({4, 1, 1})->Iterations(20)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Generate)->ArgNames({"level", "fast", "threads"})
    ->Args({5, 0, 1})->Args({5, 1, 1})->Iterations(9)->Unit(benchmark::kMillisecond);
// Extreme with the fast test over 200 seeds (its times vary widely from seed to seed:
// the median and the worst need many), on one thread, two, four and as many as the
// cores the process may use (threads:0, the game's default).
BENCHMARK(BM_Generate)->ArgNames({"level", "fast", "threads"})
    ->Args({5, 1, 1})->Args({5, 1, 2})->Args({5, 1, 4})->Args({5, 1, 0})
    ->Iterations(200)->Unit(benchmark::kMillisecond);

// Grading of bank puzzles (Normal and Hard packs: locked candidates, pairs, X-Wing).
void BM_GradeBank(benchmark::State& state) {
    std::vector<Board> bank;
    for (const char* pack : {"NormalPack1", "HardPack1", "ExtremePack1", "EasyPack1"}) {
        const auto part = readBoards(std::string(VELVANE_BANK_DIR) + "/" + pack + ".txt", 100);
        bank.insert(bank.end(), part.begin(), part.end());
    }
    if (bank.empty()) {
        state.SkipWithError("bank lists not found");
        return;
    }
    BBoard99 b;
    long sum = 0;
    for (auto _ : state) {
        for (const Board& q : bank) {
            std::memcpy(b.m_quest, q.data(), sizeof b.m_quest);
            sum += b.calcDifficulty(false);
        }
        benchmark::DoNotOptimize(sum);
    }
    state.counters["puzzles"] = static_cast<double>(bank.size());
    state.counters["us_per_puzzle"] = benchmark::Counter(
        static_cast<double>(bank.size()) * 1e-6, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_GradeBank)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
