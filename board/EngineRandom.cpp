// The engine's random source: seeding, the twist and tempering of MT19937, and the
// shared generator (the draws are inline in the header).
#include "board/EngineRandom.h"

#include <random>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

EngineRandom::EngineRandom() { seed(std::random_device{}()); }

EngineRandom::EngineRandom(uint32_t s) { seed(s); }

void EngineRandom::seed(uint32_t s) {
    m_state[0] = s;
    for (int i = 1; i < kN; ++i) m_state[i] = 1812433253u * (m_state[i - 1] ^ (m_state[i - 1] >> 30)) + static_cast<uint32_t>(i);
    m_next = kN;
}

namespace {

constexpr int kM = 397;
constexpr uint32_t kMatrixA = 0x9908B0DFu;
constexpr uint32_t kUpper = 0x80000000u, kLower = 0x7FFFFFFFu;

// One state word of the twist: x[i] from x[i + 1] and x[i + kM] (indices mod kN).
inline uint32_t twistWord(uint32_t xi, uint32_t xnext, uint32_t xm) {
    const uint32_t y = (xi & kUpper) | (xnext & kLower);
    return xm ^ (y >> 1) ^ ((0u - (y & 1u)) & kMatrixA);
}

inline uint32_t temper(uint32_t y) {
    y ^= y >> 11;
    y ^= (y << 7) & 0x9D2C5680u;
    y ^= (y << 15) & 0xEFC60000u;
    return y ^ (y >> 18);
}

#if defined(__SSE2__)
// Four words of the twist, x[i..i+3], when x[i+1..i+4] and x[j..j+3] (j = i + kM or
// i + kM - kN) are the values the word-by-word twist would read there.
inline void twist4(uint32_t* x, int i, int j) {
    const __m128i upper = _mm_set1_epi32(static_cast<int>(kUpper));
    const __m128i lower = _mm_set1_epi32(static_cast<int>(kLower));
    const __m128i one = _mm_set1_epi32(1);
    const __m128i a = _mm_set1_epi32(static_cast<int>(kMatrixA));
    const __m128i xi = _mm_loadu_si128(reinterpret_cast<const __m128i*>(x + i));
    const __m128i xn = _mm_loadu_si128(reinterpret_cast<const __m128i*>(x + i + 1));
    const __m128i xm = _mm_loadu_si128(reinterpret_cast<const __m128i*>(x + j));
    const __m128i y = _mm_or_si128(_mm_and_si128(xi, upper), _mm_and_si128(xn, lower));
    const __m128i mag = _mm_and_si128(_mm_cmpeq_epi32(_mm_and_si128(y, one), one), a);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(x + i), _mm_xor_si128(_mm_xor_si128(xm, _mm_srli_epi32(y, 1)), mag));
}
#endif

}  // namespace

void EngineRandom::refill() {
    uint32_t* x = m_state;
    // The word-by-word twist, x[i] = f(x[i], x[i+1], x[i+kM]) for i = 0..623 in order:
    // for i < kN - kM the words read are all still old, from there on x[i+kM-kN] is
    // already new. Four at a time wherever the four reads are what the order gives.
    int i = 0;
#if defined(__SSE2__)
    for (; i + 3 < kN - kM; i += 4) twist4(x, i, i + kM);  // reads x[i+1..i+4] (old), x[i+kM..] (old)
#endif
    for (; i < kN - kM; ++i) x[i] = twistWord(x[i], x[i + 1], x[i + kM]);
#if defined(__SSE2__)
    for (; i + 4 < kN; i += 4) twist4(x, i, i + kM - kN);  // x[i+kM-kN..+3] are new, x[i+4] old
#endif
    for (; i < kN - 1; ++i) x[i] = twistWord(x[i], x[i + 1], x[i + kM - kN]);
    x[kN - 1] = twistWord(x[kN - 1], x[0], x[kM - 1]);
    i = 0;
#if defined(__SSE2__)
    for (; i < kN; i += 4) {
        __m128i y = _mm_loadu_si128(reinterpret_cast<const __m128i*>(x + i));
        y = _mm_xor_si128(y, _mm_srli_epi32(y, 11));
        y = _mm_xor_si128(y, _mm_and_si128(_mm_slli_epi32(y, 7), _mm_set1_epi32(static_cast<int>(0x9D2C5680u))));
        y = _mm_xor_si128(y, _mm_and_si128(_mm_slli_epi32(y, 15), _mm_set1_epi32(static_cast<int>(0xEFC60000u))));
        y = _mm_xor_si128(y, _mm_srli_epi32(y, 18));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(m_out + i), y);
    }
#endif
    for (; i < kN; ++i) m_out[i] = temper(x[i]);
    m_next = 0;
}

EngineRandom& EngineRandom::shared() {
    static EngineRandom generator;
    return generator;
}
