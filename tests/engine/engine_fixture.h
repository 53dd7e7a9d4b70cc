// Shared set-up of the engine tests: one headless engine per process on a
// virtual clock, a fresh scene per test, and frame stepping in 1/60 s.
#pragma once

#include <gtest/gtest.h>

#include "engine/Eng.h"

namespace enginetest {

class TestApp : public engine::Application {
public:
    bool onLaunched() override;
    void onEnterBackground() override;
    void onEnterForeground() override;
    int backgroundCalls = 0, foregroundCalls = 0;
};

class EngineTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    // Runs n frames, each 1/60 s after the last.
    void frames(int n);
    // A tap: down, one frame, up, one frame.
    void tap(engine::Vec2 p);
    engine::Scene* scene() const { return scene_; }
    engine::Director& dir() { return engine::director(); }

    static TestApp& app();
    static engine::VirtualClock& clock();

    engine::Scene* scene_ = nullptr;
};

// Counts constructions and destructions of a node.
struct Watched : engine::Node {
    explicit Watched(bool* destroyed) : destroyed_(destroyed) {}
    ~Watched() override { *destroyed_ = true; }
    bool* destroyed_;
};

} // namespace enginetest
