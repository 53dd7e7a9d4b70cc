/*
 * Keeps a list of coloured shapes in the node's own coordinates and paints them again at each
 * draw. Adding or clearing shapes only edits the lists and notes a visual change; the backend is
 * reached in draw(), which paints fills first so that segments lie on top.
 */
#include "engine/DrawNode.h"

#include <algorithm>
#include <cmath>

#include "engine/Backend.h"
#include "engine/Look.h"

namespace engine {

std::unique_ptr<DrawNode> DrawNode::create() { return std::make_unique<DrawNode>(); }

void DrawNode::drawSegment(Vec2 from, Vec2 to, float width, Color4F color) {
    segments_.push_back({from, to, width, color});
    noteVisualChange();
}

void DrawNode::drawRect(Vec2 p1, Vec2 p2, Color4F color) {
    // Sorting the corners lets callers pass any two opposite ones.
    Vec2 a(std::min(p1.x, p2.x), std::min(p1.y, p2.y)), b(std::max(p1.x, p2.x), std::max(p1.y, p2.y));
    drawSegment({a.x, a.y}, {b.x, a.y}, 1, color);
    drawSegment({b.x, a.y}, {b.x, b.y}, 1, color);
    drawSegment({b.x, b.y}, {a.x, b.y}, 1, color);
    drawSegment({a.x, b.y}, {a.x, a.y}, 1, color);
}

void DrawNode::clear() {
    // Clearing an already empty node changes nothing on screen, so it asks for no redraw.
    if (!segments_.empty() || !fills_.empty()) noteVisualChange();
    segments_.clear();
    fills_.clear();
}

void DrawNode::draw(DrawContext& ctx, const Affine& world) {
    Affine m = ctx.view * world;
    for (const Fill& f : fills_) ctx.backend->fillRect(f.rect, m, painted(f.color.toColor4B(), Paint::Fill));
    for (const Segment& s : segments_) {
        Color4B c = painted(s.color.toColor4B(), Paint::Fill);
        float hw = s.width / 2;
        // Horizontal and vertical lines (the board grid) as rectangles, with
        // square ends reaching half the width past each end point so that
        // corners close.
        if (s.from.y == s.to.y) {
            float x0 = std::min(s.from.x, s.to.x) - hw, x1 = std::max(s.from.x, s.to.x) + hw;
            ctx.backend->fillRect(Rect(x0, s.from.y - hw, x1 - x0, s.width), m, c);
            continue;
        }
        if (s.from.x == s.to.x) {
            float y0 = std::min(s.from.y, s.to.y) - hw, y1 = std::max(s.from.y, s.to.y) + hw;
            ctx.backend->fillRect(Rect(s.from.x - hw, y0, s.width, y1 - y0), m, c);
            continue;
        }
        Vec2 d = s.to - s.from;
        float len = d.length();
        // Distinct points can be so close that the length underflows to 0, which would divide by
        // zero below.
        if (len <= 0) continue;
        // n points across the line and e along it, each half the width long: (0,0) to (3,4) with
        // width 2 gives n = (-0.8, 0.6), e = (0.6, 0.8).
        Vec2 n(-d.y / len * hw, d.x / len * hw);
        Vec2 e(d.x / len * hw, d.y / len * hw);
        Vec2 q[4] = {m.apply(s.from - e + n), m.apply(s.to + e + n), m.apply(s.to + e - n), m.apply(s.from - e - n)};
        ctx.backend->fillQuad(q, c);
    }
}

} // namespace engine
