/*
 * Names the game to the engine, makes its services and runs the launch up to the first screen. The
 * engine owns the store, audio and web client once they are made, and later steps reach them
 * through it. The launch stops early when the store is in use or no view can be made. Otherwise
 * the top screen becomes the first scene, and a puzzle may open over it.
 */
#include "app/Global.h"
#include "play/CustomPuzzle.h"
#include "start/AppDelegate.h"

#include <cstdio>
#include <memory>

#include "engine/Audio.h"
#include "engine/Engine.h"
#include "engine/Store.h"
#include "engine/WebClient.h"
#include "online/AdsKit.h"
#include "online/WebServices.h"
#include "app/Global.h"
#include "app/GameStart.h"
#include "app/Keys.h"
#include "engine/Director.h"
#include "screens/ContinueGame.h"
#include "screens/PuzzleLinks.h"
#include "screens/TopLayer.h"
#include "start/Headless.h"

void installProduct() {
    engine::Product p;
    p.title = kProductTitle;
    p.program = "velvane";
    p.userAgent = "VelvaneSudoku";
    p.dataOrg = "Velvane";
    p.dataApp = "Sudoku";
    engine::engine().setProduct(std::move(p));
}

bool installGameServices(const ServiceOptions& options) {
    engine::Engine& e = engine::engine();
    // Comes first because the web client below takes its user agent from the product.
    installProduct();

    auto store = std::make_unique<engine::Store>();
    std::string file = options.storeFile.empty() ? engine::Store::defaultFile() : options.storeFile;
    // With no file at all, or one that cannot be written, the store keeps
    // this run's values in memory (and logs why); the top screen says so.
    store->open(file);
    // Read before the move, which leaves the local pointer empty.
    const bool inUse = store->limit() == engine::Store::Limit::InUse;
    // Handed over even when in use: onLaunched() asks the engine's store for its file name to show
    // in the message.
    e.setStore(std::move(store));
    if (inUse) return false;

    auto audio = std::make_unique<engine::Audio>();
    // SDL's dummy device plays to nobody: without it the music is not
    // decoded and no mixing thread runs (the record is kept all the same).
    if (options.audio && !engine::Audio::driverSilent()) audio->open();
    audio->setRecording(options.recordSounds);
    e.setAudio(std::move(audio));

    engine::WebClient::Options web;
    web.offline = options.offline;
    web.userAgent = e.product().userAgent;
    web.caFile = online::webCaFile();
    web.record = options.recordRequests;
    auto client = std::make_unique<engine::WebClient>(web);
    if (options.quietWeb) client->setLog([](const std::string&) {});
    e.setWebClient(std::move(client));

    if (!options.ads.empty()) {
        // An unknown name gives no provider; the one already installed stays and the launch goes
        // on.
        if (auto ads = makeAdsProvider(options.ads)) setAdsProvider(std::move(ads));
        else e.platform().log("unknown ads provider '" + options.ads + "'; keeping " + adsKit().name());
    }
    return true;
}

engine::SurfaceAttributes AppDelegate::surfaceAttributes() {
    engine::SurfaceAttributes a;
    a.red = a.green = a.blue = a.alpha = 8;
    a.depth = 24;
    a.stencil = 8;
    return a;
}

bool AppDelegate::onLaunched() {
    engine::Engine& e = engine::engine();
    if (services_ && !installGameServices(*services_)) {
        const std::string file = e.store().file();
        std::fprintf(stderr, "velvane: the game is already running on %s; close it first.\n", file.c_str());
        engine::showAlert(kProductTitle,
                          "The game is already running. Close it first.\n"
                          "ゲームはすでに起動しています。先にそちらを閉じてください。");
        return false;
    }

    analytics().init();
    adsKit().initFront();
    adsKit().init();

    // A view that already exists is kept, so a caller may make its own before the launch.
    if (!e.hasView() && !e.createView(kProductTitle)) return false;

    engine::director().setShowStats(false);
    engine::director().setFrameInterval(1.0f / 60);

    e.setDesignResolution(800, 1400);

    setContentPaths();

    engine::director().runWithScene(TopLayer::createScene());
    // A puzzle given at start wins over the one to reopen, and then the saved puzzleOnShow is not
    // looked at here.
    if (services_ && !services_->startPuzzle.empty()) {
        play::openCustomPuzzle(services_->startPuzzle, g.langJpn, screens::puzzleLinks());
    } else if (services_ && services_->reopenPuzzleOnShow) {
        const std::string onShow = keys::puzzleOnShow.get();
        // A saved puzzle that cannot be continued is forgotten, so the next start does not try it
        // again.
        if (!onShow.empty() && !screens::continueGame(onShow)) keys::puzzleOnShow.set("");
    }
    return true;
}

void AppDelegate::onEnterBackground() { gameToBackground(&musicInBackground_); }

void AppDelegate::onEnterForeground() { gameToForeground(&musicInBackground_); }
