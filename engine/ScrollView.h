// A horizontal (or vertical) scroll view: an inner container larger than the
// visible rectangle, dragged by touch, clipped to the view.
//
// Position is reported in percent: 0 when the container's left edge is at
// the view's left edge, 100 when its right edge is at the view's right edge.
// While bouncing past an edge the percentage goes below 0 or above 100.
// Bounce on: a drag may pull past an edge (with resistance) and the container
// springs back when let go. After a drag the container glides on with the
// release speed and slows down. isDragging() is true while a finger drags it,
// isAutoScrolling() while it glides, springs back or runs scrollToPercent.
// The view follows touches without swallowing them, so buttons inside it
// still see their touches.
#pragma once

#include <memory>

#include "engine/Node.h"

namespace engine {

class ScrollView : public Node {
public:
    enum class Direction { Horizontal, Vertical };

    ScrollView();
    static std::unique_ptr<ScrollView> create(Size viewSize);

    void setDirection(Direction d) { direction_ = d; }
    Direction direction() const { return direction_; }
    void setBounceEnabled(bool on) { bounce_ = on; }
    bool isBounceEnabled() const { return bounce_; }
    void setContentSize(Size viewSize) override;
    void setInnerContainerSize(Size s);
    Size innerContainerSize() const;
    // Add the scrolled content here.
    Node* innerContainer() const { return inner_; }

    float scrolledPercentHorizontal() const;
    float scrolledPercentVertical() const; // 0 at the top, 100 at the bottom
    // Moves there over `seconds` (eased out), or at once when seconds <= 0.
    void scrollToPercentHorizontal(float percent, float seconds, bool attenuated = true);
    void scrollToPercentVertical(float percent, float seconds, bool attenuated = true);
    void jumpToPercentHorizontal(float percent) { scrollToPercentHorizontal(percent, 0); }
    void stopAutoScroll();
    bool isDragging() const { return dragging_; }
    bool isAutoScrolling() const { return autoScrolling_; }

    const char* kind() const override { return "scrollview"; }
    bool clipsChildren() const override { return true; }

private:
    void moveToOffset(float target, float seconds, bool attenuated);
    void onBegan(const Touch& t);
    void onMoved(const Touch& t);
    void onEnded(const Touch& t);
    void tick(float dt) override;
    float minOffset() const; // most negative container offset along the axis
    float offset() const;
    void setOffset(float v);
    float axis(Vec2 v) const { return direction_ == Direction::Horizontal ? v.x : v.y; }

    Node* inner_ = nullptr;
    Direction direction_ = Direction::Horizontal;
    bool bounce_ = false;
    bool dragging_ = false;
    bool autoScrolling_ = false;
    // Auto-scroll state: either a timed move (from -> to over duration) or a
    // glide with velocity that ends in a spring-back when past an edge.
    bool timedMove_ = false;
    bool attenuated_ = true;
    float moveFrom_ = 0, moveTo_ = 0, moveTime_ = 0, moveElapsed_ = 0;
    float velocity_ = 0;
    float lastMoveDt_ = 0;
    float dragVelocity_ = 0;
    float timeSinceMove_ = 0;
};

} // namespace engine
