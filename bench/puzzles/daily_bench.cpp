// Making a day's ten daily questions from ten empty entries (what the daily
// screen's worker makes at the first visit of a day, while the screen goes on
// drawing), over every date of 2024.
//
//   puzzles_bench --benchmark_filter=DailyQuestions2024
//
// fast:1 is the game's uniqueness test, fast:0 the straightforward one.
//
// One iteration is one date; the counters give the median, the 90th
// percentile and the slowest date in milliseconds (goal: median < 100 ms).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

#include "puzzles/DailyQuestions.h"

namespace {

std::vector<int> seedsOf2024() {
    static const int kDays[12] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    std::vector<int> seeds;
    for (int m = 1; m <= 12; ++m)
        for (int d = 1; d <= kDays[m - 1]; ++d) seeds.push_back(dailySeed(2024, m, d));
    return seeds;  // 366 dates
}

void DailyQuestions2024(benchmark::State& state) {
    // Argument 0: the straightforward uniqueness test instead of the fast one.
    BBoard99::setUseFastUniqueness(state.range(0) != 0);
    const std::vector<int> seeds = seedsOf2024();
    std::vector<double> ms;
    size_t i = 0;
    for (auto _ : state) {
        std::vector<std::string> questions(kNumDailyQuestions);
        const auto t0 = std::chrono::steady_clock::now();
        fillDailyQuestions(questions, seeds[i++ % seeds.size()]);
        const auto t1 = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(questions.data());
        ms.push_back(std::chrono::duration<double, std::milli>(t1 - t0).count());
    }
    std::sort(ms.begin(), ms.end());
    state.counters["median_ms"] = ms[ms.size() / 2];
    state.counters["p90_ms"] = ms[ms.size() * 9 / 10];
    state.counters["max_ms"] = ms.back();
    state.counters["dates"] = static_cast<double>(ms.size());
    BBoard99::setUseFastUniqueness(true);
}
BENCHMARK(DailyQuestions2024)->ArgName("fast")->Arg(1)->Arg(0)->Iterations(366)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
