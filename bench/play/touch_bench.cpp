// Puzzle screen speed on the headless engine (SDL's dummy video driver and
// software renderer, a virtual clock advanced 16 ms per frame).
//
// BM_TouchToFrame: one touch (down and up dispatched in the same frame) and
//   the drawing of that frame into the offscreen surface. The touches go in
//   turn to number buttons and board cells, so digits are selected (the
//   highlights move), placed, and on the next round removed again (their
//   grey copies fall).
// BM_TouchToFrameMemo: the same on a board whose blanks all show their
//   candidates, in memo mode, so the cell taps toggle candidate marks.
// BM_Readback: copying the drawn surface out as RGBA bytes, which shots and
//   pixel tests add to a frame (not part of drawing it).
// BM_TouchNoDraw: the same touches without drawing (the game's own work).
// BM_IdleFrame: a frame with no input, drawn, for reference.
// BM_FramesWhileMakingExtreme: the puzzle screen opened on a random Extreme
//   game, its frames drawn one after the other (real time) until the puzzle
//   made on the other thread is there; max_frame_ms is the longest frame's
//   main-thread CPU time, frames the number of frames it took.
//
// Besides the usual times, each benchmark reports the median CPU time of a
// single iteration (median_ms) and the heap allocations per iteration.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <thread>
#include <ctime>
#include <vector>

#include "alloc_counter.h"
#include "app/PuzzleChoice.h"
#include "engine/Backend.h"
#include "engine/Director.h"
#include "engine/Engine.h"
#include "play/BoardState.h"
#include "play/GameLayer.h"
#include "play/OpenPuzzle.h"
#include "play_fixture.h"
#include "screens/PuzzleLinks.h"

namespace {

using playfix::threadCpuMs;

using engine::Vec2;

// Median of per-iteration CPU times, kept without allocating in the loop.
struct PerIteration {
    std::vector<double> ms;
    PerIteration() { ms.reserve(1 << 16); }
    void add(double v) {
        if (ms.size() < ms.capacity()) ms.push_back(v);
    }
    double median() {
        if (ms.empty()) return 0;
        std::nth_element(ms.begin(), ms.begin() + ms.size() / 2, ms.end());
        return ms[ms.size() / 2];
    }
};

// The cycle of touches: number d, then a blank cell, for eight digits whose
// neighbours differ (pressing the selected digit again would only deselect).
std::vector<Vec2> touchCycle(const GameLayer& gl) {
    std::vector<Vec2> cycle;
    const int digits[] = {1, 5, 2, 6, 3, 7, 4, 8};
    int k = 0;
    for (int i = 0; i < 81 && k < 8; ++i) {
        if (gl.session().bs.isGiven(i) || (i % 5) != 0) continue;  // spread over the board
        cycle.push_back(GameLayer::numberButtonCenter(digits[k++]));
        cycle.push_back(GameLayer::cellCenter(i));
    }
    return cycle;
}

GameLayer* openPackPuzzle() {
    playfix::reset();
    return playfix::openPackQuestion(0, 0);
}

// memo: automatic candidates fill every blank first and memo mode is on, so
// the cell taps toggle candidate marks on a board full of them.
void touches(benchmark::State& state, bool draw, bool memo) {
    GameLayer* gl = openPackPuzzle();
    if (!gl) {
        state.SkipWithError("the puzzle screen could not be opened");
        return;
    }
    if (memo) {
        playfix::tap(playfix::autoCandidatesButton());
        playfix::tap(playfix::memoButton());
        if (!gl->session().bs.memoMode || !play::isCandWord(gl->session().bs.cell[gl->session().bs.isGiven(0) ? 80 : 0])) {
            state.SkipWithError("no candidates or no memo mode");
            return;
        }
    }
    std::vector<Vec2> cycle = touchCycle(*gl);
    std::vector<uint32_t> before;
    for (std::size_t k = 1; k < cycle.size(); k += 2) before.push_back(gl->session().bs.cell[GameLayer::cellAt(cycle[k])]);
    // Warm-up: two whole rounds (place, then remove), so every label text
    // and picture in the cycle has been made once. The first round must
    // have changed each tapped cell and the second restored it.
    for (int r = 0; r < 2; ++r) {
        for (Vec2 p : cycle) {
            playfix::tapInOneFrame(p);
            if (draw) engine::engine().drawOffscreen();
        }
        bool ok = cycle.size() == 16;
        for (std::size_t k = 1; ok && k < cycle.size(); k += 2)
            ok = (gl->session().bs.cell[GameLayer::cellAt(cycle[k])] == before[k / 2]) == (r == 1);
        if (!ok) {
            state.SkipWithError("the touches did not change and restore the cells");
            return;
        }
    }
    PerIteration per;
    std::size_t k = 0;
    int64_t allocs = alloc_count::count();
    for (auto _ : state) {
        double t0 = threadCpuMs();
        playfix::tapInOneFrame(cycle[k]);
        if (draw) engine::engine().drawOffscreen();
        per.add(threadCpuMs() - t0);
        k = (k + 1) % cycle.size();
    }
    allocs = alloc_count::count() - allocs;
    state.counters["median_ms"] = per.median();
    state.counters["allocs"] = benchmark::Counter((double)allocs, benchmark::Counter::kAvgIterations);
    benchmark::DoNotOptimize(gl->session().bs.cell.data());
}

void BM_TouchToFrame(benchmark::State& state) { touches(state, true, false); }
void BM_TouchToFrameMemo(benchmark::State& state) { touches(state, true, true); }
void BM_TouchNoDraw(benchmark::State& state) { touches(state, false, false); }

void BM_IdleFrame(benchmark::State& state) {
    if (!openPackPuzzle()) {
        state.SkipWithError("the puzzle screen could not be opened");
        return;
    }
    PerIteration per;
    int64_t allocs = alloc_count::count();
    for (auto _ : state) {
        double t0 = threadCpuMs();
        playfix::frame();
        engine::engine().drawOffscreen();
        per.add(threadCpuMs() - t0);
    }
    allocs = alloc_count::count() - allocs;
    state.counters["median_ms"] = per.median();
    state.counters["allocs"] = benchmark::Counter((double)allocs, benchmark::Counter::kAvgIterations);
}

// The copy of the drawn surface into RGBA bytes that renderPixels() ends with.
void BM_Readback(benchmark::State& state) {
    if (!openPackPuzzle()) {
        state.SkipWithError("the puzzle screen could not be opened");
        return;
    }
    engine::engine().renderPixels();
    engine::Backend* b = engine::engine().backend();
    PerIteration per;
    for (auto _ : state) {
        double t0 = threadCpuMs();
        int w = 0, h = 0;
        benchmark::DoNotOptimize(b->readOffscreen(&w, &h).data());
        per.add(threadCpuMs() - t0);
    }
    state.counters["median_ms"] = per.median();
}

}  // namespace

void BM_FramesWhileMakingExtreme(benchmark::State& state) {
    double longest = 0;
    double frames = 0;
    for (auto _ : state) {
        playfix::reset();
        playfix::setDrawFrames(true);
        engine::director().pushScene(GameLayer::createScene(screens::puzzleLinks(), play::randomChoice(5)));
        int n = 0;
        for (;;) {
            double t0 = threadCpuMs();
            playfix::frame();
            longest = std::max(longest, threadCpuMs() - t0);
            ++n;
            GameLayer* gl = GameLayer::live();
            if (!gl || !gl->modes().has(play::PuzzleMode::Making)) break;
            std::this_thread::sleep_for(std::chrono::milliseconds(16)); // the rest of a 60 Hz frame
        }
        frames += n;
        playfix::setDrawFrames(false);
    }
    state.counters["max_frame_ms"] = longest;
    state.counters["frames"] = frames / static_cast<double>(state.iterations());
}

BENCHMARK(BM_TouchToFrame)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_TouchToFrameMemo)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_TouchNoDraw)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_IdleFrame)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_Readback)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_FramesWhileMakingExtreme)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK_MAIN();
