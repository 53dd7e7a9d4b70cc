// The one touch the puzzle screen follows, and what it comes to. A touch
// that began on a cell and ends on it is a tap on that cell (Move::tap);
// one that ends elsewhere strikes a candidate out of it (Move::strike); one
// that began off the board presses the number button it ends on
// (Move::press); one held still on its cell for kLongTouchMs is a long
// touch. The finger cursor follows the finger. No nodes: the screen draws
// the cursor at cell().
#pragma once

#include <cstdint>

#include "engine/Types.h"
#include "play/BoardState.h"

namespace play {

class BoardTouch {
public:
    // A touch begins at design point `p`; while `paused` it only resumes
    // (no cell is taken).
    void begin(engine::Vec2 p, bool paused, int64_t now);
    bool following() const { return touched_; }
    // The finger is at `p`: true when it reached another cell (the long-touch
    // time starts again there); a long touch stays where it is.
    bool moveTo(engine::Vec2 p, int64_t now);
    // The cell a long touch has just been held on, -1 when none.
    int longTouchDue(int64_t now);

    struct End {
        bool wasLong = false;  // the touch had become a long touch
        Move move;             // Move::None: it ends on nothing (a new action still starts)
    };
    // The touch ends at `p` and is followed no more.
    End end(engine::Vec2 p, bool numberBtn2);
    void cancel();

    // The finger cursor's cell, -1 when none.
    int cell() const { return cell_; }
    // The cursor put on cell i (a hint page pointing), or taken away (-1).
    void pointAt(int i) { cell_ = i; }

private:
    bool touched_ = false;
    bool longTouched_ = false;
    int cell_ = -1;        // cell under the finger
    int startCell_ = -1;   // cell where the touch began
    bool startOnBoard_ = false;
    int64_t since_ = 0;    // when the finger came to its cell
};

}  // namespace play
