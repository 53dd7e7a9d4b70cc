// One frame of a busy screen: 400 nodes (96 x 96 sprites, 26 pt labels and
// colour layers, half of them alpha-blended) moved a little by a per-frame
// update and drawn at 800 x 1400 by the software renderer.
//
//   SDL_VIDEODRIVER=dummy ./bench_engine --benchmark_repetitions=10
//       (add --benchmark_report_aggregates_only=true for the summary)
// The figure to read is cpu_time of the _median row (per frame).
#include <benchmark/benchmark.h>

#include <cmath>
#include <string>

#include "engine/Eng.h"

using namespace engine;

namespace {

class BenchApp : public Application {
public:
    bool onLaunched() override {
        Engine& e = Engine::instance();
        if (!e.hasView() && !e.createView("bench")) return false;
        e.setDesignResolution(800, 1400);
        e.files().setContentRoot(VELVANE_CONTENT_DIR);
        e.files().setSearchPaths({BENCH_DATA, "fonts"});
        return true;
    }
    void onEnterBackground() override {}
    void onEnterForeground() override {}
};

VirtualClock g_clock;
int64_t g_frame = 0;

void setUpEngine() {
    static bool started = false;
    if (started) return;
    static BenchApp app;
    Engine::instance().setClock(&g_clock);
    Engine::instance().startHeadless(app);
    started = true;
}

// 134 sprites, 133 labels, 133 colour layers over a background, placed on a
// grid that covers the screen; every second node is alpha-blended.
Scene* buildScene() {
    auto scene = Scene::create();
    Scene* s = scene.get();
    s->addChild(ColorLayer::create({220, 237, 200, 255}));
    for (int i = 0; i < 400; ++i) {
        float x = 48 + (i % 8) * 100.f, y = 48 + (i / 8 % 14) * 100.f;
        bool blended = i % 2 == 1;
        std::unique_ptr<Node> n;
        switch (i % 3) {
        case 0:
            n = Sprite::create(blended ? "blue96_half.png" : "red96.png");
            break;
        case 1: {
            auto l = Label::createWithSystemFont("Label " + std::to_string(i), "Arial", 26);
            l->setTextColor({0, 0, 0, static_cast<uint8_t>(blended ? 128 : 255)});
            n = std::move(l);
            break;
        }
        default: {
            auto c = ColorLayer::create({56, 142, 60, static_cast<uint8_t>(blended ? 128 : 255)}, 96, 96);
            c->setAnchorPoint({0.5f, 0.5f});
            n = std::move(c);
            break;
        }
        }
        n->setPosition(x, y);
        s->addChild(std::move(n), i % 5);
    }
    // The per-frame update moves every node a little, as falling digits and
    // scrolling pages do.
    s->scheduleUpdate([s](float) {
        float d = std::sin(static_cast<float>(g_frame) * 0.1f);
        for (const auto& c : s->children()) {
            Vec2 p = c->position();
            c->setPosition(p.x + d * 0.5f, p.y);
        }
    });
    director().runWithScene(std::move(scene));
    return s;
}

void BM_Frame400Nodes(benchmark::State& state) {
    setUpEngine();
    buildScene();
    Engine& e = Engine::instance();
    e.renderPixels(); // labels render their text once, before timing
    for (auto _ : state) {
        ++g_frame;
        g_clock.advanceMicros(16667);
        director().frame();      // input, updates, actions
        e.drawOffscreen();       // draw into the 800 x 1400 software surface
    }
    state.counters["nodes"] = 400;
}
BENCHMARK(BM_Frame400Nodes)->Unit(benchmark::kMillisecond);

// The same drawing without reading the pixels back, to see the share of the
// read-back in the figure above.
void BM_UpdateOnly400Nodes(benchmark::State& state) {
    setUpEngine();
    buildScene();
    for (auto _ : state) {
        ++g_frame;
        g_clock.advanceMicros(16667);
        director().frame();
    }
}
BENCHMARK(BM_UpdateOnly400Nodes)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
