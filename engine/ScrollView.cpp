#include "engine/ScrollView.h"

#include <algorithm>
#include <cmath>

#include "engine/Engine.h"

namespace engine {

namespace {
constexpr float kSpringSeconds = 0.3f;   // spring back from past an edge
constexpr float kDecayPerSecond = 4.0f;  // glide slows by e^-4 each second
constexpr float kStopSpeed = 20.0f;      // points per second: the glide ends
constexpr float kPullResistance = 0.5f;  // how much of a drag past an edge moves the content
constexpr float kMaxOvershoot = 200.0f;  // furthest a glide may carry past an edge
} // namespace

ScrollView::ScrollView() {
    setWantsTick(true);
    auto inner = std::make_unique<Node>();
    inner_ = addChild(std::move(inner));
    TouchListener l;
    l.onBegan = [this](const Touch& t) {
        if (!isShown() || !worldBox().containsPoint(t.location)) return false;
        onBegan(t);
        return true;
    };
    l.onMoved = [this](const Touch& t) { onMoved(t); };
    l.onEnded = [this](const Touch& t) { onEnded(t); };
    l.onCancelled = [this](const Touch& t) { onEnded(t); };
    l.swallow = false;
    addTouchListener(std::move(l));
}

std::unique_ptr<ScrollView> ScrollView::create(Size viewSize) {
    auto s = std::make_unique<ScrollView>();
    s->setContentSize(viewSize);
    return s;
}

void ScrollView::setContentSize(Size s) {
    Node::setContentSize(s);
    if (inner_ && (inner_->contentSize().width < s.width || inner_->contentSize().height < s.height))
        setInnerContainerSize(inner_->contentSize());
}

void ScrollView::setInnerContainerSize(Size s) {
    Size v = contentSize();
    s.width = std::max(s.width, v.width);
    s.height = std::max(s.height, v.height);
    inner_->setContentSize(s);
    // Start at the left (horizontal) or the top (vertical).
    inner_->setPosition(0, v.height - s.height);
}

Size ScrollView::innerContainerSize() const { return inner_->contentSize(); }

float ScrollView::minOffset() const {
    if (direction_ == Direction::Horizontal) return std::min(0.f, contentSize().width - inner_->contentSize().width);
    return std::min(0.f, contentSize().height - inner_->contentSize().height);
}

// Along the axis, 0 is the start (left edge / top edge shown) and minOffset()
// the end.
float ScrollView::offset() const {
    if (direction_ == Direction::Horizontal) return inner_->position().x;
    return minOffset() - inner_->position().y;
}

void ScrollView::setOffset(float v) {
    if (direction_ == Direction::Horizontal) inner_->setPositionX(v);
    else inner_->setPositionY(minOffset() - v);
}

float ScrollView::scrolledPercentHorizontal() const {
    float range = contentSize().width - inner_->contentSize().width;
    if (range >= 0) return 0;
    return inner_->position().x / range * 100.f;
}

float ScrollView::scrolledPercentVertical() const {
    float range = contentSize().height - inner_->contentSize().height;
    if (range >= 0) return 0;
    return (1.f - inner_->position().y / range) * 100.f;
}

// Moves the inner container to `target` along the scroll direction: at once
// when `seconds` is not positive, otherwise as a timed move run by update().
void ScrollView::moveToOffset(float target, float seconds, bool attenuated) {
    if (seconds <= 0) {
        stopAutoScroll();
        setOffset(target);
        return;
    }
    timedMove_ = true;
    attenuated_ = attenuated;
    moveFrom_ = offset();
    moveTo_ = target;
    moveTime_ = seconds;
    moveElapsed_ = 0;
    velocity_ = 0;
    autoScrolling_ = true;
}

void ScrollView::scrollToPercentHorizontal(float percent, float seconds, bool attenuated) {
    percent = std::clamp(percent, 0.f, 100.f);
    float target = minOffset() * percent / 100.f;
    if (direction_ != Direction::Horizontal) {
        inner_->setPositionX(target);
        return;
    }
    moveToOffset(target, seconds, attenuated);
}

void ScrollView::scrollToPercentVertical(float percent, float seconds, bool attenuated) {
    percent = std::clamp(percent, 0.f, 100.f);
    float target = minOffset() * percent / 100.f;
    if (direction_ != Direction::Vertical) return;
    moveToOffset(target, seconds, attenuated);
}

void ScrollView::stopAutoScroll() {
    autoScrolling_ = false;
    timedMove_ = false;
    velocity_ = 0;
}

void ScrollView::onBegan(const Touch&) {
    stopAutoScroll();
    dragging_ = true;
    dragVelocity_ = 0;
    timeSinceMove_ = 0;
}

void ScrollView::onMoved(const Touch& t) {
    if (!dragging_) return;
    // Finger movement in this node's space.
    Vec2 a = convertToNodeSpace(t.previousLocation), b = convertToNodeSpace(t.location);
    float d = axis(b - a);
    if (direction_ == Direction::Vertical) d = -d; // finger up shows what lies below
    float cur = offset();
    float next = cur + d;
    float lo = minOffset();
    if (next > 0 || next < lo) {
        if (bounce_) {
            // Past an edge the content follows the finger only partly.
            next = cur + d * kPullResistance;
        } else {
            next = std::clamp(next, lo, 0.f);
        }
    }
    setOffset(next);
    // Release speed: the latest movement over the time since the one before.
    float dt = std::max(timeSinceMove_, 1.0f / 120);
    dragVelocity_ = (next - cur) / dt;
    timeSinceMove_ = 0;
}

void ScrollView::onEnded(const Touch&) {
    if (!dragging_) return;
    dragging_ = false;
    float cur = offset(), lo = minOffset();
    if (cur > 0 || cur < lo) {
        timedMove_ = true;
        attenuated_ = true;
        moveFrom_ = cur;
        moveTo_ = cur > 0 ? 0 : lo;
        moveTime_ = kSpringSeconds;
        moveElapsed_ = 0;
        autoScrolling_ = true;
        return;
    }
    // A finger that stood still before lifting does not throw the content.
    if (timeSinceMove_ > 0.1f || std::fabs(dragVelocity_) < kStopSpeed) return;
    velocity_ = dragVelocity_;
    timedMove_ = false;
    autoScrolling_ = true;
}

void ScrollView::tick(float dt) {
    timeSinceMove_ += dt;
    if (!autoScrolling_ || dragging_) return;
    float lo = minOffset();
    if (timedMove_) {
        moveElapsed_ += dt;
        float t = moveTime_ > 0 && moveElapsed_ < moveTime_ - 1e-6f ? moveElapsed_ / moveTime_ : 1.f;
        float k = attenuated_ ? 1 - (1 - t) * (1 - t) * (1 - t) : t; // ease out
        setOffset(t >= 1 ? moveTo_ : moveFrom_ + (moveTo_ - moveFrom_) * k);
        if (t >= 1) stopAutoScroll();
        return;
    }
    // Glide.
    float cur = offset();
    float next = cur + velocity_ * dt;
    velocity_ *= std::exp(-kDecayPerSecond * dt);
    bool past = next > 0 || next < lo;
    if (past && !bounce_) {
        setOffset(std::clamp(next, lo, 0.f));
        stopAutoScroll();
        return;
    }
    if (past) {
        // Past the edge the glide brakes hard, then springs back.
        velocity_ *= std::exp(-12.f * dt);
        float over = next > 0 ? next : lo - next;
        if (over > kMaxOvershoot || std::fabs(velocity_) < kStopSpeed) {
            setOffset(std::clamp(next, lo - kMaxOvershoot, kMaxOvershoot));
            timedMove_ = true;
            attenuated_ = true;
            moveFrom_ = offset();
            moveTo_ = next > 0 ? 0 : lo;
            moveTime_ = kSpringSeconds;
            moveElapsed_ = 0;
            return;
        }
    }
    setOffset(next);
    if (!past && std::fabs(velocity_) < kStopSpeed) stopAutoScroll();
}

} // namespace engine
