/*
 * Passes an accepted touch on to the button group until it ends, is cancelled or turns into a
 * drag; whichever comes first lowers tracking_, and later events of that touch stop here.
 */
#include "screens/ScrollMenu.h"

#include <cmath>

ScrollMenu::ScrollMenu() { setSwallowTouches(false); }

std::unique_ptr<ScrollMenu> ScrollMenu::create() { return std::make_unique<ScrollMenu>(); }

bool ScrollMenu::onTouchBegan(const engine::Touch& t) {
    if (!ButtonGroup::onTouchBegan(t)) return false;
    tracking_ = true;
    touchStart = touchLastMove = t.location;
    return true;
}

void ScrollMenu::onTouchMoved(const engine::Touch& t) {
    if (!tracking_) return;
    touchLastMove = t.location;
    float dx = t.location.x - touchStart.x, dy = t.location.y - touchStart.y;
    // The limit itself still counts as a tap: 12 across and 16 down is exactly 20, while 13 and 16
    // is a drag.
    if (std::sqrt(dx * dx + dy * dy) > kDragDistance) {
        // The list is being dragged: no button is pressed by this touch.
        tracking_ = false;
        ButtonGroup::onTouchCancelled(t);
        return;
    }
    ButtonGroup::onTouchMoved(t);
}

void ScrollMenu::onTouchEnded(const engine::Touch& t) {
    if (!tracking_) return;
    tracking_ = false;
    ButtonGroup::onTouchEnded(t);
}

void ScrollMenu::onTouchCancelled(const engine::Touch& t) {
    if (!tracking_) return;
    tracking_ = false;
    ButtonGroup::onTouchCancelled(t);
}
