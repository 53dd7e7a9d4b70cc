/*
 * Starts one headless engine for the whole process and drives the screens on it frame by frame.
 * Each test gets its own store, clock time and random seed before the top screen is launched.
 * Input helpers queue an event and then run a frame, which is what delivers it, so a test can
 * check the result as soon as a helper returns.
 */
#include "screens_fixture.h"

#include "app/GameStart.h"
#include "app/Keys.h"
#include "board/BBoard99.h"
#include "engine/Store.h"
#include "engine/WebClient.h"
#include "online/AdsKit.h"
#include "play/GameLayer.h"

namespace screenstest {

engine::VirtualClock ScreensTest::clock_;
// Not an owner: the provider is moved into setAdsProvider, and this pointer only lets tests reach
// it.
ScriptedAds* ScreensTest::ads_ = nullptr;

namespace {
// Outlives the suites, since SetUpTestSuite runs once for each of them but the engine must start
// only once.
bool g_started = false;
}  // namespace

// The engine headless with the game's content and no start-up (the game's
// own launch is tested in tests/start/): the scripted ads, web requests
// recorded and failed, sounds recorded and not played, and each test's top
// screen on a fresh in-memory store.
void ScreensTest::SetUpTestSuite() {
    if (g_started) return;
    auto ads = std::make_unique<ScriptedAds>();
    ads_ = ads.get();
    setAdsProvider(std::move(ads));
    engine::WebClient::Options web;
    web.offline = true;
    engine::engine().setWebClient(std::make_unique<engine::WebClient>(web));
    // Static, because the engine goes on running after this function returns.
    static EmptyGameStart app;
    g_started = startHeadlessEngine(clock_, app);
}

void ScreensTest::SetUp() {
    ASSERT_TRUE(g_started);
    engine::engine().setStore(std::make_unique<engine::Store>());
    clock_.setLocal(2025, 1, 15, 10, 0, 0);
    engine::engine().platform().setLanguage("en");
    seedRandomForTests(7);
    launch();
}

void ScreensTest::TearDown() { engine::engine().platform().setLanguage(""); }

TopLayer* ScreensTest::launch() {
    // Only state in memory is reset. The store is kept, so a second launch within a test sees what
    // the first one saved.
    g = Global();
    forgetPreviousSet();
    engine::director().runWithScene(TopLayer::createScene());
    frame();
    return top();
}

void ScreensTest::frame() {
    GameLayer::waitWhileMaking();  // a random puzzle made on its thread loads at once
    clock_.advanceMicros(1000000 / 60);
    engine::director().frame();
    // The frame just run may have opened a puzzle still being made. It is waited for and shown by
    // a second frame, without moving the clock.
    if (GameLayer::live() && GameLayer::live()->modes().has(play::PuzzleMode::Making)) {
        GameLayer::waitWhileMaking();
        engine::director().frame();
    }
}

void ScreensTest::wait(double seconds) {
    // Rounds to the nearest frame: 0.7 s gives 42, and less than half a frame gives none.
    int n = static_cast<int>(seconds * 60 + 0.5);
    for (int i = 0; i < n; ++i) frame();
}

void ScreensTest::down(engine::Vec2 p) {
    engine::director().queueTouchDown(0, p);
    frame();
}

void ScreensTest::move(engine::Vec2 p) {
    engine::director().queueTouchMove(0, p);
    frame();
}

void ScreensTest::up(engine::Vec2 p) {
    engine::director().queueTouchUp(0, p);
    frame();
}

void ScreensTest::tap(engine::Vec2 p) {
    down(p);
    up(p);
}

void ScreensTest::swipe(engine::Vec2 from, engine::Vec2 to, double seconds) {
    // The default 0.2 s makes 12 moves, the last exactly on the end point. With no moves the
    // division by n is never reached.
    int n = static_cast<int>(seconds * 60 + 0.5);
    down(from);
    for (int i = 1; i <= n; ++i) move(from + (to - from) * (static_cast<float>(i) / n));
    up(to);
}

void ScreensTest::key(engine::Key k) {
    engine::director().queueKeyRelease(k);
    frame();
}

void ScreensTest::press(engine::KeyCode code, int digit, char letter) {
    engine::KeyPress k;
    k.code = code;
    k.digit = digit;
    k.letter = letter;
    engine::director().queueKeyPress(k);
    frame();
}

GameLayer* ScreensTest::openFirstPackPuzzle() {
    tap(400, 675);  // Pack Questions
    wait(0.7);
    tap(400, 1150); // the first pack
    wait(0.7);
    tap(160, 1020); // its first question
    wait(1.2);
    return GameLayer::live();
}

void ScreensTest::solvePuzzle() {
    GameLayer* gl = GameLayer::live();
    ASSERT_NE(gl, nullptr);
    BBoard99 b;
    b.setQuest(gl->session().bs.cell0.data());
    b.checkCandPruDtm();
    std::string sol = b.ansText();
    for (int d = 1; d <= 9; ++d) {
        bool selected = false;
        for (int i = 0; i < 81; ++i) {
            // Cells already holding a digit are left alone, even a wrong one, so the board should
            // have none.
            if (gl->session().bs.isGiven(i) || sol[i] - '0' != d || play::holdsDigit(gl->session().bs.cell[i])) continue;
            if (!selected) {
                // Tapping the current cell again releases it, so that the number is chosen first.
                // A second tap on a chosen number would unselect it, hence the check before that
                // tap.
                if (gl->session().bs.curCell >= 0) tap(GameLayer::cellCenter(gl->session().bs.curCell));
                if (gl->session().bs.curNumber != d) tap(GameLayer::numberButtonCenter(d));
                selected = true;
            }
            tap(GameLayer::cellCenter(i));
        }
    }
}

}  // namespace screenstest
