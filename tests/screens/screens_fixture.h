// The navigation screens on the headless engine: a virtual clock, a fresh
// in-memory store per test, the scripted ads provider, and the top screen as
// the first scene. Touches are injected in design points and each is
// followed by one frame of 1/60 s, as the driver does.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "app/Global.h"
#include "app/PuzzleChoice.h"
#include "engine/Clock.h"
#include "engine/Director.h"
#include "engine/Engine.h"
#include "engine/Label.h"
#include "online/ScriptedAds.h"
#include "screens/TopLayer.h"

class GameLayer;

namespace screenstest {

class ScreensTest : public ::testing::Test {
protected:
    static void SetUpTestSuite();
    void SetUp() override;
    void TearDown() override;

    // A new launch on the current store: g afresh, the top screen as the first scene.
    TopLayer* launch();
    // The top screen: the first layer of the bottom scene.
    TopLayer* top() const {
        engine::Scene* s = engine::director().sceneAt(0);
        return s && s->childCount() ? dynamic_cast<TopLayer*>(s->children()[0].get()) : nullptr;
    }

    void frame();
    void wait(double seconds);
    void down(engine::Vec2 p);
    void move(engine::Vec2 p);
    void up(engine::Vec2 p);
    void tap(engine::Vec2 p);
    void tap(float x, float y) { tap(engine::Vec2(x, y)); }
    // A touch from `from` to `to` moving once a frame over `seconds`.
    void swipe(engine::Vec2 from, engine::Vec2 to, double seconds = 0.2);
    void key(engine::Key k);
    // A desktop key pressed (a digit, an arrow, a letter), then one frame.
    void press(engine::KeyCode code, int digit = 0, char letter = 0);
    // From the top screen to the first question of the first pack.
    GameLayer* openFirstPackPuzzle();
    // The top layer of the running scene, as class T (nullptr when it is another).
    template <class T>
    T* screen() const {
        engine::Scene* s = engine::director().runningScene();
        if (!s) return nullptr;
        for (const auto& child : s->children())
            if (auto* t = dynamic_cast<T*>(child.get())) return t;
        return nullptr;
    }
    bool shows(const std::string& text) const { return engine::engine().findLabel(text) != nullptr; }
    std::size_t scenes() const { return engine::director().sceneCount(); }
    // Solves the puzzle screen's puzzle through taps (number first).
    void solvePuzzle();

    static engine::VirtualClock clock_;
    static ScriptedAds* ads_;
};

}  // namespace screenstest
