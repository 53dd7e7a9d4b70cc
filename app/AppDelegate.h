// The game as the engine runs it: the start-up sequence and the
// background/foreground reactions.
//
// Both the windowed program and the headless driver do:
//
//     installGameServices(options);    // store, audio, web client
//     AppDelegate app;
//     engine::engine().runWindowed(app);   // or startHeadless(app)
#pragma once

#include <string>

#include "engine/Application.h"

// What the services are made with.
struct ServiceOptions {
    std::string storeFile;   // settings file; empty: the player's (Store::defaultFile())
    bool offline = false;    // web requests are recorded and fail, nothing goes out
    bool audio = true;       // open the audio device (false: silent, still recorded)
};

// Makes the settings store, the audio and the web client and hands them to
// the engine. Call once, before the app launches.
void installGameServices(const ServiceOptions& options);

class AppDelegate : public engine::Application {
public:
    engine::SurfaceAttributes surfaceAttributes() override;
    // Analytics, ads front, ads kit; view; frame interval 1/60 without the
    // statistics overlay; design resolution 800 x 1400 shown whole; search
    // paths; the top screen as the first scene.
    bool onLaunched() override;
    // Only drawing stops and starts: no state is saved, music plays on.
    void onEnterBackground() override;
    void onEnterForeground() override;
};
