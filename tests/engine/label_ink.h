// Whether labels are drawn whole on a shot at a window scale: each label's
// ink on the shot (the shot against one with the labels hidden) is as wide as
// the same lines' ink drawn where nothing can cut them (left-aligned in a box
// of 2000 points, white on a black page above the bottom banner).
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "engine/Director.h"
#include "engine/Engine.h"
#include "engine/Label.h"
#include "engine/MixedLabel.h"

namespace labelink {

// Window scales from a small window to a large screen; 1.03 and 1.1 are
// windows a little over the design size (823 x 1440, 880 x 1540), where the
// fonts round furthest from the scale.
constexpr float kWindowScales[] = {0.6f, 1.0f, 1.03f, 1.1f, 1.25f, 1.5f, 2.0f};

struct Shot {
    std::vector<uint8_t> px;
    int w = 0, h = 0;
    int at(int x, int y, int c) const { return px[(static_cast<std::size_t>(y) * w + x) * 4 + c]; }
};

inline Shot shoot(float scale) {
    Shot s;
    s.px = engine::engine().renderPixels(&s.w, &s.h, scale);
    return s;
}

// Pixel columns (first, last) of the design rectangle `r` at `scale` where
// the two shots differ: the ink of what was shown in one and not the other.
// {1, 0} when nothing differs.
inline std::pair<int, int> inkColumns(const Shot& a, const Shot& b, const engine::Rect& r, float scale) {
    int x0 = std::max(0, static_cast<int>(std::floor(r.minX() * scale)));
    int x1 = std::min(a.w - 1, static_cast<int>(std::ceil(r.maxX() * scale)));
    // Design y grows upwards, shot rows downwards.
    int y0 = std::max(0, static_cast<int>(std::floor((1400 - r.maxY()) * scale)));
    int y1 = std::min(a.h - 1, static_cast<int>(std::ceil((1400 - r.minY()) * scale)));
    int first = 1, last = 0;
    for (int x = x0; x <= x1; ++x) {
        for (int y = y0; y <= y1; ++y) {
            int d = std::abs(a.at(x, y, 0) - b.at(x, y, 0)) + std::abs(a.at(x, y, 1) - b.at(x, y, 1)) +
                    std::abs(a.at(x, y, 2) - b.at(x, y, 2));
            if (d > 60) {
                if (first > last) first = x;
                last = x;
                break;
            }
        }
    }
    return {first, last};
}

inline int width(std::pair<int, int> cols) { return cols.second - cols.first + 1; }

// A label shown whole on the shot: inside the design area and inside every
// clipping node above it (a scroll view shows only part of its pages).
inline bool wholeOnScreen(const engine::Label* l) {
    engine::Rect box = l->worldBox();
    if (box.minX() < 0 || box.maxX() > 800 || box.minY() < 0 || box.maxY() > 1400) return false;
    for (const engine::Node* p = l->parent(); p; p = p->parent()) {
        if (!p->clipsChildren()) continue;
        engine::Rect c = p->worldBox();
        if (box.minX() < c.minX() || box.maxX() > c.maxX() || box.minY() < c.minY() || box.maxY() > c.maxY())
            return false;
    }
    return true;
}

// The labels with text on show, whole on the screen: the running scene's
// and the overlay's (the ads' banner). A MixedLabel draws nothing itself:
// its runs, labels of their own, are the ones taken.
inline std::vector<engine::Label*> shownLabels() {
    std::vector<engine::Label*> labels;
    engine::engine().forEachShownNode([&](engine::Node* n, const engine::Rect&) {
        if (dynamic_cast<engine::MixedLabel*>(n)) return;
        auto* l = dynamic_cast<engine::Label*>(n);
        if (l && l->opacity() > 0 && !l->string().empty() && wholeOnScreen(l)) labels.push_back(l);
    });
    return labels;
}

inline std::string joinedLines(const engine::Label* l) {
    std::string out;
    for (const std::string& line : l->lines()) out += (out.empty() ? "" : "\n") + line;
    return out;
}

// Every label of `labels` whole at `scale`, each failure naming the label.
inline void expectWholeAt(const std::vector<engine::Label*>& labels, float scale) {
    constexpr float kBannerRoom = 100; // the reference page stays above the bottom banner
    Shot full = shoot(scale);
    for (engine::Label* l : labels) l->setVisible(false);
    Shot bare = shoot(scale);
    for (engine::Label* l : labels) l->setVisible(true);

    engine::Scene* scene = engine::director().runningScene();
    auto* page = scene->addChild(engine::ColorLayer::create(engine::Color4B(0, 0, 0, 255)), 1 << 20);
    std::size_t next = 0;
    while (next < labels.size()) {
        std::vector<std::pair<engine::Label*, engine::Label*>> placed; // (label, its reference)
        float top = 1400;
        for (; next < labels.size(); ++next) {
            engine::Label* l = labels[next];
            auto ref = engine::Label::createWithSystemFont(joinedLines(l), l->fontName(), l->fontSize(),
                                                           engine::Size(2000, 0));
            ref->setAnchorPoint({0, 1});
            float h = ref->contentSize().height + 8;
            if (h > top - kBannerRoom && !placed.empty()) break;
            ref->setPosition(4, top - 4);
            top -= h;
            placed.emplace_back(l, page->addChild(std::move(ref)));
        }
        Shot refs = shoot(scale);
        for (auto& pr : placed) pr.second->setVisible(false);
        Shot black = shoot(scale);
        for (auto& [l, r] : placed) {
            engine::Rect rb = r->worldBox();
            int want = width(inkColumns(refs, black, engine::Rect(0, rb.minY(), 800, rb.size.height), scale));
            // A line may overflow its box a little at a scale whose font size
            // rounds up: the search reaches beyond it.
            engine::Rect lb = l->worldBox();
            float slack = 4 + lb.size.width * 0.1f;
            engine::Rect around(lb.minX() - slack, lb.minY(), lb.size.width + 2 * slack, lb.size.height);
            int got = width(inkColumns(full, bare, around, scale));
            // Two pixels for the faint edges that a light text on a light
            // ground loses against white on black.
            EXPECT_GE(got, want - 2) << "\"" << l->string() << "\" (" << l->fontSize() << " pt) at design ("
                                     << lb.minX() << ", " << lb.minY() << "), scale " << scale;
            r->removeFromParent();
        }
    }
    page->removeFromParent();
    engine::director().destroyRetired();
}

} // namespace labelink
