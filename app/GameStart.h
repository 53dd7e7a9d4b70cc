// What every start-up of the game shares: the delegate's, the headless one
// of the driver, and the test harnesses of the folders below start/.
#pragma once

#include <string>

#include "engine/Application.h"

namespace engine {
class VirtualClock;
}

// What going to the background and coming back do: drawing stops,
// app::toBackground() is published (the puzzle on show pauses), the music
// stops until the game comes back (`music` keeps what was playing) and the
// store is flushed, so everything is on disk before the system may end the
// game unasked.
void gameToBackground(std::string* music);
void gameToForeground(std::string* music);

// The game with an empty first scene on its content paths: the caller
// pushes the screens it needs.
class EmptyGameStart : public engine::Application {
public:
    bool onLaunched() override;
    void onEnterBackground() override { gameToBackground(&music_); }
    void onEnterForeground() override { gameToForeground(&music_); }

private:
    std::string music_;
};

// Starts the engine headless on `clock` with `app`: the software renderer,
// SDL's silent audio device unless the environment names another, URLs
// recorded and never opened. Once per process; false when it did not start.
bool startHeadlessEngine(engine::VirtualClock& clock, engine::Application& app);
