// Labels are whole at every window scale: the top, pack list, level, puzzle
// and daily screens drawn at 0.6x to 2x in both languages, and each label's
// drawn text on the shot compared with the same text drawn where nothing can
// cut it (a label far wider than its text, alone on black).
#include "screens_fixture.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/Store.h"
#include "play/GameLayer.h"

using namespace screenstest;
using engine::Rect;
using engine::Vec2;

namespace {

struct Shot {
    std::vector<uint8_t> px;
    int w = 0, h = 0;
    int at(int x, int y, int c) const { return px[(static_cast<std::size_t>(y) * w + x) * 4 + c]; }
};

Shot shoot(float scale) {
    Shot s;
    s.px = engine::engine().renderPixels(&s.w, &s.h, scale);
    return s;
}

// Pixel columns (first, last) of the design rectangle `r` at `scale` where
// the two shots differ: the ink of what was shown in one and not the other.
// {1, 0} when nothing differs.
std::pair<int, int> inkColumns(const Shot& a, const Shot& b, const Rect& r, float scale) {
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

int width(std::pair<int, int> cols) { return cols.second - cols.first + 1; }

// A label shown whole on the shot: inside the design area and inside every
// clipping node above it (a scroll view shows only part of its pages).
bool wholeOnScreen(const engine::Label* l) {
    Rect box = l->worldBox();
    if (box.minX() < 0 || box.maxX() > 800 || box.minY() < 0 || box.maxY() > 1400) return false;
    for (const engine::Node* p = l->parent(); p; p = p->parent()) {
        if (!p->clipsChildren()) continue;
        Rect c = p->worldBox();
        if (box.minX() < c.minX() || box.maxX() > c.maxX() || box.minY() < c.minY() || box.maxY() > c.maxY())
            return false;
    }
    return true;
}

std::string joinedLines(const engine::Label* l) {
    std::string out;
    for (const std::string& line : l->lines()) out += (out.empty() ? "" : "\n") + line;
    return out;
}

class TextScale : public ScreensTest {
protected:
    static constexpr float kBannerRoom = 100;
    // Every label of the running scene shown whole, at each scale: its ink on
    // the shot (the shot against one with all labels hidden) is as wide as
    // the same lines' ink drawn in a box that leaves them all the room.
    // Returns how many labels were compared.
    int checkScreen(const std::string& name) {
        // The screen's labels and those of the overlay (the ads' banner).
        std::vector<engine::Label*> labels;
        engine::Scene* scene = engine::director().runningScene();
        engine::engine().forEachShownNode([&](engine::Node* n, const Rect&) {
            auto* l = dynamic_cast<engine::Label*>(n);
            if (l && l->opacity() > 0 && !l->string().empty() && wholeOnScreen(l)) labels.push_back(l);
        });
        // 1.03: a window a little over the design size (823 x 1440), where the
        // fonts round furthest from the scale.
        for (float scale : {0.6f, 1.0f, 1.03f, 1.25f, 1.5f, 2.0f}) {
            SCOPED_TRACE(name + " at " + std::to_string(scale));
            Shot full = shoot(scale);
            for (engine::Label* l : labels) l->setVisible(false);
            Shot bare = shoot(scale);
            for (engine::Label* l : labels) l->setVisible(true);

            // The same lines, font and size, left-aligned in a box of 2000
            // points, white on black, stacked down a black page above the
            // overlay's banner.
            auto* page = scene->addChild(engine::ColorLayer::create(engine::Color4B(0, 0, 0, 255)), 1 << 20);
            std::vector<std::pair<engine::Label*, engine::Label*>> pairs;
            std::vector<engine::Label*> placed;
            std::size_t next = 0;
            while (next < labels.size()) {
                placed.clear();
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
                    placed.push_back(page->addChild(std::move(ref)));
                    pairs.emplace_back(l, placed.back());
                }
                Shot refs = shoot(scale);
                for (engine::Label* r : placed) r->setVisible(false);
                Shot black = shoot(scale);
                for (std::size_t i = pairs.size() - placed.size(); i < pairs.size(); ++i) {
                    engine::Label* l = pairs[i].first;
                    engine::Label* r = pairs[i].second;
                    Rect rb = r->worldBox();
                    int want = width(inkColumns(refs, black, Rect(0, rb.minY(), 800, rb.size.height), scale));
                    // A line may overflow its box a little at a scale whose
                    // font size rounds up: the search reaches beyond it.
                    Rect lb = l->worldBox();
                    float slack = 4 + lb.size.width * 0.1f;
                    Rect around(lb.minX() - slack, lb.minY(), lb.size.width + 2 * slack, lb.size.height);
                    int got = width(inkColumns(full, bare, around, scale));
                    // Two pixels for the faint edges that a light text on a
                    // light ground loses against white on black.
                    EXPECT_GE(got, want - 2) << "\"" << l->string() << "\" (" << l->fontSize() << " pt) at design ("
                                             << lb.minX() << ", " << lb.minY() << ")";
                }
                for (engine::Label* r : placed) r->removeFromParent();
            }
            page->removeFromParent();
            frame();
        }
        return static_cast<int>(labels.size());
    }
};

} // namespace

TEST_F(TextScale, EveryLabelIsWholeFromSmallToLargeWindows) {
    for (bool jpn : {false, true}) {
        SCOPED_TRACE(jpn ? "ja" : "en");
        engine::engine().setStore(std::make_unique<engine::Store>());
        engine::engine().platform().setLanguage(jpn ? "ja" : "en");
        launch();
        wait(0.5);
        EXPECT_GT(checkScreen("top"), 5);
        tap(400, 675);
        wait(0.6);
        EXPECT_GT(checkScreen("pack list"), 5);
        tap(400, 1150);
        wait(0.6);
        EXPECT_GT(checkScreen("level"), 5);
        tap(80 + 0.5f * 160, 300 + 4.5f * 160);
        wait(1.1);
        ASSERT_NE(GameLayer::live(), nullptr);
        EXPECT_GT(checkScreen("puzzle"), 5);
        for (int i = 0; i < 3; ++i) {
            key(engine::Key::Back);
            wait(0.1);
        }
        ASSERT_EQ(scenes(), 1u);
        tap(400, 800);
        wait(0.6);
        EXPECT_GT(checkScreen("daily"), 5);
    }
}
