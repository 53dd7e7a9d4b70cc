// EngineRandom: the board engine's random source, one MT19937 with the engine's three
// draws (see "Random draws" in BBoard99.h). Every draw is spelled out here so that one
// seed gives the same puzzle with every standard library: MT19937 is fixed bit for bit
// by the C++ standard (its outputs are std::mt19937's), its distributions are not and
// are never used.
//
// A board draws from the generator it is given with useRandom(); by default that is
// the shared one (EngineRandom::shared()), which BBoard99::setSeed() reseeds, so
// callers that never name a generator see one process-wide stream. A generator is not
// locked: two threads that generate at once each give their board a generator of its
// own (the bank maker runs one per pack; the shared one stays with the main thread).
#pragma once

#include <cstdint>

class EngineRandom {
public:
    using result_type = uint32_t;

    // Seeded from std::random_device.
    EngineRandom();
    explicit EngineRandom(uint32_t seed);

    // The standard MT19937 initialisation: state[0] = seed, state[i] = 1812433253 *
    // (state[i-1] ^ (state[i-1] >> 30)) + i, fresh twist next.
    void seed(uint32_t seed);

    // The next MT19937 output, exactly std::mt19937's. The outputs are made 624 at a
    // time (one twist of the state, then the tempering of all of them, four lanes at
    // once with SSE2) and handed out from that block: a generator attempt draws about
    // 500 of them, and std::mt19937 (64-bit words, one output at a time) cost a tenth
    // of the generator's time.
    uint32_t operator()() {
        if (m_next == kN) refill();
        return m_out[m_next++];
    }

    bool coin() { return ((*this)() & 1u) != 0; }  // true on the odd side
    // What coin() would give next, without drawing.
    bool nextCoin() const {
        if (m_next < kN) return (m_out[m_next] & 1u) != 0;
        EngineRandom copy = *this;
        return copy.coin();
    }
    // Uniform in [0, d]: the low w bits of one output, w the bit length of d (the fewest
    // bits with 2^w >= d + 1), drawn again while above d.
    uint32_t uniform(uint32_t d) {
        if (d == 0) return 0;
        // All ones up to d's top bit (2 << 31 wraps to 0, giving all 32).
        const uint32_t mask = (2u << (31 - __builtin_clz(d))) - 1u;
        for (;;) {
            const uint32_t x = (*this)() & mask;
            if (x <= d) return x;
        }
    }
    // n >= 2: for i = 0..n-2, j = uniform [0, n-1-i], a[i] and a[i+j] swapped when j != 0.
    template <typename T>
    void shuffle(T* a, int n) {
        for (int i = 0; i <= n - 2; ++i) {
            // Swapped also when j is 0 (a no-op then): no branch to mispredict.
            const uint32_t j = uniform(static_cast<uint32_t>(n - 1 - i));
            const T t = a[i];
            a[i] = a[i + j];
            a[i + j] = t;
        }
    }

    // Whether the two are at the same place of the same stream (their next draws are
    // the same).
    bool samePlace(const EngineRandom& other) const {
        if (m_next != other.m_next) return false;
        for (int i = 0; i < kN; ++i)
            if (m_state[i] != other.m_state[i]) return false;
        return true;
    }
    // The generator every board uses unless given another; seeded once from the random
    // device when the program starts.
    static EngineRandom& shared();

private:
    static constexpr int kN = 624;
    void refill();  // twists the state and tempers it into m_out

    uint32_t m_state[kN];
    uint32_t m_out[kN];
    int m_next;  // index of the next output in m_out; kN: none left
};
