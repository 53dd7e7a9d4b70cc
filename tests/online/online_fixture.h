// The headless engine for the online tests: a virtual clock, an in-memory
// store, URLs recorded and never opened, and a web client with short
// timeouts so a hanging server ends a request within a test.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Clock.h"
#include "engine/Eng.h"

namespace onlinetest {

class OnlineTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    static engine::VirtualClock& clock();
    // n frames of 1/60 s.
    void frames(int n);
    void seconds(double s) { frames(static_cast<int>(s * 60 + 0.5)); }
    void tap(engine::Vec2 p);
    // Polls the web client until every request has ended (or 5 s passed)
    // and runs their callbacks.
    void settleWeb();
    std::vector<std::string> openedUrls();
};

} // namespace onlinetest
