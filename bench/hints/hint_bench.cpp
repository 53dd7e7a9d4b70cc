// A hint press to its first drawn page on the headless engine (SDL's dummy
// video driver and software renderer), for each technique on a position where
// it is the next hint: the tap on the hint button, the search, the presenter's
// pages and marks, the coin stored, and the frame drawn into the offscreen
// surface. Closing the panel between presses is not timed.
//
// Reports the median CPU time of one press (median_ms) beside the usual times.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <ctime>
#include <string>
#include <vector>

#include "app/Global.h"
#include "engine/Engine.h"
#include "hint_positions.h"
#include "play/GameLayer.h"
#include "play_fixture.h"

namespace {

using playfix::threadCpuMs;

double median(std::vector<double>& v) {
    if (v.empty()) return 0;
    std::nth_element(v.begin(), v.begin() + v.size() / 2, v.end());
    return v[v.size() / 2];
}

void BM_HintPressToFrame(benchmark::State& state) {
    const hinttest::HintPosition& p = hinttest::kPositions[state.range(0)];
    state.SetLabel(p.name);
    playfix::reset();
    GameLayer* gl = playfix::openPuzzle(p.clues);
    if (!gl) {
        state.SkipWithError("the puzzle screen could not be opened");
        return;
    }
    gl->showPosition(hinttest::wordsOf(p));
    const engine::Vec2 hintButton(53.33f, 187.5f);
    std::vector<double> ms;
    ms.reserve(1 << 14);
    for (auto _ : state) {
        setCoins(100);
        double t0 = threadCpuMs();
        playfix::tapInOneFrame(hintButton);
        engine::engine().drawOffscreen();
        ms.push_back(threadCpuMs() - t0);
        state.PauseTiming();
        if (!gl->modes().has(play::PuzzleMode::Hint) || gl->hints().hint().found.tech != p.tech) {
            state.SkipWithError("the hint did not open on its technique");
            break;
        }
        gl->run(play::PuzzleCommand::HintClose);
        playfix::frame();
        state.ResumeTiming();
    }
    state.counters["median_ms"] = median(ms);
}

}  // namespace

BENCHMARK(BM_HintPressToFrame)
    ->DenseRange(0, 8)  // the nine techniques, in code order
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(3)
    ->ReportAggregatesOnly(true);
BENCHMARK_MAIN();
