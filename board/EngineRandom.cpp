// The engine's random draws. Every draw is spelled out here (coin, uniform integer,
// shuffle) so that one seed gives the same puzzle with every standard library;
// std::mt19937 itself is fixed bit for bit by the C++ standard, its distributions are
// not and are never used.
#include "board/EngineRandom.h"

#include <utility>

namespace {

template <typename T>
void shuffleList(EngineRandom& r, T* a, int n) {
    if (n < 2) return;
    for (int i = 0; i <= n - 2; ++i) {
        const uint32_t j = r.uniform(static_cast<uint32_t>(n - 1 - i));
        if (j != 0) std::swap(a[i], a[i + j]);
    }
}

}  // namespace

EngineRandom::EngineRandom() : m_mt(std::random_device{}()) {}

EngineRandom::EngineRandom(uint32_t seed) : m_mt(seed) {}

// Low w bits of one output, w the bit length of d (the fewest bits with 2^w >= d + 1),
// drawn again while above d.
uint32_t EngineRandom::uniform(uint32_t d) {
    if (d == 0) return 0;
    const int w = 32 - __builtin_clz(d);
    const uint32_t mask = w >= 32 ? 0xFFFFFFFFu : ((1u << w) - 1u);
    for (;;) {
        const uint32_t x = static_cast<uint32_t>(m_mt()) & mask;
        if (x <= d) return x;
    }
}

void EngineRandom::shuffle(uint16_t* a, int n) { shuffleList(*this, a, n); }
void EngineRandom::shuffle(uint8_t* a, int n) { shuffleList(*this, a, n); }

EngineRandom& EngineRandom::shared() {
    static EngineRandom generator;
    return generator;
}
