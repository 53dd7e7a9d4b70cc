// EngineRandom: the board engine's random source, one MT19937 with the engine's three
// draws (see "Random draws" in BBoard99.h).
//
// A board draws from the generator it is given with useRandom(); by default that is
// the shared one (EngineRandom::shared()), which BBoard99::setSeed() reseeds, so
// callers that never name a generator see one process-wide stream. A generator is not
// locked: two threads that generate at once each give their board a generator of its
// own (the bank maker runs one per pack; the shared one stays with the main thread).
#pragma once

#include <cstdint>
#include <random>

class EngineRandom {
public:
    // Seeded from std::random_device.
    EngineRandom();
    explicit EngineRandom(uint32_t seed);

    // The standard MT19937 initialisation: state[0] = seed, state[i] = 1812433253 *
    // (state[i-1] ^ (state[i-1] >> 30)) + i, fresh twist next.
    void seed(uint32_t seed) { m_mt.seed(seed); }

    bool coin() { return (m_mt() & 1u) != 0; }  // true on the odd side
    uint32_t uniform(uint32_t d);                // uniform in [0, d]
    void shuffle(uint16_t* a, int n);
    void shuffle(uint8_t* a, int n);

    std::mt19937& mt() { return m_mt; }

    // The generator every board uses unless given another; seeded once from the random
    // device when the program starts.
    static EngineRandom& shared();

private:
    std::mt19937 m_mt;
};
