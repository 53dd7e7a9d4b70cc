/*
 * Names the game, then starts the headless engine with the caller's application or an empty one.
 */
#include "start/Headless.h"

#include "app/GameStart.h"
#include "start/AppDelegate.h"

bool startHeadlessGame(engine::VirtualClock& clock, engine::Application* app) {
    installProduct();
    static EmptyGameStart empty;
    return startHeadlessEngine(clock, app ? *app : empty);
}
