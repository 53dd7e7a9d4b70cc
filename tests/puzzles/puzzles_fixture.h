// A fresh in-memory settings store, a fresh global record and a fixed draw
// sequence for every test.
#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "app/Global.h"
#include "engine/Engine.h"
#include "engine/Store.h"

class PuzzlesTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::engine().setStore(std::make_unique<engine::Store>());
        g = Global();
        g_mt.seed(12345);
    }
    engine::Store& store() { return engine::engine().store(); }
};
