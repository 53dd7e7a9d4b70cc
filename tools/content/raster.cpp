/*
 * Resamples and saves premultiplied float canvases, blurs coverage masks, and turns SDL_ttf output
 * into masks that can be placed by their visible ink. Text flows from a rendered surface through
 * maskOf into a Mask, then through drawCentred to Canvas::drawMask. A failed render or conversion
 * becomes an empty Mask, which drawCentred skips, so errors show up as missing text. Colours stay
 * premultiplied until savePng divides alpha back out.
 */
#include "raster.h"

#include <SDL_image.h>

#include <cstdint>

namespace art {

Canvas Canvas::resized(int nw, int nh) const {
    Canvas out(nw, nh);
    // Area-average when shrinking (each target pixel averages its source box),
    // bilinear when growing.
    float sx = static_cast<float>(w_) / nw, sy = static_cast<float>(h_) / nh;
    for (int y = 0; y < nh; ++y)
        for (int x = 0; x < nw; ++x) {
            float* o = out.at(x, y);
            // One shrinking axis is enough to choose averaging for both; a growing axis then
            // repeats source pixels, since its box is held to at least one.
            if (sx > 1.0f || sy > 1.0f) {
                // Boxes can differ in size: going from 10 to 4 wide, sx is 2.5, so x = 0 averages
                // columns 0-1 and x = 1 averages columns 2-4.
                int x0 = static_cast<int>(x * sx), x1 = std::max(x0 + 1, static_cast<int>((x + 1) * sx));
                int y0 = static_cast<int>(y * sy), y1 = std::max(y0 + 1, static_cast<int>((y + 1) * sy));
                x1 = std::min(x1, w_);
                y1 = std::min(y1, h_);
                int n = 0;
                for (int j = y0; j < y1; ++j)
                    for (int i = x0; i < x1; ++i, ++n) {
                        const float* s = at(i, j);
                        // Summing in place relies on a new Canvas starting at zero. Premultiplied
                        // values keep transparent pixels from tinting the average.
                        for (int c = 0; c < 4; ++c) o[c] += s[c];
                    }
                for (int c = 0; c < 4; ++c) o[c] /= static_cast<float>(std::max(n, 1));
            } else {
                // Maps pixel centres to pixel centres. Going from 2 to 4 wide, x = 1 gives 0.25,
                // so 75% of column 0 and 25% of column 1; x = 0 gives -0.25, clamped to 0.
                float fx = std::clamp((x + 0.5f) * sx - 0.5f, 0.0f, w_ - 1.0f);
                float fy = std::clamp((y + 0.5f) * sy - 0.5f, 0.0f, h_ - 1.0f);
                int ix = static_cast<int>(fx), iy = static_cast<int>(fy);
                int jx = std::min(ix + 1, w_ - 1), jy = std::min(iy + 1, h_ - 1);
                float tx = fx - ix, ty = fy - iy;
                for (int c = 0; c < 4; ++c) {
                    float top = at(ix, iy)[c] * (1 - tx) + at(jx, iy)[c] * tx;
                    float bot = at(ix, jy)[c] * (1 - tx) + at(jx, jy)[c] * tx;
                    o[c] = top * (1 - ty) + bot * ty;
                }
            }
        }
    return out;
}

bool Canvas::savePng(const std::string& path) const {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w_, h_, 32, SDL_PIXELFORMAT_RGBA32);
    if (!s) return false;
    SDL_LockSurface(s);
    for (int y = 0; y < h_; ++y) {
        // Rows are stepped by pitch, in bytes, because SDL may pad them beyond w_ * 4.
        auto* row = static_cast<std::uint8_t*>(s->pixels) + y * s->pitch;
        for (int x = 0; x < w_; ++x) {
            const float* p = at(x, y);
            float a = std::clamp(p[3], 0.0f, 1.0f);
            auto to8 = [](float v) {
                return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
            };
            // Straight alpha on disk; fully transparent pixels are stored as 0,0,0,0.
            for (int c = 0; c < 3; ++c) row[x * 4 + c] = a > 0.0f ? to8(p[c] / a) : 0;
            row[x * 4 + 3] = to8(a);
        }
    }
    SDL_UnlockSurface(s);
    bool ok = IMG_SavePNG(s, path.c_str()) == 0;
    SDL_FreeSurface(s);
    return ok;
}

// Blurs in place with a horizontal pass into tmp, then a vertical pass back into m, which must
// hold w * h values. A sigma of zero or less leaves m unchanged.
void Canvas::gaussian(std::vector<float>& m, int w, int h, float sigma) {
    if (sigma <= 0.0f) return;
    int r = static_cast<int>(std::ceil(sigma * 3));
    std::vector<float> k(2 * r + 1);
    float sum = 0;
    for (int i = -r; i <= r; ++i) sum += k[i + r] = std::exp(-(i * i) / (2 * sigma * sigma));
    // Weights add up to 1, so flat areas keep their level. Near the borders the missing weight is
    // not made up, so coverage fades there.
    for (float& v : k) v /= sum;
    std::vector<float> tmp(m.size());
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            float acc = 0;
            for (int i = -r; i <= r; ++i) {
                int xx = std::clamp(x + i, 0, w - 1);
                // Outside the picture counts as empty, not as the edge pixel.
                if (x + i >= 0 && x + i < w) acc += m[static_cast<size_t>(y) * w + xx] * k[i + r];
            }
            tmp[static_cast<size_t>(y) * w + x] = acc;
        }
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            float acc = 0;
            for (int i = -r; i <= r; ++i)
                if (y + i >= 0 && y + i < h) acc += tmp[static_cast<size_t>(y + i) * w + x] * k[i + r];
            m[static_cast<size_t>(y) * w + x] = acc;
        }
}

// Takes ownership of s and frees it even when conversion fails, so callers must not use it
// afterwards.
Mask maskOf(SDL_Surface* s) {
    Mask m;
    if (!s) return m;
    SDL_Surface* c = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(s);
    if (!c) return m;
    m.w = c->w;
    m.h = c->h;
    m.a.resize(static_cast<size_t>(m.w) * m.h);
    SDL_LockSurface(c);
    for (int y = 0; y < m.h; ++y) {
        auto* row = static_cast<std::uint8_t*>(c->pixels) + y * c->pitch;
        for (int x = 0; x < m.w; ++x) m.a[static_cast<size_t>(y) * m.w + x] = row[x * 4 + 3] / 255.0f;
    }
    SDL_UnlockSurface(c);
    SDL_FreeSurface(c);
    return m;
}

Mask glyphMask(TTF_Font* f, Uint32 cp) {
    // Only alpha is kept, so this colour never reaches the canvas; the Paint given at drawing time
    // sets it.
    SDL_Color white{255, 255, 255, 255};
    return maskOf(TTF_RenderGlyph32_Blended(f, cp, white));
}

Mask textMask(TTF_Font* f, const std::string& utf8) {
    SDL_Color white{255, 255, 255, 255};
    return maskOf(TTF_RenderUTF8_Blended(f, utf8.c_str(), white));
}

// Bounds are inclusive pixel indices. A mask without ink gives all zeros, the same as ink only at
// pixel (0, 0).
void inkBox(const Mask& m, int& l, int& t, int& r, int& b) {
    l = m.w;
    t = m.h;
    r = -1;
    b = -1;
    for (int y = 0; y < m.h; ++y)
        for (int x = 0; x < m.w; ++x)
            if (m.a[static_cast<size_t>(y) * m.w + x] > 0.02f) {
                l = std::min(l, x);
                r = std::max(r, x);
                t = std::min(t, y);
                b = std::max(b, y);
            }
    if (r < 0) l = t = r = b = 0;
}

void drawCentred(Canvas& c, const Mask& m, float cx, float cy, const Paint& p, bool byInk) {
    if (m.empty()) return;
    float mx = m.w / 2.0f, my = m.h / 2.0f;
    if (byInk) {
        int l, t, r, b;
        inkBox(m, l, t, r, b);
        // The +1 accounts for the inclusive right edge: ink in columns 3 to 8 spans 3 to 9, so its
        // centre is 6.
        mx = (l + r + 1) / 2.0f;
        my = (t + b + 1) / 2.0f;
    }
    c.drawMask(m.a, m.w, m.h, cx - mx, cy - my, p);
}

}  // namespace art
