#include "app/Palette.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "app/Global.h"

namespace theme {

namespace {

struct Hsl {
    float h, s, l;
};

Hsl toHsl(float r, float g, float b) {
    float hi = std::max({r, g, b}), lo = std::min({r, g, b});
    Hsl o{0, 0, (hi + lo) / 2};
    float d = hi - lo;
    if (d <= 0) return o;
    o.s = o.l > 0.5f ? d / (2 - hi - lo) : d / (hi + lo);
    if (hi == r) o.h = (g - b) / d + (g < b ? 6 : 0);
    else if (hi == g) o.h = (b - r) / d + 2;
    else o.h = (r - g) / d + 4;
    o.h /= 6;
    return o;
}

float hueToRgb(float p, float q, float t) {
    if (t < 0) t += 1;
    if (t > 1) t -= 1;
    if (t < 1.f / 6) return p + (q - p) * 6 * t;
    if (t < 1.f / 2) return q;
    if (t < 2.f / 3) return p + (q - p) * (2.f / 3 - t) * 6;
    return p;
}

engine::Color3B fromHsl(Hsl c) {
    auto byte = [](float v) { return static_cast<uint8_t>(std::lround(std::clamp(v, 0.f, 1.f) * 255)); };
    if (c.s <= 0) return {byte(c.l), byte(c.l), byte(c.l)};
    float q = c.l < 0.5f ? c.l * (1 + c.s) : c.l + c.s - c.l * c.s;
    float p = 2 * c.l - q;
    return {byte(hueToRgb(p, q, c.h + 1.f / 3)), byte(hueToRgb(p, q, c.h)), byte(hueToRgb(p, q, c.h - 1.f / 3))};
}

float linear(uint8_t v) {
    float c = v / 255.f;
    return c <= 0.04045f ? c / 12.92f : std::pow((c + 0.055f) / 1.055f, 2.4f);
}

// Relative luminance (WCAG).
float luminance(engine::Color3B c) { return 0.2126f * linear(c.r) + 0.7152f * linear(c.g) + 0.0722f * linear(c.b); }

// The rules behind the whole palette; hue is kept, so a colour mark stays
// the same colour.
//
// Grounds (fills, and the pictures of buttons and icons): greys turn over,
// white to a dark grey (not black, which smears on screens) and black to a
// soft white, while coloured grounds keep their place in the order but sink
// into the dark, so that white text on a coloured button still reads. The
// weight between the two follows the chroma (a near-white tint is a white,
// however saturated), which keeps anti-aliased edges smooth. Grounds lose a little saturation, as dark looks do, so a
// coloured screen does not glow.
engine::Color3B ground(engine::Color3B c, bool greysKept = false) {
    Hsl h = toHsl(c.r / 255.f, c.g / 255.f, c.b / 255.f);
    float grey = greysKept ? h.l : 0.09f + 0.82f * (1 - h.l);
    float colour = 0.1f + 0.35f * h.l;
    float chroma = (std::max({c.r, c.g, c.b}) - std::min({c.r, c.g, c.b})) / 255.f;
    float w = std::clamp((chroma - 0.1f) / 0.2f, 0.f, 1.f);
    h.l = grey + (colour - grey) * w;
    h.s *= 0.8f;
    engine::Color3B out = fromHsl(h);
    // A coloured ground dark enough for light text on it: greens and
    // yellows are far brighter than their lightness says, so the lightness
    // comes down until the luminance is at most 0.1 (white text 7:1, the
    // soft white of the digits 5.5:1).
    while (w > 0 && luminance(out) > 0.1f && h.l > 0.05f) {
        h.l -= 0.01f;
        out = fromHsl(h);
    }
    return out;
}

// Text: every ink is light on the dark grounds, the darkest the lightest.
engine::Color3B ink(engine::Color3B c) {
    Hsl h = toHsl(c.r / 255.f, c.g / 255.f, c.b / 255.f);
    h.l = 0.66f + 0.3f * (1 - h.l);
    return fromHsl(h);
}

// Colours the rule does not pick well, by name.
struct Named {
    engine::Color3B light;
    engine::Paint paint;
    engine::Color3B dark;
};

const Named kNamed[] = {
    // The screens' green ground and the title bar.
    {g_bgColor.rgb(), engine::Paint::Fill, {24, 33, 26}},
    {{205, 237, 200}, engine::Paint::Fill, {24, 33, 26}},
    {g_titleBarColor.rgb(), engine::Paint::Fill, {0, 105, 86}},
    // White text sits on coloured bars and buttons, which stay coloured.
    {{255, 255, 255}, engine::Paint::Ink, {255, 255, 255}},
    // The marks' shapes stand out light on the dark marks they draw over.
    {g_houseHatchColor, engine::Paint::Fill, {160, 140, 60}},
    {g_bandHatchColor, engine::Paint::Fill, {110, 190, 110}},
    {g_conflictBarColor, engine::Paint::Fill, {255, 110, 110}},
    {g_numSelFrameColor, engine::Paint::Fill, {255, 160, 60}},
    {g_cursorFrameColor, engine::Paint::Fill, {120, 200, 255}},
    {g_candFrameColor, engine::Paint::Fill, {230, 180, 60}},
};

} // namespace

engine::Color4B darkColor(engine::Color4B light, engine::Paint p) {
    engine::Color3B rgb = light.rgb();
    // A picture drawn as it is stays so; its dark copy is another file.
    if (p == engine::Paint::Tint) {
        if (rgb == engine::Color3B::white()) return light;
        p = engine::Paint::Fill;
    }
    // A see-through black is a shade (behind a dialog, under a card): it
    // darkens in the dark look too.
    if (p == engine::Paint::Fill && rgb == engine::Color3B::black() && light.a < 255) return light;
    for (const Named& n : kNamed)
        if (n.light == rgb && n.paint == p) return engine::Color4B(n.dark, light.a);
    return engine::Color4B(p == engine::Paint::Ink ? ink(rgb) : ground(rgb), light.a);
}

uint32_t darkPixel(uint32_t argb, bool coloured) {
    engine::Color3B c((argb >> 16) & 0xFF, (argb >> 8) & 0xFF, argb & 0xFF);
    // On a coloured button the white and grey of its glyph are ink: they
    // stay, as white text on a coloured button does.
    engine::Color3B d = ground(c, coloured);
    return (argb & 0xFF000000u) | (uint32_t(d.r) << 16) | (uint32_t(d.g) << 8) | d.b;
}

bool colouredPicture(const uint32_t* argb, std::size_t n) {
    std::size_t shown = 0, coloured = 0;
    for (std::size_t i = 0; i < n; ++i) {
        uint32_t p = argb[i];
        if ((p >> 24) < 128) continue;
        ++shown;
        int r = (p >> 16) & 0xFF, g = (p >> 8) & 0xFF, b = p & 0xFF;
        if (std::max({r, g, b}) - std::min({r, g, b}) > 76) ++coloured;
    }
    return shown > 0 && coloured * 10 >= shown * 3;
}

} // namespace theme
