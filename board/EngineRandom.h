// EngineRandom: the board engine's random source, one MT19937 with the engine's three
// draws (see "Random draws" in BBoard99.h). Every draw is spelled out here so that one
// seed gives the same puzzle with every standard library: std::mt19937 itself is fixed
// bit for bit by the C++ standard, its distributions are not and are never used.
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
    // Uniform in [0, d]: the low w bits of one output, w the bit length of d (the fewest
    // bits with 2^w >= d + 1), drawn again while above d.
    uint32_t uniform(uint32_t d) {
        if (d == 0) return 0;
        const int w = 32 - __builtin_clz(d);
        const uint32_t mask = w >= 32 ? 0xFFFFFFFFu : ((1u << w) - 1u);
        for (;;) {
            const uint32_t x = static_cast<uint32_t>(m_mt()) & mask;
            if (x <= d) return x;
        }
    }
    // n >= 2: for i = 0..n-2, j = uniform [0, n-1-i], a[i] and a[i+j] swapped when j != 0.
    template <typename T>
    void shuffle(T* a, int n) {
        for (int i = 0; i <= n - 2; ++i) {
            const uint32_t j = uniform(static_cast<uint32_t>(n - 1 - i));
            if (j != 0) {
                const T t = a[i];
                a[i] = a[i + j];
                a[i + j] = t;
            }
        }
    }

    std::mt19937& mt() { return m_mt; }

    // The generator every board uses unless given another; seeded once from the random
    // device when the program starts.
    static EngineRandom& shared();

private:
    std::mt19937 m_mt;
};
