// A button group for buttons inside a scroll view. It lets the scroll view
// see the touches it follows (it does not swallow them), forwards moves,
// ends and cancellations only while it is tracking a touch, and records where
// the touch began and where it last moved. A touch that has moved farther
// than kDragDistance from where it began is a drag of the list: the pressed
// button is let go and the touch presses nothing.
#pragma once

#include <memory>

#include "engine/Button.h"

class ScrollMenu : public engine::ButtonGroup {
public:
    static constexpr float kDragDistance = 20;

    ScrollMenu();
    static std::unique_ptr<ScrollMenu> create();

    bool onTouchBegan(const engine::Touch& t) override;
    void onTouchMoved(const engine::Touch& t) override;
    void onTouchEnded(const engine::Touch& t) override;
    void onTouchCancelled(const engine::Touch& t) override;

    engine::Vec2 touchStart;     // where the tracked touch began
    engine::Vec2 touchLastMove;  // where it last moved

private:
    bool tracking_ = false;
};
