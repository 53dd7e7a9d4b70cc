/*
 * Builds the running engine that picture tests stand on: the first construction starts it headless
 * on a virtual clock, and each one then replaces `g` and runs an empty scene.
 */
#include "marks_engine.h"

#include <gtest/gtest.h>

#include "app/Global.h"
#include "engine/Application.h"
#include "engine/Clock.h"
#include "engine/Director.h"
#include "engine/Engine.h"
#include "engine/Files.h"

namespace hinttest {

namespace {

struct MarksApp : engine::Application {
    bool onLaunched() override {
        engine::Engine& e = engine::Engine::instance();
        if (!e.hasView() && !e.createView("hint marks")) return false;
        e.setDesignResolution(800, 1400);
        e.files().setContentRoot(VELVANE_CONTENT_DIR);
        e.files().setSearchPaths({"images", "fonts"});
        return true;
    }
    void onEnterBackground() override {}
    void onEnterForeground() override {}
};

}  // namespace

MarksEngine::MarksEngine() {
    static bool started = false;
    if (!started) {
        // Both are static because the engine is handed their address or reference and goes on
        // running after this constructor returns.
        static engine::VirtualClock clock;
        static MarksApp app;
        engine::Engine::instance().setClock(&clock);
        // A failed start leaves the flag false, so the next construction tries again.
        started = engine::Engine::instance().startHeadless(app);
        EXPECT_TRUE(started);
    }
    g = Global();
    engine::director().runWithScene(engine::Scene::create());
}

}  // namespace hinttest
