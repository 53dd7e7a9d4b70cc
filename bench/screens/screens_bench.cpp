// Navigation screens on the headless engine (SDL's dummy video driver and
// software renderer, a virtual clock advanced 16 ms per frame, every frame
// drawn into the offscreen surface as a window would show it).
//
// Each benchmark walks one kind of movement from the top screen and times
// every frame it takes by the thread's CPU clock:
//   BM_ScreenPush/N  five pushes of one screen (0 daily, 1 pack list,
//                    2 level, 3 random, 4 help), each from the tap to the end
//                    of the transition and more (the way back is not counted)
//   BM_PageSwipe     a one-page swipe on the pack list and on the help screen,
//                    until the page has settled
//   BM_LevelDrag     a drag of the level screen's thumbnails to the next page
//                    and back, until the scroll has ended
// and reports frames (how many), over_4ms (frames above 4 ms of CPU) and
// max_ms (the longest frame). BM_ScreenPushJa/N, BM_PageSwipeJa and
// BM_LevelDragJa walk the same in Japanese (a device set to Japanese on its
// first launch). They come after the English ones, which therefore meet no
// Japanese glyph already drawn; run them alone (--benchmark_filter=Ja) for a
// process that has drawn no English either.
//
// BM_RandomTapToPuzzle/D: from the tap on a line of the random screen (1..5
// the levels, 6 Rank) to the end of the first frame that shows the puzzle
// screen, wall time; reports median_ms and max_ms over the iterations.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <vector>

#include "app/Global.h"
#include "engine/Director.h"
#include "engine/Engine.h"
#include "engine/Platform.h"
#include "play/GameLayer.h"
#include "play_fixture.h"
#include "screens/TopLayer.h"

namespace {

using playfix::threadCpuMs;

using engine::Vec2;

struct FrameTimes {
    std::vector<double> ms;
    void frame() {
        double t0 = threadCpuMs();
        playfix::frame();
        ms.push_back(threadCpuMs() - t0);
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) frame();
    }
    void report(benchmark::State& state) const {
        int over = 0;
        double worst = 0;
        for (double v : ms) {
            over += v > 4.0 ? 1 : 0;
            worst = std::max(worst, v);
        }
        state.counters["frames"] = static_cast<double>(ms.size());
        state.counters["over_4ms"] = over;
        state.counters["max_ms"] = worst;
    }
};

void down(FrameTimes& f, Vec2 p) {
    engine::director().queueTouchDown(0, p);
    f.frame();
}
void move(FrameTimes& f, Vec2 p) {
    engine::director().queueTouchMove(0, p);
    f.frame();
}
void up(FrameTimes& f, Vec2 p) {
    engine::director().queueTouchUp(0, p);
    f.frame();
}
void tap(FrameTimes& f, Vec2 p) {
    down(f, p);
    up(f, p);
}
void swipe(FrameTimes& f, Vec2 from, Vec2 to, int moves) {
    down(f, from);
    for (int i = 1; i <= moves; ++i) move(f, from + (to - from) * (static_cast<float>(i) / moves));
    up(f, to);
}
void back(FrameTimes& f) {
    engine::director().queueKeyRelease(engine::Key::Back);
    f.frames(10);
}

// A fresh game at its top screen, drawn each frame, with today's daily
// questions made already (the first opening of a day makes them). The store
// is new, so the top screen takes the device's language: Japanese if `jpn`.
// Returns the longest frame of that first daily opening.
double startAtTop(bool jpn) {
    playfix::reset();
    engine::engine().platform().setLanguage(jpn ? "ja" : "en");
    g = Global();
    engine::director().runWithScene(TopLayer::createScene());
    if (g.langJpn != jpn) std::abort(); // the top screen did not take the device's language
    playfix::setDrawFrames(true);
    FrameTimes warm;
    warm.frames(5);
    warm.ms.clear();
    tap(warm, Vec2(400, 800)); // the daily screen, to make today's questions
    warm.frames(40);
    back(warm);
    return *std::max_element(warm.ms.begin(), warm.ms.end());
}

// 0 daily, 1 pack list, 2 level screen (over the pack list), 3 random, 4 help.
void screenPush(benchmark::State& state, bool jpn) {
    int which = static_cast<int>(state.range(0));
    const Vec2 modes[] = {{400, 800}, {400, 675}, {400, 675}, {400, 550}, {750, 1200}};
    FrameTimes f;
    double firstMax = 0, laterMax = 0, dayOpening = 0;
    for (auto _ : state) {
        dayOpening = startAtTop(jpn);
        for (int round = 0; round < 5; ++round) {
            FrameTimes warm, push;
            FrameTimes& pushFrames = which == 2 ? warm : push;
            tap(pushFrames, modes[which]);
            pushFrames.frames(40); // 0.5 s of transition and more
            if (which == 2) {
                tap(push, Vec2(400, 1150)); // BeginnerPack-1
                push.frames(40);
                back(warm);
            }
            back(warm);
            double worst = *std::max_element(push.ms.begin(), push.ms.end());
            (round == 0 ? firstMax : laterMax) = std::max(round == 0 ? firstMax : laterMax, worst);
            f.ms.insert(f.ms.end(), push.ms.begin(), push.ms.end());
        }
    }
    f.report(state);
    // The first push of a run decodes the screen's images; later ones find them loaded.
    state.counters["first_push_max_ms"] = firstMax;
    state.counters["later_max_ms"] = laterMax;
    // The first daily opening of a day, which makes the ten questions.
    if (which == 0) state.counters["day_first_open_ms"] = dayOpening;
}

void pageSwipe(benchmark::State& state, bool jpn) {
    FrameTimes f;
    for (auto _ : state) {
        startAtTop(jpn);
        FrameTimes warm;
        tap(warm, Vec2(400, 675));
        warm.frames(40);
        f.ms.clear();
        swipe(f, Vec2(700, 700), Vec2(100, 700), 12);
        f.frames(150); // the glide and the snap to the page
        back(warm);
        g.helpIndex = 0;
        tap(warm, Vec2(750, 1200));
        warm.frames(40);
        swipe(f, Vec2(700, 900), Vec2(200, 900), 12);
        f.frames(30);
    }
    f.report(state);
}

void levelDrag(benchmark::State& state, bool jpn) {
    FrameTimes f;
    for (auto _ : state) {
        startAtTop(jpn);
        FrameTimes warm;
        tap(warm, Vec2(400, 675));
        warm.frames(40);
        tap(warm, Vec2(400, 1150));
        warm.frames(40);
        f.ms.clear();
        swipe(f, Vec2(600, 700), Vec2(300, 700), 20);
        f.frames(40);
        swipe(f, Vec2(200, 700), Vec2(500, 700), 20);
        f.frames(40);
    }
    f.report(state);
}

void BM_ScreenPush(benchmark::State& state) { screenPush(state, false); }
void BM_PageSwipe(benchmark::State& state) { pageSwipe(state, false); }
void BM_LevelDrag(benchmark::State& state) { levelDrag(state, false); }
void BM_ScreenPushJa(benchmark::State& state) { screenPush(state, true); }
void BM_PageSwipeJa(benchmark::State& state) { pageSwipe(state, true); }
void BM_LevelDragJa(benchmark::State& state) { levelDrag(state, true); }
BENCHMARK(BM_ScreenPush)->DenseRange(0, 4)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PageSwipe)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LevelDrag)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_RandomTapToPuzzle(benchmark::State& state) {
    int line = static_cast<int>(state.range(0));
    Vec2 entry(400, 1100 - 100.0f * line); // Beginner at 1000 .. Rank at 500
    std::vector<double> ms;
    startAtTop(false);
    FrameTimes f;
    tap(f, Vec2(400, 550));
    f.frames(40);
    for (auto _ : state) {
        engine::director().queueTouchDown(0, entry);
        f.frame();
        auto t0 = std::chrono::steady_clock::now();
        engine::director().queueTouchUp(0, entry);
        // The release pushes the puzzle screen; its first frame is drawn
        // in the frame that handles the release.
        playfix::frame();
        while (!GameLayer::live()) playfix::frame();
        ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
        state.PauseTiming();
        f.frames(70);
        back(f);
        state.ResumeTiming();
    }
    std::sort(ms.begin(), ms.end());
    state.counters["median_ms"] = ms.empty() ? 0 : ms[ms.size() / 2];
    state.counters["max_ms"] = ms.empty() ? 0 : ms.back();
}
BENCHMARK(BM_RandomTapToPuzzle)->DenseRange(1, 4)->Arg(6)->Iterations(15)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RandomTapToPuzzle)->Arg(5)->Iterations(5)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ScreenPushJa)->DenseRange(0, 4)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PageSwipeJa)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LevelDragJa)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
