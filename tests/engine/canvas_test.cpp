// The offscreen rasteriser's vector blend loops against a plain per-pixel
// reference: random images, tints and widths (so the 8-, 4- and 1-pixel
// paths all run), exact to the last bit.
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "engine/sdl/Canvas.h"

using namespace engine;

namespace {

// The tint scales the channels first, then the source goes over d, each division by 255
// truncating. The result is opaque. With a white tint, s = 0x80FF0000 over opaque black gives red
// 255 * 128 / 255 = 128, so 0xFF800000.
uint32_t reference(uint32_t d, uint32_t s, Color4B t) {
    uint32_t a = s >> 24, r = (s >> 16) & 255, g = (s >> 8) & 255, b = s & 255;
    if (!(t.r == 255 && t.g == 255 && t.b == 255 && t.a == 255)) {
        a = a * t.a / 255;
        r = r * t.r / 255;
        g = g * t.g / 255;
        b = b * t.b / 255;
    }
    // Tested after the tint, because a tint can bring a small alpha to zero: a = 1 with t.a = 100
    // gives 100 / 255 = 0.
    if (a == 0) return d;
    auto ch = [&](uint32_t sc, int sh) { return (sc * a + ((d >> sh) & 255) * (255 - a)) / 255; };
    return 0xFF000000u | (ch(r, 16) << 16) | (ch(g, 8) << 8) | ch(b, 0);
}

} // namespace

TEST(Canvas, VectorBlendsMatchThePerPixelFormula) {
    std::mt19937 rng(7);
    constexpr int W = 64, H = 6;
    for (int trial = 0; trial < 300; ++trial) {
        int w = 1 + static_cast<int>(rng() % 50), h = 1 + static_cast<int>(rng() % H);
        // The source is packed at w pixels a row while the target keeps rows of W. The comparison
        // covers the whole target, so a write past w or h also fails.
        std::vector<uint32_t> src(static_cast<std::size_t>(w) * h), dst(W * H);
        for (auto& p : src) {
            p = static_cast<uint32_t>(rng());
            if (rng() % 4 == 0) p &= 0x00FFFFFF; // transparent runs take the skip
        }
        for (auto& p : dst) p = static_cast<uint32_t>(rng()) | 0xFF000000u;
        std::vector<uint32_t> want = dst;
        Color4B tint = trial % 2 ? Color4B(255, 255, 255, 255)
                                 : Color4B(static_cast<uint8_t>(rng()), static_cast<uint8_t>(rng()),
                                           static_cast<uint8_t>(rng()), static_cast<uint8_t>(1 + rng() % 255));
        // Source row y lands on target row y here. The transform given to drawImage, with y scale
        // -1 and offset h, has to produce the same placement.
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) want[y * W + x] = reference(want[y * W + x], src[y * w + x], tint);
        Canvas c;
        c.setTarget({dst.data(), W, H, W});
        c.setClip({0, 0, W, H});
        c.drawImage({src.data(), w, h, w}, false, Affine{1, 0, 0, -1, 0, static_cast<float>(h)}, tint, false);
        ASSERT_EQ(dst, want) << "image, trial " << trial << ", width " << w;

        // A half-transparent rectangle.
        Color4B fill(static_cast<uint8_t>(rng()), static_cast<uint8_t>(rng()), static_cast<uint8_t>(rng()),
                     static_cast<uint8_t>(1 + rng() % 254));
        uint32_t fp = (static_cast<uint32_t>(fill.a) << 24) | (fill.r << 16) | (fill.g << 8) | fill.b;
        // The rectangle is blended over the image's result, so want restarts from there. The
        // fill's alpha is 1 to 254, neither clear nor opaque.
        want = dst;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) want[y * W + x] = reference(want[y * W + x], fp, Color4B(255, 255, 255, 255));
        c.fillRect(0, 0, w, h, fill);
        ASSERT_EQ(dst, want) << "rectangle, trial " << trial << ", width " << w;
    }
}
