/*
 * Turns one finger's path into a Move: begin() fixes the start cell, moveTo() and longTouchDue()
 * time the hold, and end() compares the last point with the start.
 */
#include "play/BoardTouch.h"

#include "play/BoardView.h"

namespace play {

void BoardTouch::begin(engine::Vec2 p, bool paused, int64_t now) {
    touched_ = true;
    longTouched_ = false;
    since_ = now;
    startCell_ = paused ? -1 : BoardView::cellAt(p);
    // Kept apart from startCell_, which is -1 while paused, so a touch begun on a paused board
    // cannot press a number button in end().
    startOnBoard_ = BoardView::cellAt(p) >= 0;
    cell_ = startCell_;
}

bool BoardTouch::moveTo(engine::Vec2 p, int64_t now) {
    if (!touched_ || longTouched_) return false;
    int c = BoardView::cellAt(p);
    if (c == cell_) return false;
    cell_ = c;
    since_ = now;
    return true;
}

int BoardTouch::longTouchDue(int64_t now) {
    // A long touch stays on the cell where it began; a finger that has moved
    // on is a swipe.
    if (!touched_ || longTouched_ || cell_ < 0 || cell_ != startCell_) return -1;
    // Times are in microseconds: 750 ms becomes 750000.
    if (now - since_ < (int64_t)kLongTouchMs * 1000) return -1;
    longTouched_ = true;
    return cell_;
}

BoardTouch::End BoardTouch::end(engine::Vec2 p, bool numberBtn2) {
    End e;
    e.wasLong = longTouched_;
    touched_ = false;
    cell_ = -1;
    longTouched_ = false;
    int endCell = BoardView::cellAt(p);
    // Leaving the start cell wins even after a long touch.
    if (startCell_ >= 0 && endCell != startCell_) {
        e.move = Move::strike(startCell_);
    } else if (startCell_ >= 0) {
        e.move = Move::tap(startCell_, e.wasLong, numberBtn2);
    } else if (!startOnBoard_) {
        int d = BoardView::numberButtonAt(p);
        if (d) e.move = Move::press(d, numberBtn2);
    }
    return e;
}

void BoardTouch::cancel() {
    touched_ = false;
    longTouched_ = false;
    cell_ = -1;
}

}  // namespace play
