// Puzzle screen benchmarks on the headless engine with a virtual clock.
//
// BM_TouchToFrame: one tap on a board cell (touch down, frame, touch up,
// frame) and the drawing of the resulting frame into pixels; the digit
// placed and removed in turn so every iteration changes the board.
// BM_TouchNoDraw: the same without drawing (the game's own work).
// BM_PlacementAllocations: 60 number-first placements, undo and redo after
// a warm-up, counting heap allocations with a counting operator new; the
// counters report allocations per round and the snapshots appended.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "app/Global.h"
#include "app/Keys.h"
#include "engine/Application.h"
#include "engine/Director.h"
#include "engine/Engine.h"
#include "engine/Store.h"
#include "play/BoardState.h"
#include "play/GameLayer.h"

static std::atomic<long> g_allocs{0};
// Counting allocator: every operator new goes through malloc and is counted.
void* operator new(std::size_t n) {
    g_allocs.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t n) { return operator new(n); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }

namespace {

const char* kPuzzle = "53..7....6..195....98....6.8...6...34..8.3..17...2...6.6....28....419..5....8..79";
const char* kSolution = "534678912672195348198342567859761423426853791713924856961537284287419635345286179";
const char* kList[] = {kPuzzle, nullptr};

struct App : engine::Application {
    bool onLaunched() override {
        engine::director().runWithScene(engine::Scene::create());
        return true;
    }
    void onEnterBackground() override {}
    void onEnterForeground() override {}
};

engine::VirtualClock& clock() {
    static engine::VirtualClock c;
    return c;
}

void frame() {
    clock().advanceMicros(16667);
    engine::director().frame();
}

GameLayer* openPuzzle() {
    static bool started = false;
    engine::Engine& e = engine::Engine::instance();
    if (!started) {
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        e.setClock(&clock());
        e.files().setContentRoot(VELVANE_CONTENT_DIR);
        e.files().setSearchPaths({"images", "screen", "sounds", "fonts"});
        static App app;
        e.startHeadless(app);
        started = true;
    }
    e.setStore(std::make_unique<engine::Store>());
    g = Global();
    loadCoins();
    g.mode = GameMode::Pack;
    g.list = kList;
    g.packRec = "=";
    g.title = "BeginnerPack-1";
    g.statPostFix = "PB-1";
    g.recKey = "recBeginnerPack1";
    engine::director().runWithScene(engine::Scene::create());
    frame();
    engine::director().pushScene(GameLayer::createScene());
    frame();
    return g.gameLayer;
}

void tap(engine::Vec2 p) {
    engine::director().queueTouchDown(1, p);
    frame();
    engine::director().queueTouchUp(1, p);
    frame();
}

void BM_TouchToFrame(benchmark::State& state, bool draw) {
    GameLayer* gl = openPuzzle();
    tap(GameLayer::numberButtonCenter(4));
    engine::Vec2 cell = GameLayer::cellCenter(2);
    for (auto _ : state) {
        tap(cell);
        if (draw) {
            auto px = engine::Engine::instance().renderPixels();
            benchmark::DoNotOptimize(px.data());
        }
    }
    benchmark::DoNotOptimize(gl->bs.cell[2]);
}

void BM_PlacementAllocations(benchmark::State& state) {
    GameLayer* gl = openPuzzle();
    std::vector<int> order;
    for (int d = 1; d <= 9; ++d)
        for (int i = 0; i < 81; ++i)
            if (kPuzzle[i] == '.' && kSolution[i] - '0' == d) order.push_back(i);
    order.resize(50);  // the last cell would solve the puzzle
    auto round = [&]() {
        // 60 placements: 50 solution digits, then 10 more over the same cells.
        for (int k = 0; k < 60; ++k) {
            int i = order[k % 50];
            int d = kSolution[i] - '0';
            if (gl->bs.curNumber != d) tap(GameLayer::numberButtonCenter(d));
            tap(GameLayer::cellCenter(i));
        }
        tap(engine::Vec2(660, 302.5f));    // undo
        tap(engine::Vec2(746.67f, 302.5f)); // redo
    };
    round();  // warm-up: labels rendered, history grown
    long allocs = 0;
    size_t snapshots = 0;
    for (auto _ : state) {
        state.PauseTiming();
        gl->initBoard(gl->bs.cell0.data());
        round();  // second warm-up after the reload
        gl->initBoard(gl->bs.cell0.data());
        size_t histBefore = gl->bs.hist.size();
        long before = g_allocs.load();
        state.ResumeTiming();
        round();
        state.PauseTiming();
        allocs = g_allocs.load() - before;
        snapshots = gl->bs.hist.size() - histBefore;
        state.ResumeTiming();
    }
    state.counters["allocations"] = (double)allocs;
    state.counters["snapshots"] = (double)snapshots;
}

// The renderer alone: a frame of the bare bottom scene drawn into pixels.
void BM_EmptySceneFrame(benchmark::State& state) {
    openPuzzle();
    engine::director().popScene();
    frame();
    for (auto _ : state) {
        frame();
        auto px = engine::Engine::instance().renderPixels();
        benchmark::DoNotOptimize(px.data());
    }
}

// The board model alone: 60 placements, undo and redo, after a warm-up.
void BM_ModelAllocations(benchmark::State& state) {
    play::BoardState b;
    b.initBoard(std::string(kPuzzle));
    std::vector<int> order;
    for (int d = 1; d <= 9; ++d)
        for (int i = 0; i < 81; ++i)
            if (kPuzzle[i] == '.' && kSolution[i] - '0' == d) order.push_back(i);
    auto round = [&]() {
        for (int k = 0; k < 60; ++k) {
            int i = order[k % 50], d = kSolution[i] - '0';
            b.beginAction();
            if (b.curNumber != d) b.selectNumber(d, true);
            b.tapCell(i, false, true);
            b.recompute();
            b.nFalls = 0;
        }
        b.doUndo();
        b.doRedo();
    };
    round();
    long allocs = 0;
    for (auto _ : state) {
        b.initBoard(std::string(kPuzzle));
        long before = g_allocs.load();
        round();
        allocs = g_allocs.load() - before;
    }
    state.counters["allocations"] = (double)allocs;
    state.counters["snapshots"] = (double)(b.hist.size() - 1);
}

}  // namespace

BENCHMARK(BM_EmptySceneFrame)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ModelAllocations)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_TouchToFrame, draw, true)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_TouchToFrame, no_draw, false)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlacementAllocations)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK_MAIN();
