// The engine's random source: seeding and the shared generator (the draws are inline in
// the header).
#include "board/EngineRandom.h"

EngineRandom::EngineRandom() : m_mt(std::random_device{}()) {}

EngineRandom::EngineRandom(uint32_t seed) : m_mt(seed) {}

EngineRandom& EngineRandom::shared() {
    static EngineRandom generator;
    return generator;
}
