// Measures on shots of the screen on show: WCAG contrast of each label's
// text against what lies under it, and the colour-vision simulations.
#pragma once

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/Button.h"
#include "engine/Engine.h"
#include "engine/Label.h"
#include "engine/Sprite.h"
#include "tests/engine/label_ink.h"

namespace look {

struct Rgb {
    double r, g, b; // 0..255
};

inline double linear(double c) {
    c /= 255;
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

// WCAG relative luminance and contrast ratio.
inline double luminance(Rgb c) { return 0.2126 * linear(c.r) + 0.7152 * linear(c.g) + 0.0722 * linear(c.b); }
inline double contrast(Rgb a, Rgb b) {
    double la = luminance(a), lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

inline Rgb pixel(const labelink::Shot& s, int x, int y) { return {double(s.at(x, y, 0)), double(s.at(x, y, 1)), double(s.at(x, y, 2))}; }

// The shot's pixel rectangle of a design rectangle.
struct Box {
    int x0, y0, x1, y1; // inclusive
};
inline Box pixels(const labelink::Shot& s, const engine::Rect& r) {
    Box b{static_cast<int>(std::floor(r.minX())), static_cast<int>(std::floor(1400 - r.maxY())),
          static_cast<int>(std::ceil(r.maxX())) - 1, static_cast<int>(std::ceil(1400 - r.minY())) - 1};
    b.x0 = std::max(0, b.x0);
    b.y0 = std::max(0, b.y0);
    b.x1 = std::min(s.w - 1, b.x1);
    b.y1 = std::min(s.h - 1, b.y1);
    return b;
}

// A label's text contrast: its ink (the shot) against its ground (the same
// shot with the labels hidden), at the pixels where the text is drawn most
// solidly. Anti-aliased edges blend into the ground; the strongest tenth of
// the text's pixels is full ink at the sizes the game uses. 0 when the label
// left no mark.
inline double textContrast(const labelink::Shot& full, const labelink::Shot& bare, const engine::Label* l) {
    Box b = pixels(full, l->worldBox());
    std::vector<double> ratios;
    for (int y = b.y0; y <= b.y1; ++y)
        for (int x = b.x0; x <= b.x1; ++x) {
            Rgb ink = pixel(full, x, y), ground = pixel(bare, x, y);
            if (std::abs(ink.r - ground.r) + std::abs(ink.g - ground.g) + std::abs(ink.b - ground.b) < 30) continue;
            ratios.push_back(contrast(ink, ground));
        }
    if (ratios.empty()) return 0;
    std::sort(ratios.begin(), ratios.end());
    return ratios[ratios.size() - 1 - ratios.size() / 10];
}

// The labels a player reads on the screen on show: whole on the screen,
// on no disabled control, and not under a shade or a panel drawn after them
// (a dialog's dimming, the pause card, the hint panel, a picture).
inline std::vector<engine::Label*> readableLabels() {
    std::vector<engine::Label*> shown = labelink::shownLabels();
    std::vector<engine::Label*> out;
    std::vector<std::pair<engine::Node*, engine::Rect>> order; // draw order
    engine::engine().forEachShownNode([&](engine::Node* n, const engine::Rect& box) { order.emplace_back(n, box); });
    for (engine::Label* l : shown) {
        bool disabled = false;
        for (const engine::Node* p = l->parent(); p; p = p->parent())
            if (auto* b = dynamic_cast<const engine::Button*>(p))
                if (!b->isEnabled()) disabled = true;
        if (disabled) continue;
        engine::Rect lb = l->worldBox();
        bool covered = false, after = false;
        for (const auto& [n, box] : order) {
            if (n == l) {
                after = true;
                continue;
            }
            auto* layer = dynamic_cast<engine::ColorLayer*>(n);
            auto* sprite = dynamic_cast<engine::Sprite*>(n);
            if (!after || !(layer || sprite) || n->opacity() < 100 || (layer && layer->fillColor().a < 100)) continue;
            float w = std::min(lb.maxX(), box.maxX()) - std::max(lb.minX(), box.minX());
            float h = std::min(lb.maxY(), box.maxY()) - std::max(lb.minY(), box.minY());
            if (w > 0 && h > 0 && w * h > 0.5f * lb.size.width * lb.size.height) covered = true;
        }
        if (!covered) out.push_back(l);
    }
    return out;
}

// The usual simulation matrices (Machado, Oliveira and Fernandes 2009,
// severity 1), applied in linear RGB.
using Matrix = std::array<double, 9>;
struct Deficiency {
    const char* name;
    Matrix m;
};
inline const std::array<Deficiency, 3>& deficiencies() {
    static const std::array<Deficiency, 3> d = {{
        {"protanopia", {0.152286, 1.052583, -0.204868, 0.114503, 0.786281, 0.099216, -0.003882, -0.048116, 1.051998}},
        {"deuteranopia", {0.367322, 0.860646, -0.227968, 0.280085, 0.672501, 0.047413, -0.011820, 0.042940, 0.968881}},
        {"tritanopia", {1.255528, -0.076749, -0.178779, -0.078411, 0.930809, 0.147602, 0.004733, 0.691367, 0.303900}},
    }};
    return d;
}

inline double encode(double v) {
    v = std::clamp(v, 0.0, 1.0);
    return 255 * (v <= 0.0031308 ? 12.92 * v : 1.055 * std::pow(v, 1 / 2.4) - 0.055);
}

inline Rgb simulate(Rgb c, const Matrix& m) {
    double r = linear(c.r), g = linear(c.g), b = linear(c.b);
    return {encode(m[0] * r + m[1] * g + m[2] * b), encode(m[3] * r + m[4] * g + m[5] * b),
            encode(m[6] * r + m[7] * g + m[8] * b)};
}

} // namespace look
