// The game on the headless engine, as the driver, the puzzle and navigation
// screen tests and the allocation test run it: the software renderer under a
// virtual clock, the game's content folder and search paths. URLs are
// recorded, never opened.
#pragma once

#include "app/ContentPaths.h"  // setContentPaths()

namespace engine {
class Application;
class VirtualClock;
}  // namespace engine

// Starts the engine headless on `clock`. With `app` (an AppDelegate) the
// whole launch runs and the top screen is the first scene; without it the
// first scene is empty and the caller pushes the screens it needs. The
// services (store, audio, web, ads) are the caller's: installGameServices()
// before, or the engine's defaults. Call once per process; false when the
// engine did not start.
bool startHeadlessGame(engine::VirtualClock& clock, engine::Application* app = nullptr);
