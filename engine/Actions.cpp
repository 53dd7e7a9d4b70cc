#include "engine/Actions.h"

#include "engine/Node.h"

namespace engine {

void Action::start(Node* target) {
    target_ = target;
    elapsed_ = 0;
    done_ = false;
    started_ = true;
    onStart();
}

float Action::step(float dt) {
    if (done_ || !target_) return 0;
    elapsed_ += dt;
    // Frame times are whole microseconds; a microsecond short of the end
    // counts as the end.
    if (elapsed_ >= duration_ - 1e-6) {
        float left = static_cast<float>(elapsed_ - duration_);
        if (left < 0) left = 0;
        elapsed_ = duration_;
        done_ = true;
        update(1);
        return left;
    }
    update(duration_ > 0 ? static_cast<float>(elapsed_ / duration_) : 1.f);
    return 0;
}

void MoveBy::onStart() { start_ = target_->position(); }
void MoveBy::update(float t) {
    if (target_) target_->setPosition(start_ + delta_ * t);
}

void MoveTo::onStart() { start_ = target_->position(); }
void MoveTo::update(float t) {
    if (!target_) return;
    // At the end stand exactly on the target, free of rounding.
    target_->setPosition(t >= 1 ? to_ : start_ + (to_ - start_) * t);
}

void ScaleTo::onStart() {
    fromX_ = target_->scaleX();
    fromY_ = target_->scaleY();
}
void ScaleTo::update(float t) {
    if (!target_) return;
    if (t >= 1) target_->setScale(toX_, toY_);
    else target_->setScale(fromX_ + (toX_ - fromX_) * t, fromY_ + (toY_ - fromY_) * t);
}

void CallFunc::update(float t) {
    if (t >= 1 && !called_ && fn_) {
        called_ = true;
        auto fn = fn_; // the call may destroy this action (stopAllActions)
        fn();
    }
}

Sequence::Sequence(std::vector<std::unique_ptr<Action>> actions) : Action(0), actions_(std::move(actions)) {
    float total = 0;
    for (const auto& a : actions_) total += a ? a->duration() : 0;
    duration_ = total;
}

float Sequence::step(float dt) {
    if (isDone() || !target_) return 0;
    float left = dt;
    // Hand time to the current action; what it does not use goes on to the
    // next, so a frame may finish several short actions.
    while (current_ < actions_.size()) {
        Action* a = actions_[current_].get();
        if (!a) { ++current_; continue; }
        if (a->target() == nullptr && !a->isDone()) a->start(target_);
        left = a->step(left);
        if (!target_) return 0; // stopped from inside a call-back
        if (!a->isDone()) return 0;
        ++current_;
    }
    // All done.
    Action::step(duration_ + left); // marks done
    return left;
}

} // namespace engine
