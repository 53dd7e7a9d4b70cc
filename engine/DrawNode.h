// Line segments (and filled rectangles) drawn in the node's own space.
#pragma once

#include <memory>
#include <vector>

#include "engine/Node.h"

namespace engine {

class DrawNode : public Node {
public:
    struct Segment {
        Vec2 from, to;
        float width; // full line width in points
        Color4F color;
    };
    struct Fill {
        Rect rect;
        Color4F color;
    };

    static std::unique_ptr<DrawNode> create();
    void drawSegment(Vec2 from, Vec2 to, float width, Color4F color);
    // Outline of the rectangle between two corners, 1 point wide.
    void drawRect(Vec2 corner1, Vec2 corner2, Color4F color);
    void clear();
    const std::vector<Segment>& segments() const { return segments_; }

    const char* kind() const override { return "drawnode"; }
    void draw(DrawContext&, const Affine& world) override;

private:
    std::vector<Segment> segments_;
    std::vector<Fill> fills_;
};

} // namespace engine
