// Internal: the software rasteriser that draws offscreen frames (headless
// runs, shots, tests). Pixels are 32-bit 0xAARRGGBB; the target is opaque.
//
// Fast paths cover what screens mostly draw: unscaled images at whole-pixel
// offsets (copied, or blended four pixels at a time) and axis-aligned
// rectangles. Everything else (scaled, rotated or flipped images, slanted
// quads) goes through an inverse-mapped bilinear sampler.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/Types.h"

namespace engine {

struct PixelView {
    uint32_t* pixels = nullptr;
    int width = 0, height = 0;
    int pitch = 0; // in pixels
};

struct ConstPixelView {
    const uint32_t* pixels = nullptr;
    int width = 0, height = 0;
    int pitch = 0;
};

struct ClipRect {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0; // half-open
};

class Canvas {
public:
    void setTarget(PixelView t) { target_ = t; }
    void setClip(ClipRect c) { clip_ = c; }
    // Clears to `argb`. The clear is held back until the first drawing: when
    // that is an opaque rectangle over the whole target (a screen's
    // background) the clear is never needed, saving a pass over the frame.
    void clear(uint32_t argb);
    // `m` maps the image's own space (points, y up, size w x h) to pixels.
    // `opaque` tells that every pixel of the image has alpha 255.
    void drawImage(const ConstPixelView& img, bool opaque, const Affine& m, Color4B tint, bool additive);
    void fillRect(int x0, int y0, int x1, int y1, Color4B c);
    void fillQuad(const Vec2 p[4], Color4B c);
    // The end of a frame: a clear still held back happens now.
    void finish() { flushClear(); }

private:
    void sampleImage(const ConstPixelView& img, const Affine& m, Color4B tint, bool additive);
    void flushClear();
    PixelView target_;
    bool clearPending_ = false;
    uint32_t clearColor_ = 0;
    ClipRect clip_;
};

// True when every pixel has alpha 255.
bool allOpaque(const ConstPixelView& img);

// `src` resized to w x h with a triangle filter as wide as the scale step
// (smooth when enlarging, averaging every source pixel when shrinking),
// interpolated with premultiplied alpha so transparent edges do not darken.
std::vector<uint32_t> resizeImage(const ConstPixelView& src, int w, int h);

} // namespace engine
