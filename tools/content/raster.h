// Small anti-aliased raster toolkit for drawing the game's artwork.
//
// A Canvas holds premultiplied RGBA in floats (0..1). Shapes are described by
// signed distance functions (negative inside, in pixels); a pixel's coverage is
// clamp(0.5 - d, 0, 1), which gives a one-pixel analytic anti-aliased edge at any
// size. Glyphs and text come from SDL_ttf and are composited through their alpha.
#pragma once

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

namespace art {

struct Color {
    float r, g, b, a;  // straight (not premultiplied), 0..1
};

inline Color rgb(int r, int g, int b, float a = 1.0f) {
    return Color{r / 255.0f, g / 255.0f, b / 255.0f, a};
}

inline Color mix(Color p, Color q, float t) {
    return Color{p.r + (q.r - p.r) * t, p.g + (q.g - p.g) * t, p.b + (q.b - p.b) * t,
                 p.a + (q.a - p.a) * t};
}

// A colour that may vary over the picture (gradients).
using Paint = std::function<Color(float x, float y)>;
// A signed distance in pixels; negative inside.
using Sdf = std::function<float(float x, float y)>;

inline Paint solid(Color c) {
    return [c](float, float) { return c; };
}

// Vertical gradient from `top` at y0 to `bottom` at y1.
inline Paint vgrad(Color top, Color bottom, float y0, float y1) {
    return [=](float, float y) {
        float t = std::clamp((y - y0) / (y1 - y0), 0.0f, 1.0f);
        return mix(top, bottom, t);
    };
}

class Canvas {
public:
    Canvas(int w, int h) : w_(w), h_(h), px_(static_cast<size_t>(w) * h * 4, 0.0f) {}

    int width() const { return w_; }
    int height() const { return h_; }
    float* at(int x, int y) { return &px_[(static_cast<size_t>(y) * w_ + x) * 4]; }
    const float* at(int x, int y) const { return &px_[(static_cast<size_t>(y) * w_ + x) * 4]; }

    // Source-over of one straight colour with an extra coverage factor.
    void blend(int x, int y, Color c, float cover) {
        if (x < 0 || y < 0 || x >= w_ || y >= h_) return;
        float a = c.a * cover;
        if (a <= 0.0f) return;
        float* p = at(x, y);
        p[0] = c.r * a + p[0] * (1 - a);
        p[1] = c.g * a + p[1] * (1 - a);
        p[2] = c.b * a + p[2] * (1 - a);
        p[3] = a + p[3] * (1 - a);
    }

    // Fills the shape with the paint; coverage from the distance function.
    void fill(const Sdf& d, const Paint& paint) {
        for (int y = 0; y < h_; ++y)
            for (int x = 0; x < w_; ++x) {
                float fx = x + 0.5f, fy = y + 0.5f;
                float cover = std::clamp(0.5f - d(fx, fy), 0.0f, 1.0f);
                if (cover > 0.0f) blend(x, y, paint(fx, fy), cover);
            }
    }
    void fill(const Sdf& d, Color c) { fill(d, solid(c)); }

    // Draws the shape's outline of the given width (centred on the edge).
    void stroke(const Sdf& d, float width, Color c) {
        fill([&](float x, float y) { return std::fabs(d(x, y)) - width / 2; }, c);
    }

    // A soft shadow: the shape's coverage, blurred and offset, in `c`.
    void shadow(const Sdf& d, float dx, float dy, float blur, Color c) {
        std::vector<float> mask(static_cast<size_t>(w_) * h_);
        for (int y = 0; y < h_; ++y)
            for (int x = 0; x < w_; ++x)
                mask[static_cast<size_t>(y) * w_ + x] =
                    std::clamp(0.5f - d(x + 0.5f - dx, y + 0.5f - dy), 0.0f, 1.0f);
        gaussian(mask, blur);
        for (int y = 0; y < h_; ++y)
            for (int x = 0; x < w_; ++x) blend(x, y, c, mask[static_cast<size_t>(y) * w_ + x]);
    }

    // Composites another canvas at (ox, oy), optionally multiplied by `opacity`.
    void draw(const Canvas& src, int ox, int oy, float opacity = 1.0f) {
        for (int y = 0; y < src.h_; ++y)
            for (int x = 0; x < src.w_; ++x) {
                int tx = x + ox, ty = y + oy;
                if (tx < 0 || ty < 0 || tx >= w_ || ty >= h_) continue;
                const float* s = src.at(x, y);
                float* p = at(tx, ty);
                float a = s[3] * opacity;
                for (int k = 0; k < 3; ++k) p[k] = s[k] * opacity + p[k] * (1 - a);
                p[3] = a + p[3] * (1 - a);
            }
    }

    // Composites an alpha mask (0..1 per pixel, mw x mh) in colour c at (ox, oy).
    void drawMask(const std::vector<float>& m, int mw, int mh, float ox, float oy,
                  const Paint& paint) {
        // Whole-pixel placement keeps glyph edges as the rasteriser made them.
        int ix = static_cast<int>(std::lround(ox)), iy = static_cast<int>(std::lround(oy));
        for (int y = 0; y < mh; ++y)
            for (int x = 0; x < mw; ++x) {
                float cover = m[static_cast<size_t>(y) * mw + x];
                if (cover > 0.0f) blend(x + ix, y + iy, paint(x + ix + 0.5f, y + iy + 0.5f), cover);
            }
    }

    // Multiplies every pixel's alpha by a function of position (fades, masks).
    void fade(const std::function<float(float, float)>& f) {
        for (int y = 0; y < h_; ++y)
            for (int x = 0; x < w_; ++x) {
                float k = std::clamp(f(x + 0.5f, y + 0.5f), 0.0f, 1.0f);
                float* p = at(x, y);
                for (int c = 0; c < 4; ++c) p[c] *= k;
            }
    }

    // Box-filter downscale by an integer factor (used for supersampled drawings).
    Canvas downscale(int f) const {
        Canvas out(w_ / f, h_ / f);
        for (int y = 0; y < out.h_; ++y)
            for (int x = 0; x < out.w_; ++x) {
                float* o = out.at(x, y);
                for (int j = 0; j < f; ++j)
                    for (int i = 0; i < f; ++i) {
                        const float* s = at(x * f + i, y * f + j);
                        for (int c = 0; c < 4; ++c) o[c] += s[c];
                    }
                for (int c = 0; c < 4; ++c) o[c] /= static_cast<float>(f * f);
            }
        return out;
    }

    // Bilinear resize to an arbitrary size (contact sheet thumbnails, help shots).
    Canvas resized(int nw, int nh) const;

    // Writes an 8-bit straight-alpha RGBA PNG. Returns false on failure.
    bool savePng(const std::string& path) const;

    static void gaussian(std::vector<float>& m, int w, int h, float sigma);

private:
    void gaussian(std::vector<float>& m, float sigma) { gaussian(m, w_, h_, sigma); }

    int w_, h_;
    std::vector<float> px_;
};

// ---- distance functions -------------------------------------------------------

inline float len(float x, float y) { return std::sqrt(x * x + y * y); }

inline Sdf circle(float cx, float cy, float r) {
    return [=](float x, float y) { return len(x - cx, y - cy) - r; };
}

inline Sdf ellipse(float cx, float cy, float rx, float ry) {
    // Approximate distance: good near the edge, which is all coverage needs.
    return [=](float x, float y) {
        float nx = (x - cx) / rx, ny = (y - cy) / ry;
        float k = len(nx, ny);
        if (k < 1e-6f) return -std::min(rx, ry);
        float gx = nx / rx, gy = ny / ry;
        return (k - 1.0f) * k / len(gx, gy);
    };
}

// Rounded rectangle given by its left, top, width, height and corner radius.
inline Sdf rrect(float l, float t, float w, float h, float r) {
    float cx = l + w / 2, cy = t + h / 2, hw = w / 2 - r, hh = h / 2 - r;
    return [=](float x, float y) {
        float qx = std::fabs(x - cx) - hw, qy = std::fabs(y - cy) - hh;
        return len(std::max(qx, 0.0f), std::max(qy, 0.0f)) + std::min(std::max(qx, qy), 0.0f) - r;
    };
}

// A line segment with round caps, `w` wide.
inline Sdf segment(float ax, float ay, float bx, float by, float w) {
    return [=](float x, float y) {
        float px = x - ax, py = y - ay, dx = bx - ax, dy = by - ay;
        float h = std::clamp((px * dx + py * dy) / (dx * dx + dy * dy), 0.0f, 1.0f);
        return len(px - dx * h, py - dy * h) - w / 2;
    };
}

// A closed polygon (any winding), exact distance.
inline Sdf polygon(std::vector<std::pair<float, float>> v) {
    return [v](float x, float y) {
        float d = 1e9f;
        bool inside = false;
        size_t n = v.size();
        for (size_t i = 0, j = n - 1; i < n; j = i++) {
            float ax = v[j].first, ay = v[j].second, bx = v[i].first, by = v[i].second;
            float ex = bx - ax, ey = by - ay, wx = x - ax, wy = y - ay;
            float h = std::clamp((wx * ex + wy * ey) / (ex * ex + ey * ey), 0.0f, 1.0f);
            d = std::min(d, len(wx - ex * h, wy - ey * h));
            if (((ay > y) != (by > y)) && (x < ax + (y - ay) * ex / ey)) inside = !inside;
        }
        return inside ? -d : d;
    };
}

inline Sdf unite(Sdf a, Sdf b) {
    return [=](float x, float y) { return std::min(a(x, y), b(x, y)); };
}
// Smooth union: rounds the joint over a width of k pixels.
inline Sdf smoothUnite(Sdf a, Sdf b, float k) {
    return [=](float x, float y) {
        float da = a(x, y), db = b(x, y);
        float h = std::clamp(0.5f + 0.5f * (db - da) / k, 0.0f, 1.0f);
        return db + (da - db) * h - k * h * (1 - h);
    };
}
inline Sdf subtract(Sdf a, Sdf b) {
    return [=](float x, float y) { return std::max(a(x, y), -b(x, y)); };
}
inline Sdf intersect(Sdf a, Sdf b) {
    return [=](float x, float y) { return std::max(a(x, y), b(x, y)); };
}
inline Sdf inset(Sdf a, float by) {
    return [=](float x, float y) { return a(x, y) + by; };
}

// A five-pointed star centred at (cx, cy), outer radius ro, inner ri.
inline Sdf star(float cx, float cy, float ro, float ri, int points = 5, float turn = 0.0f) {
    std::vector<std::pair<float, float>> v;
    const float pi = 3.14159265f;
    for (int i = 0; i < points * 2; ++i) {
        float a = -pi / 2 + turn + i * pi / points;
        float r = (i % 2 == 0) ? ro : ri;
        v.push_back({cx + r * std::cos(a), cy + r * std::sin(a)});
    }
    return polygon(v);
}

// ---- glyphs and text ----------------------------------------------------------

// An alpha mask made by the font rasteriser.
struct Mask {
    int w = 0, h = 0;
    std::vector<float> a;
    bool empty() const { return w == 0 || h == 0; }
};

// Coverage of a rendered SDL surface (blended text has its coverage in alpha).
Mask maskOf(SDL_Surface* s);
// One glyph by code point, as laid out in the font's line box (advance x height).
Mask glyphMask(TTF_Font* f, Uint32 cp);
// A UTF-8 line of text.
Mask textMask(TTF_Font* f, const std::string& utf8);
// The tight bounding box of a mask's non-empty pixels.
void inkBox(const Mask& m, int& l, int& t, int& r, int& b);

// Draws a mask centred on (cx, cy): by its ink box when `byInk`, else by its box.
void drawCentred(Canvas& c, const Mask& m, float cx, float cy, const Paint& p, bool byInk = true);

}  // namespace art
