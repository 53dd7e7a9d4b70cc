/*
 * Starts the engine once, on the first test, and from then on only swaps scenes, so engine and
 * director state carries over from test to test. Time moves in the frame stepper, which advances
 * the clock and then runs the director; queued input is followed by a step for that reason.
 */
#include "engine_fixture.h"

namespace enginetest {

using namespace engine;

bool TestApp::onLaunched() {
    Engine& e = Engine::instance();
    if (!e.hasView() && !e.createView("engine tests")) return false;
    e.setDesignResolution(800, 1400);
    e.files().setContentRoot(VELVANE_CONTENT_DIR);
    e.files().setSearchPaths({ENGINE_TEST_DATA, "images", "fonts"});
    return true;
}
void TestApp::onEnterBackground() {
    ++backgroundCalls;
    director().stopAnimation();
}
void TestApp::onEnterForeground() {
    ++foregroundCalls;
    director().startAnimation();
}

TestApp& EngineTest::app() {
    static TestApp a;
    return a;
}

VirtualClock& EngineTest::clock() {
    static VirtualClock c;
    return c;
}

void EngineTest::SetUp() {
    static bool started = false;
    if (!started) {
        Engine::instance().setClock(&clock());
        // A failed start leaves SetUp here with `started` still false, so the next test tries
        // again.
        ASSERT_TRUE(Engine::instance().startHeadless(app()));
        started = true;
    }
    director().startAnimation();
    auto s = Scene::create();
    // The raw pointer is taken before the move gives the scene away; it is not owning.
    scene_ = s.get();
    director().runWithScene(std::move(s));
    frames(1);
}

void EngineTest::TearDown() {
    // The test's scene goes (its call-backs hold the test's locals) before
    // any further frame runs.
    director().startAnimation();
    director().runWithScene(Scene::create());
    frames(1);
}

void EngineTest::frames(int n) {
    for (int i = 0; i < n; ++i) {
        // Frame k starts at floor(k * 1e6 / 60) us: no drift over long runs.
        static int64_t k = 0;
        // The steps are 16666, 16667 and 16667 us, which add up to exactly 50000 us every three
        // frames.
        int64_t before = k * 1000000 / 60;
        ++k;
        clock().advanceMicros(k * 1000000 / 60 - before);
        director().frame();
    }
}

void EngineTest::tap(Vec2 p) {
    dir().queueTouchDown(0, p);
    frames(1);
    dir().queueTouchUp(0, p);
    frames(1);
}

} // namespace enginetest
