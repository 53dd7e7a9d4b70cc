// The puzzle screen harness on the folders up to hints/: the engine headless
// with the game's content and the hint flow installed, no start-up and no
// screens above (the settings and help buttons open nothing here).
#include <cstdlib>

#include "app/ContentPaths.h"
#include "engine/Application.h"
#include "engine/Director.h"
#include "engine/Engine.h"
#include "hints/HintFlow.h"
#include "screen_harness.h"

namespace playtest {

namespace {

struct PuzzleOnly : engine::Application {
    bool onLaunched() override {
        setContentPaths();
        hints::installHintFlow();
        engine::director().runWithScene(engine::Scene::create());
        return true;
    }
    void onEnterBackground() override { engine::director().stopAnimation(); }
    void onEnterForeground() override { engine::director().startAnimation(); }
};

}  // namespace

bool startHarnessEngine(engine::VirtualClock& clock) {
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    engine::Engine& e = engine::engine();
    e.setClock(&clock);
    e.platform().setOpenUrls(false);
    static PuzzleOnly app;
    return e.startHeadless(app);
}

}  // namespace playtest
