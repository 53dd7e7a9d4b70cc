// Timed actions run on a node (Node::runAction). Time comes from the
// engine's frame clock, so a test that steps frames steps actions exactly.
// An action whose duration has passed ends exactly at its target (MoveTo ends
// on the point, ScaleTo on the scale) whatever the frame times were.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "engine/Types.h"

namespace engine {

class Node;

class Action {
public:
    explicit Action(float duration) : duration_(duration < 0 ? 0 : duration) {}
    virtual ~Action() = default;

    float duration() const { return duration_; }
    float elapsed() const { return static_cast<float>(elapsed_); }
    bool isDone() const { return done_; }

    // Internal: called by the node each frame.
    void start(Node* target);
    // Advances by dt seconds; returns the time left over past the end (for
    // sequences) or 0 while still running.
    virtual float step(float dt);
    Node* target() const { return target_; }
    // The node that runs it was stopped; drop references.
    void detach() { target_ = nullptr; }

protected:
    virtual void onStart() {}
    // Progress 0..1 (1 exactly once, at the end).
    virtual void update(float t) = 0;

    Node* target_ = nullptr;
    float duration_ = 0;
    double elapsed_ = 0;
    bool started_ = false;
    bool done_ = false;
};

class MoveBy : public Action {
public:
    MoveBy(float duration, Vec2 delta) : Action(duration), delta_(delta) {}
    static std::unique_ptr<MoveBy> create(float duration, Vec2 delta) { return std::make_unique<MoveBy>(duration, delta); }
protected:
    void onStart() override;
    void update(float t) override;
private:
    Vec2 delta_, start_;
};

class MoveTo : public Action {
public:
    MoveTo(float duration, Vec2 to) : Action(duration), to_(to) {}
    static std::unique_ptr<MoveTo> create(float duration, Vec2 to) { return std::make_unique<MoveTo>(duration, to); }
protected:
    void onStart() override;
    void update(float t) override;
private:
    Vec2 to_, start_;
};

class ScaleTo : public Action {
public:
    ScaleTo(float duration, float sx, float sy) : Action(duration), toX_(sx), toY_(sy) {}
    static std::unique_ptr<ScaleTo> create(float duration, float s) { return std::make_unique<ScaleTo>(duration, s, s); }
    static std::unique_ptr<ScaleTo> create(float duration, float sx, float sy) { return std::make_unique<ScaleTo>(duration, sx, sy); }
protected:
    void onStart() override;
    void update(float t) override;
private:
    float toX_, toY_, fromX_ = 1, fromY_ = 1;
};

// Waits.
class DelayTime : public Action {
public:
    explicit DelayTime(float duration) : Action(duration) {}
    static std::unique_ptr<DelayTime> create(float duration) { return std::make_unique<DelayTime>(duration); }
protected:
    void update(float) override {}
};

// Calls a function once, instantly (at the end of a sequence, typically).
class CallFunc : public Action {
public:
    explicit CallFunc(std::function<void()> fn) : Action(0), fn_(std::move(fn)) {}
    static std::unique_ptr<CallFunc> create(std::function<void()> fn) { return std::make_unique<CallFunc>(std::move(fn)); }
protected:
    void update(float t) override;
private:
    std::function<void()> fn_;
    bool called_ = false;
};

// Runs its actions one after another.
class Sequence : public Action {
public:
    explicit Sequence(std::vector<std::unique_ptr<Action>> actions);
    template <class... A>
    static std::unique_ptr<Sequence> create(std::unique_ptr<A>... actions) {
        std::vector<std::unique_ptr<Action>> v;
        (v.push_back(std::move(actions)), ...);
        return std::make_unique<Sequence>(std::move(v));
    }
    float step(float dt) override;
protected:
    void update(float) override {}
private:
    std::vector<std::unique_ptr<Action>> actions_;
    std::size_t current_ = 0;
};

} // namespace engine
