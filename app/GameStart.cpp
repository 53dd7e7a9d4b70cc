/*
 * Holds the background reactions and the headless launch that the start-ups share. Leaving notes
 * the playing track in the caller's string, and returning replays and clears it, so both calls
 * must be given the same string.
 */
#include "app/GameStart.h"

#include <cstdlib>

#include "app/AppEvents.h"
#include "app/ContentPaths.h"
#include "engine/Audio.h"
#include "engine/Clock.h"
#include "engine/Director.h"
#include "engine/Engine.h"
#include "engine/Store.h"

void gameToBackground(std::string* music) {
    engine::director().stopAnimation();
    app::toBackground().publish();
    engine::Audio& audio = engine::engine().audio();
    *music = audio.isBackgroundMusicPlaying() ? audio.backgroundMusicFile() : std::string();
    if (!music->empty()) audio.stopBackgroundMusic();
    // Flushed last, so that what listeners of toBackground have stored goes to disk too.
    engine::engine().store().flush();
}

void gameToForeground(std::string* music) {
    engine::director().startAnimation();
    if (!music->empty()) engine::engine().audio().playBackgroundMusic(*music, true);
    music->clear();
}

bool EmptyGameStart::onLaunched() {
    setContentPaths();
    engine::director().runWithScene(engine::Scene::create());
    return true;
}

bool startHeadlessEngine(engine::VirtualClock& clock, engine::Application& app) {
    // The final 0 keeps a driver already named in the environment.
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    engine::Engine& e = engine::engine();
    e.setClock(&clock);
    e.platform().setOpenUrls(false);
    return e.startHeadless(app);
}
