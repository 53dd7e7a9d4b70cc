#include "start/Headless.h"

#include <cstdlib>

#include "engine/Application.h"
#include "engine/Clock.h"
#include "engine/Director.h"
#include "engine/Engine.h"
#include "hints/HintFlow.h"
#include "start/AppDelegate.h"

namespace {

// A first scene with nothing in it.
struct EmptyStart : engine::Application {
    bool onLaunched() override {
        setContentPaths();
        installScreenOpeners();
        hints::installHintFlow();
        engine::director().runWithScene(engine::Scene::create());
        return true;
    }
    void onEnterBackground() override { gameToBackground(&music); }
    void onEnterForeground() override { gameToForeground(&music); }
    std::string music;
};

}  // namespace

bool startHeadlessGame(engine::VirtualClock& clock, engine::Application* app) {
    // The audio device, when a caller opens one, is SDL's silent one unless
    // the environment names another.
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    engine::Engine& e = engine::engine();
    installProduct();
    e.setClock(&clock);
    e.platform().setOpenUrls(false);
    static EmptyStart empty;
    return e.startHeadless(app ? *app : empty);
}
