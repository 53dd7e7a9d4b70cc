/*
 * Draws clears, rectangles, quads and images into a 32-bit pixel target in memory, on the CPU.
 * Canvas cuts each drawing to its clip and hands rows to blendRow or blendConstRow, which use
 * AVX2, then SSE2, then plain code for what remains of the row. An upright image at its own size
 * is copied or blended row by row; scaled, turned, flipped or additive ones go through
 * sampleImage. A clear waits in clearPending_, so drawing must settle it before touching pixels.
 * The caller sets target and clip first and calls finish last. resizeImage works on its own,
 * without a Canvas.
 */
#include "engine/sdl/Canvas.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#endif

namespace engine {

namespace {

// x / 255 for x in 0..65025, exactly, without a division.
inline uint32_t div255(uint32_t x) { return (x + 1 + (x >> 8)) >> 8; }

// One pixel of src (straight alpha, already tinted) over dst.
inline uint32_t blendPixel(uint32_t d, uint32_t s) {
    uint32_t a = s >> 24;
    if (a == 255) return s | 0xFF000000u;
    if (a == 0) return d;
    // The two weights add up to 255, so each sum stays within 65025, the range div255 is exact
    // for. A source channel of 200 at alpha 128 over 100 gives (25600 + 12700) / 255 = 150.
    uint32_t ia = 255 - a;
    uint32_t r = div255(((s >> 16) & 255) * a + ((d >> 16) & 255) * ia);
    uint32_t g = div255(((s >> 8) & 255) * a + ((d >> 8) & 255) * ia);
    uint32_t b = div255((s & 255) * a + (d & 255) * ia);
    return 0xFF000000u | (r << 16) | (g << 8) | b;
}

// Adds the source, scaled by its alpha, to the destination and stops at 255 per channel. 100 at
// alpha 128 adds 50, so 200 becomes 250. Without the limit a bright sum would carry into the
// neighbouring channel when the word is put together.
inline uint32_t addPixel(uint32_t d, uint32_t s) {
    uint32_t a = s >> 24;
    uint32_t r = std::min<uint32_t>(255, ((d >> 16) & 255) + div255(((s >> 16) & 255) * a));
    uint32_t g = std::min<uint32_t>(255, ((d >> 8) & 255) + div255(((s >> 8) & 255) * a));
    uint32_t b = std::min<uint32_t>(255, (d & 255) + div255((s & 255) * a));
    return 0xFF000000u | (r << 16) | (g << 8) | b;
}

// src pixel times the tint (colour and alpha multiplied in).
inline uint32_t tintPixel(uint32_t s, Color4B t) {
    // The alphas multiply like the colours, so the result is still straight alpha and can go
    // directly to blendPixel or addPixel. 128 times 128 gives 64.
    uint32_t a = div255((s >> 24) * t.a);
    uint32_t r = div255(((s >> 16) & 255) * t.r);
    uint32_t g = div255(((s >> 8) & 255) * t.g);
    uint32_t b = div255((s & 255) * t.b);
    return (a << 24) | (r << 16) | (g << 8) | b;
}

// A white, fully opaque tint changes nothing, since v * 255 / 255 is v. Callers use this to skip
// the tinting without changing a pixel.
bool isWhite(Color4B t) { return t.r == 255 && t.g == 255 && t.b == 255 && t.a == 255; }

// Blends n source pixels (straight alpha), multiplied by the tint, over n
// destination pixels.
// Division by 255 in the vector loops: (x * 0x8081) >> 23, exact for every
// x in 0..65025 (checked against x / 255 rounded down for all of them), as
// a high multiply and a shift.

#if defined(__SSE2__)
// Two pixels (one channel per 16-bit lane: B G R A) of src over dst.
inline __m128i blendTwo(__m128i s16, __m128i d16) {
    // Lanes hold values of 0 to 255, which leaves room for the products below.
    const __m128i c255 = _mm_set1_epi16(255);
    // Each pixel's alpha (lane 3 / lane 7) in all four of its lanes.
    __m128i a = _mm_shufflehi_epi16(_mm_shufflelo_epi16(s16, 0xFF), 0xFF);
    // Both products and their sum stay within 65025, so the low 16 bits hold them whole, read as
    // unsigned. The alpha lane gets a meaningless value here; the caller overwrites it with 255.
    __m128i x = _mm_add_epi16(_mm_mullo_epi16(s16, a), _mm_mullo_epi16(d16, _mm_sub_epi16(c255, a)));
    // The high multiply drops 16 bits and the shift 7 more, 23 in all. 38300 becomes 19225 and
    // then 150, as div255 gives.
    return _mm_srli_epi16(_mm_mulhi_epu16(x, _mm_set1_epi16(static_cast<short>(0x8081))), 7);
}

// Channels times the tint's, over 255.
inline __m128i tintTwo(__m128i s16, __m128i t16) {
    // The alpha lane is tinted too, so this must run before blendTwo, which takes its weights from
    // that lane.
    return _mm_srli_epi16(_mm_mulhi_epu16(_mm_mullo_epi16(s16, t16), _mm_set1_epi16(static_cast<short>(0x8081))), 7);
}

// The four-pixel loop, with or without a tint (a template, so neither
// version tests for the tint per pixel). Returns how many pixels it did.
template <bool Tinted>
int blendRowSse(uint32_t* d, const uint32_t* s, int n, Color4B tint) {
    const __m128i zero = _mm_setzero_si128();
    const __m128i alphaBits = _mm_set1_epi32(static_cast<int>(0xFF000000u));
    // The arguments run from the highest lane to the lowest, so in memory order each pixel reads
    // B, G, R, A like the unpacked source.
    const __m128i t16 = _mm_set_epi16(tint.a, tint.r, tint.g, tint.b, tint.a, tint.r, tint.g, tint.b);
    int i = 0;
    // Stops before a group that would reach past n; the up to three pixels left over are the
    // caller's.
    for (; i + 4 <= n; i += 4) {
        // Unaligned loads and stores, because a row may start at any x inside the image or the
        // clip.
        __m128i sp = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + i));
        // Skip four fully transparent pixels (most of a glyph's box).
        if (_mm_movemask_epi8(_mm_cmpeq_epi32(_mm_srli_epi32(sp, 24), zero)) == 0xFFFF) continue;
        __m128i dp = _mm_loadu_si128(reinterpret_cast<const __m128i*>(d + i));
        // Interleaving with zero widens each byte to 16 bits: the first two pixels in slo, the
        // last two in shi.
        __m128i slo = _mm_unpacklo_epi8(sp, zero), shi = _mm_unpackhi_epi8(sp, zero);
        if (Tinted) {
            slo = tintTwo(slo, t16);
            shi = tintTwo(shi, t16);
        }
        __m128i lo = blendTwo(slo, _mm_unpacklo_epi8(dp, zero));
        __m128i hi = blendTwo(shi, _mm_unpackhi_epi8(dp, zero));
        // Every lane is at most 255 by now, so the saturating pack only narrows. Setting the alpha
        // bits keeps the target opaque.
        _mm_storeu_si128(reinterpret_cast<__m128i*>(d + i), _mm_or_si128(_mm_packus_epi16(lo, hi), alphaBits));
    }
    return i;
}

// Same blend for a single colour: the source part, colour times alpha, is the same for the whole
// row and is worked out once. Returns the number of pixels done, a multiple of four.
int blendConstRowSse(uint32_t* d, Color4B c, int n) {
    const __m128i zero = _mm_setzero_si128();
    // A product above 32767 turns negative as a short (65025 becomes -511), but its bits are kept
    // and the high multiply below reads them as unsigned.
    const short r = static_cast<short>(c.r * c.a), g = static_cast<short>(c.g * c.a), b = static_cast<short>(c.b * c.a);
    const __m128i src = _mm_set_epi16(0, r, g, b, 0, r, g, b);
    const __m128i ia = _mm_set1_epi16(static_cast<short>(255 - c.a));
    const __m128i k = _mm_set1_epi16(static_cast<short>(0x8081));
    const __m128i alphaBits = _mm_set1_epi32(static_cast<int>(0xFF000000u));
    int i = 0;
    for (; i + 4 <= n; i += 4) {
        __m128i dp = _mm_loadu_si128(reinterpret_cast<const __m128i*>(d + i));
        __m128i lo = _mm_add_epi16(_mm_mullo_epi16(_mm_unpacklo_epi8(dp, zero), ia), src);
        __m128i hi = _mm_add_epi16(_mm_mullo_epi16(_mm_unpackhi_epi8(dp, zero), ia), src);
        // Division by 255 as in blendTwo.
        lo = _mm_srli_epi16(_mm_mulhi_epu16(lo, k), 7);
        hi = _mm_srli_epi16(_mm_mulhi_epu16(hi, k), 7);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(d + i), _mm_or_si128(_mm_packus_epi16(lo, hi), alphaBits));
    }
    return i;
}
#endif

#if defined(__x86_64__) || defined(__i386__)
#define CANVAS_AVX2 1
// The same loops eight pixels at a time on processors with AVX2, chosen at
// run time (the build targets plain x86-64). Unpacking and packing work
// within 128-bit lanes, so the pixel order holds.
template <bool Tinted>
__attribute__((target("avx2"))) int blendRowAvx2(uint32_t* d, const uint32_t* s, int n, Color4B tint) {
    const __m256i zero = _mm256_setzero_si256();
    const __m256i c255 = _mm256_set1_epi16(255);
    const __m256i k = _mm256_set1_epi16(static_cast<short>(0x8081));
    const __m256i alphaBits = _mm256_set1_epi32(static_cast<int>(0xFF000000u));
    // The same four tint values for each of the four pixels in a half, highest lane first.
    const __m256i t16 = _mm256_set_epi16(tint.a, tint.r, tint.g, tint.b, tint.a, tint.r, tint.g, tint.b, tint.a, tint.r,
                                         tint.g, tint.b, tint.a, tint.r, tint.g, tint.b);
    int i = 0;
    for (; i + 8 <= n; i += 8) {
        __m256i sp = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(s + i));
        // The mask has 32 bits here, so all eight pixels being transparent shows as -1.
        if (_mm256_movemask_epi8(_mm256_cmpeq_epi32(_mm256_srli_epi32(sp, 24), zero)) == -1) continue;
        __m256i dp = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(d + i));
        __m256i half[2];
        // Within the 128-bit lanes the low unpack takes pixels 0, 1, 4, 5 and the high one 2, 3,
        // 6, 7. The pack at the end undoes exactly this split, so the halves must stay in this
        // order.
        for (int h = 0; h < 2; ++h) {
            __m256i s16 = h ? _mm256_unpackhi_epi8(sp, zero) : _mm256_unpacklo_epi8(sp, zero);
            __m256i d16 = h ? _mm256_unpackhi_epi8(dp, zero) : _mm256_unpacklo_epi8(dp, zero);
            if (Tinted) s16 = _mm256_srli_epi16(_mm256_mulhi_epu16(_mm256_mullo_epi16(s16, t16), k), 7);
            __m256i a = _mm256_shufflehi_epi16(_mm256_shufflelo_epi16(s16, 0xFF), 0xFF);
            __m256i x = _mm256_add_epi16(_mm256_mullo_epi16(s16, a), _mm256_mullo_epi16(d16, _mm256_sub_epi16(c255, a)));
            half[h] = _mm256_srli_epi16(_mm256_mulhi_epu16(x, k), 7);
        }
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(d + i),
                            _mm256_or_si256(_mm256_packus_epi16(half[0], half[1]), alphaBits));
    }
    return i;
}

// blendConstRowSse with eight pixels a step. Call it only after haveAvx2() has said yes, as other
// processors lack these instructions.
__attribute__((target("avx2"))) int blendConstRowAvx2(uint32_t* d, Color4B c, int n) {
    const __m256i zero = _mm256_setzero_si256();
    const short r = static_cast<short>(c.r * c.a), g = static_cast<short>(c.g * c.a), b = static_cast<short>(c.b * c.a);
    const __m256i src = _mm256_set_epi16(0, r, g, b, 0, r, g, b, 0, r, g, b, 0, r, g, b);
    const __m256i ia = _mm256_set1_epi16(static_cast<short>(255 - c.a));
    const __m256i k = _mm256_set1_epi16(static_cast<short>(0x8081));
    const __m256i alphaBits = _mm256_set1_epi32(static_cast<int>(0xFF000000u));
    int i = 0;
    for (; i + 8 <= n; i += 8) {
        __m256i dp = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(d + i));
        __m256i lo = _mm256_add_epi16(_mm256_mullo_epi16(_mm256_unpacklo_epi8(dp, zero), ia), src);
        __m256i hi = _mm256_add_epi16(_mm256_mullo_epi16(_mm256_unpackhi_epi8(dp, zero), ia), src);
        lo = _mm256_srli_epi16(_mm256_mulhi_epu16(lo, k), 7);
        hi = _mm256_srli_epi16(_mm256_mulhi_epu16(hi, k), 7);
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(d + i), _mm256_or_si256(_mm256_packus_epi16(lo, hi), alphaBits));
    }
    return i;
}

// The processor is asked once; the static keeps the answer for later rows.
bool haveAvx2() {
    static const bool yes = __builtin_cpu_supports("avx2");
    return yes;
}
#endif

// Blends n source pixels (straight alpha), multiplied by the tint, over n
// destination pixels.
void blendRow(uint32_t* d, const uint32_t* s, int n, Color4B tint) {
    int i = 0;
    const bool plain = isWhite(tint);
#if defined(CANVAS_AVX2)
    // Each stage starts where the one before stopped. With n = 15, AVX2 does 8 pixels, SSE2 does 4
    // and the plain loop 3. All three round down alike, so on an opaque target the split does not
    // show.
    if (haveAvx2()) i = plain ? blendRowAvx2<false>(d, s, n, tint) : blendRowAvx2<true>(d, s, n, tint);
#endif
#if defined(__SSE2__)
    i += plain ? blendRowSse<false>(d + i, s + i, n - i, tint) : blendRowSse<true>(d + i, s + i, n - i, tint);
#endif
    for (; i < n; ++i) d[i] = blendPixel(d[i], plain ? s[i] : tintPixel(s[i], tint));
}

// Fills n pixels with a constant colour of alpha a over them.
void blendConstRow(uint32_t* d, Color4B c, int n) {
    int i = 0;
#if defined(CANVAS_AVX2)
    if (haveAvx2()) i = blendConstRowAvx2(d, c, n);
#endif
#if defined(__SSE2__)
    i += blendConstRowSse(d + i, c, n - i);
#endif
    // Alpha is widened before the shift by 24, which could otherwise reach the sign bit of an int.
    uint32_t s = (static_cast<uint32_t>(c.a) << 24) | (c.r << 16) | (c.g << 8) | c.b;
    for (; i < n; ++i) d[i] = blendPixel(d[i], s);
}

} // namespace

// Stops at the first pixel that is not opaque. An image without pixels counts as opaque.
bool allOpaque(const ConstPixelView& img) {
    for (int y = 0; y < img.height; ++y) {
        // The row offset is widened before multiplying, so a large image does not overflow an int.
        // The pitch counts pixels, not bytes.
        const uint32_t* row = img.pixels + static_cast<std::ptrdiff_t>(y) * img.pitch;
        for (int x = 0; x < img.width; ++x)
            if ((row[x] >> 24) != 255) return false;
    }
    return true;
}

// Only notes the colour; a second clear before any drawing simply replaces it.
void Canvas::clear(uint32_t argb) {
    clearPending_ = true;
    clearColor_ = argb;
}

// Fills the whole target whatever the clip is, and does nothing when no clear waits. Drawing that
// reads or partly covers the target has to come after it, or the late fill would wipe that drawing
// out.
void Canvas::flushClear() {
    if (!clearPending_) return;
    clearPending_ = false;
    for (int y = 0; y < target_.height; ++y)
        std::fill_n(target_.pixels + static_cast<std::ptrdiff_t>(y) * target_.pitch, target_.width, clearColor_);
}

void Canvas::fillRect(int x0, int y0, int x1, int y1, Color4B c) {
    x0 = std::max(x0, clip_.x0);
    y0 = std::max(y0, clip_.y0);
    x1 = std::min(x1, clip_.x1);
    y1 = std::min(y1, clip_.y1);
    // An empty or invisible rectangle leaves before the clear is looked at, so the clear can still
    // be saved by a later one.
    if (x1 <= x0 || y1 <= y0 || c.a == 0) return;
    if (clearPending_) {
        // The corners are already clipped, so this holds only if the clip spans the target as
        // well. A translucent colour needs the cleared pixels underneath.
        if (c.a == 255 && x0 == 0 && y0 == 0 && x1 == target_.width && y1 == target_.height) clearPending_ = false;
        else flushClear();
    }
    uint32_t px = 0xFF000000u | (c.r << 16) | (c.g << 8) | c.b;
    for (int y = y0; y < y1; ++y) {
        uint32_t* row = target_.pixels + static_cast<std::ptrdiff_t>(y) * target_.pitch + x0;
        if (c.a == 255) std::fill_n(row, x1 - x0, px);
        else blendConstRow(row, c, x1 - x0);
    }
}

void Canvas::fillQuad(const Vec2 p[4], Color4B c) {
    if (c.a == 0) return;
    flushClear();
    float minx = p[0].x, maxx = p[0].x, miny = p[0].y, maxy = p[0].y;
    for (int i = 1; i < 4; ++i) {
        minx = std::min(minx, p[i].x); maxx = std::max(maxx, p[i].x);
        miny = std::min(miny, p[i].y); maxy = std::max(maxy, p[i].y);
    }
    // Rounding outwards keeps every pixel the quad could touch; the clip then bounds the loops, so
    // no write falls outside it.
    int x0 = std::max(clip_.x0, static_cast<int>(std::floor(minx))), x1 = std::min(clip_.x1, static_cast<int>(std::ceil(maxx)));
    int y0 = std::max(clip_.y0, static_cast<int>(std::floor(miny))), y1 = std::min(clip_.y1, static_cast<int>(std::ceil(maxy)));
    // Convex quad: a pixel centre is inside when it is on the same side of
    // all four edges.
    float e[4][3];
    // Each edge becomes a line function that is zero on the edge and has opposite signs on its two
    // sides. The edge (0,0) to (4,0) gives 4 * y: positive below, negative above.
    for (int i = 0; i < 4; ++i) {
        Vec2 a = p[i], b = p[(i + 1) % 4];
        e[i][0] = a.y - b.y;
        e[i][1] = b.x - a.x;
        e[i][2] = a.x * b.y - a.y * b.x;
    }
    uint32_t s = (static_cast<uint32_t>(c.a) << 24) | (c.r << 16) | (c.g << 8) | c.b;
    for (int y = y0; y < y1; ++y) {
        uint32_t* row = target_.pixels + static_cast<std::ptrdiff_t>(y) * target_.pitch;
        float cy = y + 0.5f;
        for (int x = x0; x < x1; ++x) {
            float cx = x + 0.5f;
            // Corners may run either way round: one direction makes all four values positive, the
            // other all negative. Zero passes both tests, so a centre right on an edge is inside.
            bool pos = true, neg = true;
            for (auto& k : e) {
                float v = k[0] * cx + k[1] * cy + k[2];
                pos = pos && v >= 0;
                neg = neg && v <= 0;
            }
            if (pos || neg) row[x] = blendPixel(row[x], s);
        }
    }
}

void Canvas::drawImage(const ConstPixelView& img, bool opaque, const Affine& m, Color4B tint, bool additive) {
    if (tint.a == 0 || img.width <= 0 || img.height <= 0) return;
    flushClear();
    // Unscaled, unrotated, not flipped: a straight copy at a whole-pixel
    // offset (rounded, so text stays sharp).
    bool unscaled = m.axisAligned() && std::fabs(m.a - 1) < 1e-4f && std::fabs(m.d + 1) < 1e-4f;
    // Additive images take the sampler even when unscaled, since blendRow can only blend over.
    if (!unscaled || additive) {
        sampleImage(img, m, tint, additive);
        return;
    }
    // m puts the image's lower left corner at (tx, ty) with pixel y growing downwards, so the top
    // lies one image height above ty. With ty = 100 and a height of 30 the rows are 70 to 99.
    int left = static_cast<int>(std::lround(m.tx));
    int top = static_cast<int>(std::lround(m.ty - img.height)); // image row 0 is its top
    int x0 = std::max(left, clip_.x0), x1 = std::min(left + img.width, clip_.x1);
    int y0 = std::max(top, clip_.y0), y1 = std::min(top + img.height, clip_.y1);
    if (x1 <= x0 || y1 <= y0) return;
    bool plain = isWhite(tint);
    for (int y = y0; y < y1; ++y) {
        // Skips the rows and columns the clip cut off: with left = -5 and x0 = 0, reading starts
        // at column 5.
        const uint32_t* src = img.pixels + static_cast<std::ptrdiff_t>(y - top) * img.pitch + (x0 - left);
        uint32_t* dst = target_.pixels + static_cast<std::ptrdiff_t>(y) * target_.pitch + x0;
        int n = x1 - x0;
        // Copying is right only if no pixel needs blending or tinting; `opaque` is taken on the
        // caller's word.
        if (plain && opaque) {
            std::memcpy(dst, src, static_cast<std::size_t>(n) * 4);
            continue;
        }
        blendRow(dst, src, n, tint);
    }
}

// Goes over the box around the four mapped corners and takes each pixel centre back into the image
// through the inverse of m. It does not flush a held-back clear itself; drawImage has done so.
void Canvas::sampleImage(const ConstPixelView& img, const Affine& m, Color4B tint, bool additive) {
    float w = static_cast<float>(img.width), h = static_cast<float>(img.height);
    Vec2 c[4] = {m.apply({0, 0}), m.apply({w, 0}), m.apply({w, h}), m.apply({0, h})};
    float minx = c[0].x, maxx = c[0].x, miny = c[0].y, maxy = c[0].y;
    for (int i = 1; i < 4; ++i) {
        minx = std::min(minx, c[i].x); maxx = std::max(maxx, c[i].x);
        miny = std::min(miny, c[i].y); maxy = std::max(maxy, c[i].y);
    }
    int x0 = std::max(clip_.x0, static_cast<int>(std::floor(minx))), x1 = std::min(clip_.x1, static_cast<int>(std::ceil(maxx)));
    int y0 = std::max(clip_.y0, static_cast<int>(std::floor(miny))), y1 = std::min(clip_.y1, static_cast<int>(std::ceil(maxy)));
    if (x1 <= x0 || y1 <= y0) return;
    Affine inv = m.inverse();
    bool plain = isWhite(tint);
    // Neighbours beyond the border repeat the border texel, so the bilinear step never reads
    // outside the image.
    auto texel = [&](int x, int y) {
        x = std::clamp(x, 0, img.width - 1);
        y = std::clamp(y, 0, img.height - 1);
        return img.pixels[static_cast<std::ptrdiff_t>(y) * img.pitch + x];
    };
    for (int y = y0; y < y1; ++y) {
        uint32_t* row = target_.pixels + static_cast<std::ptrdiff_t>(y) * target_.pitch;
        float cy = y + 0.5f;
        // The image position is computed afresh for each row, then advanced by one column of the
        // inverse per pixel.
        float lx = inv.a * (x0 + 0.5f) + inv.c * cy + inv.tx;
        float ly = inv.b * (x0 + 0.5f) + inv.d * cy + inv.ty;
        // The steps stand in the loop header so that skipped pixels advance the position too.
        for (int x = x0; x < x1; ++x, lx += inv.a, ly += inv.b) {
            if (lx < 0 || ly < 0 || lx >= w || ly >= h) continue;
            // Bilinear between the four texels around the sample point
            // (texel centres at +0.5; image row 0 at the top).
            float u = lx - 0.5f, v = (h - ly) - 0.5f;
            // floor and not a plain cast, as u can be -0.5: that gives column -1 with weight 128,
            // and clamping turns both neighbours into column 0.
            int iu = static_cast<int>(std::floor(u)), iv = static_cast<int>(std::floor(v));
            uint32_t fu = static_cast<uint32_t>((u - iu) * 256), fv = static_cast<uint32_t>((v - iv) * 256);
            uint32_t p00 = texel(iu, iv), p10 = texel(iu + 1, iv), p01 = texel(iu, iv + 1), p11 = texel(iu + 1, iv + 1);
            uint32_t out = 0;
            for (int sh = 0; sh < 32; sh += 8) {
                uint32_t a = (p00 >> sh) & 255, b = (p10 >> sh) & 255, cc = (p01 >> sh) & 255, d = (p11 >> sh) & 255;
                uint32_t top = a * (256 - fu) + b * fu, bot = cc * (256 - fu) + d * fu;
                // The weights of both directions multiply to 65536, hence the shift by 16; the
                // added half rounds to nearest.
                uint32_t val = (top * (256 - fv) + bot * fv + (1u << 15)) >> 16;
                out |= std::min<uint32_t>(val, 255) << sh;
            }
            if (!plain) out = tintPixel(out, tint);
            row[x] = additive ? addPixel(row[x], out) : blendPixel(row[x], out);
        }
    }
}

namespace {

// One source pixel's share in an output pixel.
struct Tap {
    int index;
    float weight;
};

// For each of `dst` output pixels, the source pixels it takes and how much.
std::vector<std::vector<Tap>> filterTaps(int src, int dst) {
    std::vector<std::vector<Tap>> taps(static_cast<std::size_t>(dst));
    float scale = static_cast<float>(src) / static_cast<float>(dst);
    // When shrinking, the triangle widens with the scale so that no source pixel is passed over;
    // when enlarging it stays at one source pixel each side.
    float radius = std::max(1.0f, scale);
    for (int d = 0; d < dst; ++d) {
        float centre = (static_cast<float>(d) + 0.5f) * scale;
        int lo = static_cast<int>(std::floor(centre - radius)), hi = static_cast<int>(std::ceil(centre + radius));
        float total = 0;
        for (int i = lo; i <= hi; ++i) {
            float w = 1.0f - std::fabs(static_cast<float>(i) + 0.5f - centre) / radius;
            if (w <= 0) continue;
            // Positions off the image count for the border pixel, so an index can occur twice. For
            // 4 to 2 pixels, output 0 takes indices 0, 0, 1, 2 with weights 0.25, 0.75, 0.75,
            // 0.25.
            taps[d].push_back({std::clamp(i, 0, src - 1), w});
            total += w;
        }
        // Makes the weights add up to 1, so flat areas keep their value. The total is above zero,
        // since a source centre always lies within half a pixel of `centre`.
        for (Tap& t : taps[d]) t.weight /= total;
    }
    return taps;
}

} // namespace

std::vector<uint32_t> resizeImage(const ConstPixelView& src, int w, int h) {
    std::vector<uint32_t> out(static_cast<std::size_t>(w) * h);
    // With an empty source the result has the asked size and is fully transparent.
    if (src.width <= 0 || src.height <= 0 || w <= 0 || h <= 0) return out;
    auto tx = filterTaps(src.width, w), ty = filterTaps(src.height, h);
    // Horizontal pass into premultiplied floats (a, r, g, b), then vertical.
    std::vector<float> mid(static_cast<std::size_t>(w) * src.height * 4);
    for (int y = 0; y < src.height; ++y) {
        const uint32_t* row = src.pixels + static_cast<std::ptrdiff_t>(y) * src.pitch;
        for (int x = 0; x < w; ++x) {
            float acc[4] = {0, 0, 0, 0};
            for (const Tap& t : tx[x]) {
                uint32_t p = row[t.index];
                // Colours are weighted by alpha as well. An opaque red pixel averaged with a
                // transparent one gives alpha 127.5 and red 255 * 127.5, which the division below
                // brings back to 255.
                float a = static_cast<float>(p >> 24) * t.weight;
                acc[0] += a;
                acc[1] += static_cast<float>((p >> 16) & 255) * a;
                acc[2] += static_cast<float>((p >> 8) & 255) * a;
                acc[3] += static_cast<float>(p & 255) * a;
            }
            std::copy(acc, acc + 4, &mid[(static_cast<std::size_t>(y) * w + x) * 4]);
        }
    }
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            float acc[4] = {0, 0, 0, 0};
            for (const Tap& t : ty[y]) {
                const float* m = &mid[(static_cast<std::size_t>(t.index) * w + x) * 4];
                for (int c = 0; c < 4; ++c) acc[c] += m[c] * t.weight;
            }
            uint32_t a = static_cast<uint32_t>(std::clamp(std::lround(acc[0]), 0L, 255L));
            uint32_t px = a << 24;
            // With no alpha there is no colour to recover, and dividing would be by zero; the
            // pixel stays 0.
            if (acc[0] > 0) {
                for (int c = 1; c < 4; ++c) {
                    uint32_t v = static_cast<uint32_t>(std::clamp(std::lround(acc[c] / acc[0]), 0L, 255L));
                    px |= v << (8 * (3 - c));
                }
            }
            out[static_cast<std::size_t>(y) * w + x] = px;
        }
    }
    return out;
}

} // namespace engine
