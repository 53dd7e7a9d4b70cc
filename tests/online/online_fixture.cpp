/*
 * Runs the engine without a window for the online tests: the first SetUp() starts one instance,
 * which later tests share. Each SetUp() then brings a new store and web client, a reset g and an
 * empty scene with no overlay. Taps and waits pass through frames(), which moves the virtual
 * clock, while settleWeb() waits in real time.
 */
#include "online_fixture.h"

#include <cstdlib>
#include <memory>

#include "app/Global.h"
#include "engine/Store.h"
#include "engine/WebClient.h"

using namespace engine;

namespace onlinetest {

namespace {
struct TestApp : Application {
    bool onLaunched() override {
        director().runWithScene(Scene::create());
        return true;
    }
    void onEnterBackground() override {}
    void onEnterForeground() override {}
};
} // namespace

VirtualClock& OnlineTest::clock() {
    static VirtualClock c;
    return c;
}

void OnlineTest::SetUp() {
    static bool started = false;
    static TestApp app;
    Engine& e = Engine::instance();
    // A failed start returns before the flag is set, so the next test tries again. The clock and
    // the dummy drivers are set before the engine starts.
    if (!started) {
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        e.setClock(&clock());
        e.files().setContentRoot(VELVANE_CONTENT_DIR);
        e.files().setSearchPaths({"images", "screen", "sounds", "fonts"});
        e.platform().setOpenUrls(false);
        ASSERT_TRUE(e.startHeadless(app));
        started = true;
    }
    e.setStore(std::make_unique<Store>());
    WebClient::Options o;
    // A name that does not resolve, or nothing listening, fails within the
    // connect time; an answer from a loopback server is never given up on
    // (a test that must end a request ends it on the server's side).
    o.connectTimeoutMs = 1000;
    o.totalTimeoutMs = 600000;
    o.record = true;
    e.setWebClient(std::make_unique<WebClient>(o));
    // The reset comes before loadCoins(), since assigning g afterwards would discard what that
    // loads.
    g = Global();
    loadCoins();
    director().runWithScene(Scene::create());
    director().setOverlay(nullptr);
    frames(1);
    e.platform().takeOpenedUrls();
}

void OnlineTest::TearDown() {
    director().runWithScene(Scene::create());
    director().setOverlay(nullptr);
    frames(1);
    unsetenv("VELVANE_WEB_BASE");
    unsetenv("VELVANE_STORE_URL");
}

void OnlineTest::frames(int n) {
    static int64_t k = 0;
    for (int i = 0; i < n; ++i) {
        // The step is the difference of two rounded-down totals: 16666, 16667, 16667 and so on.
        // Sixty frames thus make exactly 1000000 microseconds, without drift.
        int64_t before = k * 1000000 / 60;
        ++k;
        clock().advanceMicros(k * 1000000 / 60 - before);
        director().frame();
    }
}

void OnlineTest::tap(Vec2 p) {
    director().queueTouchDown(0, p);
    frames(1);
    director().queueTouchUp(0, p);
    frames(1);
}

void OnlineTest::settleWeb() {
    WebClient& w = Engine::instance().web();
    EXPECT_TRUE(w.waitIdle(60000)) << "web requests still running after a minute";
    w.poll();
}

std::vector<std::string> OnlineTest::openedUrls() { return Engine::instance().platform().takeOpenedUrls(); }

} // namespace onlinetest
