// The game as the engine runs it: the start-up sequence and the
// background/foreground reactions.
//
// The windowed program hands its service options to the delegate, which
// makes the services at launch, once the engine has found a display:
//
//     AppDelegate app(ServiceOptions{});
//     return engine::engine().runWindowed(app);
//
// The headless driver and tests make the services themselves first, then
// start through start/Headless.h:
//
//     installGameServices({storeFile, false, false, true, "house"});
//     AppDelegate app;
//     startHeadlessGame(clock, &app);
#pragma once

#include <optional>
#include <string>

#include "engine/Application.h"

// What the services are made with.
struct ServiceOptions {
    std::string storeFile;   // settings file; empty: the player's (Store::defaultFile())
    bool offline = false;    // web requests are recorded and fail, nothing goes out
    bool audio = true;       // open the audio device (false: silent, still recorded)
    bool recordSounds = true; // keep the record of sounds played (the driver and tests read it)
    // The ads provider to install ("none", "house", "scripted"); empty
    // leaves the one installed (tests install their own first).
    std::string ads;
    bool recordRequests = false; // keep the record of web requests (the driver reads it)
    // Say nothing on the console about web requests that fail (the windowed
    // game: the player can do nothing about an unreachable server, and the
    // game goes on without it).
    bool quietWeb = false;
    // A puzzle (checked, 81 characters) the game opens over the top screen
    // at start (--puzzle); empty: none.
    std::string startPuzzle;
    // A game that ended on the puzzle screen (a page reloaded, an app
    // closed) opens on that puzzle again at start (the browser build);
    // otherwise the top screen offers to continue it.
    bool reopenPuzzleOnShow = false;
};

// Names the game to the engine (Engine::setProduct): window title "Velvane
// Sudoku", messages "velvane: ...", user agent "VelvaneSudoku", data folder
// ("Velvane", "Sudoku"). The program, installGameServices() and the headless
// start-up call it first.
void installProduct();

// Makes the settings store, the audio and the web client and hands them to
// the engine. Call once, before the app launches. False when another copy of
// the game holds the store: nothing has been read or written, and the caller
// ends (the store's limit() is Store::Limit::InUse).
bool installGameServices(const ServiceOptions& options);

class AppDelegate : public engine::Application {
public:
    // With options, onLaunched() first installs the services with them.
    explicit AppDelegate(std::optional<ServiceOptions> services = std::nullopt) : services_(std::move(services)) {}

    engine::SurfaceAttributes surfaceAttributes() override;
    // Analytics, ads front, ads kit; view; frame interval 1/60 without the
    // statistics overlay; design resolution 800 x 1400 shown whole; search
    // paths; the top screen as the first scene. With
    // services to install and their store in use by another copy of the
    // game: one line on the console, a message box, and false (the game
    // ends, writing nothing).
    bool onLaunched() override;
    // Drawing stops, the puzzle on the screen pauses (its clock stopped, its
    // record saved), the music stops and the store is flushed; coming back
    // starts drawing and the music again and shows the paused puzzle.
    void onEnterBackground() override;
    void onEnterForeground() override;

private:
    std::optional<ServiceOptions> services_;
    std::string musicInBackground_; // the music stopped by the background
};
