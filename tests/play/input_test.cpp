// Where a touch and a key go on the puzzle screen, without the screen: the
// touch a BoardTouch follows comes to one move, a key to one command.
#include <gtest/gtest.h>

#include "play/BoardTouch.h"
#include "play/BoardView.h"
#include "play/GameKeys.h"

using namespace play;
using engine::KeyCode;
using engine::Vec2;

namespace {

Vec2 cell(int i) { return BoardView::cellCenter(i); }
Vec2 number(int d) { return BoardView::numberButtonCenter(d); }
const Vec2 kOffBoard(400, 1360);  // the title bar

}  // namespace

TEST(BoardTouch, ATouchComesToTheMoveWhereItBeganAndEnded) {
    struct Case {
        const char* what;
        Vec2 from, to;
        bool paused;
        Move::Kind kind;
        int cell, digit;
    } cases[] = {
        {"tap on a cell", cell(10), cell(10), false, Move::TapCell, 10, 0},
        {"swipe off a cell", cell(10), cell(11), false, Move::Strike, 10, 0},
        {"swipe off the board", cell(80), kOffBoard, false, Move::Strike, 80, 0},
        {"number button", number(7), number(7), false, Move::PressNumber, -1, 7},
        {"slid onto another number", number(7), number(8), false, Move::PressNumber, -1, 8},
        {"begun on a cell, ended on a number", cell(3), number(2), false, Move::Strike, 3, 0},
        {"begun on the board while paused", cell(3), cell(3), true, Move::None, -1, 0},
        {"nothing under it", kOffBoard, kOffBoard, false, Move::None, -1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        BoardTouch t;
        t.begin(c.from, c.paused, 0);
        t.moveTo(c.to, 1000);
        BoardTouch::End e = t.end(c.to, true);
        EXPECT_EQ(e.move.kind, c.kind);
        EXPECT_EQ(e.move.cell, c.cell);
        EXPECT_EQ(e.move.digit, c.digit);
        EXPECT_FALSE(e.wasLong);
        EXPECT_FALSE(t.following());
        EXPECT_EQ(t.cell(), -1);
    }
}

TEST(BoardTouch, ALongTouchIsHeldStillOnItsCellAndComesOnce) {
    const int64_t ms = 1000;
    BoardTouch t;
    t.begin(cell(40), false, 0);
    EXPECT_EQ(t.longTouchDue((kLongTouchMs - 1) * ms), -1);
    EXPECT_EQ(t.longTouchDue(kLongTouchMs * ms), 40);
    EXPECT_EQ(t.longTouchDue(2 * kLongTouchMs * ms), -1);  // once
    EXPECT_FALSE(t.moveTo(cell(41), 2 * kLongTouchMs * ms));  // the long touch stays put
    BoardTouch::End e = t.end(cell(40), false);
    EXPECT_TRUE(e.wasLong);
    EXPECT_EQ(e.move.kind, Move::TapCell);
    EXPECT_TRUE(e.move.afterLong);

    // A finger that moved on and came back is a swipe in the making: no long touch.
    t.begin(cell(40), false, 0);
    EXPECT_TRUE(t.moveTo(cell(41), 100 * ms));
    EXPECT_TRUE(t.moveTo(cell(40), 200 * ms));
    EXPECT_EQ(t.longTouchDue(200 * ms + (kLongTouchMs - 1) * ms), -1);
    EXPECT_EQ(t.longTouchDue(200 * ms + kLongTouchMs * ms), 40);
}

TEST(GameKeys, EachKeyNamesOneCommand) {
    auto press = [](KeyCode code, char letter = 0, int digit = 0, bool ctrl = false, bool shift = false) {
        engine::KeyPress k;
        k.code = code;
        k.letter = letter;
        k.digit = digit;
        k.ctrl = ctrl;
        k.shift = shift;
        return keyCommand(k);
    };
    EXPECT_TRUE(press(KeyCode::Letter, 'z', 0, true).is(PuzzleCommand::Undo));
    EXPECT_TRUE(press(KeyCode::Letter, 'z', 0, true, true).is(PuzzleCommand::Redo));
    EXPECT_TRUE(press(KeyCode::Letter, 'y', 0, true).is(PuzzleCommand::Redo));
    EXPECT_EQ(press(KeyCode::Letter, 'c', 0, true).kind, KeyCommand::CopyPuzzle);
    EXPECT_TRUE(press(KeyCode::Letter, 'c').is(PuzzleCommand::Check));
    EXPECT_TRUE(press(KeyCode::Letter, 'm').is(PuzzleCommand::Memo));
    EXPECT_TRUE(press(KeyCode::Letter, 'h').is(PuzzleCommand::Hint));
    EXPECT_TRUE(press(KeyCode::Letter, 'p').is(PuzzleCommand::Pause));
    EXPECT_EQ(press(KeyCode::Space).kind, KeyCommand::Resume);
    EXPECT_EQ(press(KeyCode::Digit, 0, 0).kind, KeyCommand::None);  // 0 places nothing
    KeyCommand five = press(KeyCode::Digit, 0, 5);
    EXPECT_EQ(five.kind, KeyCommand::Digit);
    EXPECT_EQ(five.digit, 5);
    EXPECT_EQ(press(KeyCode::Delete).kind, KeyCommand::Erase);
    EXPECT_EQ(press(KeyCode::Left, 0, 0, true).kind, KeyCommand::None);  // Ctrl+arrow is not the board's
    EXPECT_EQ(press(KeyCode::Letter, 'q').kind, KeyCommand::None);

    // The cursor stops at the board's edge; row 0 is the bottom row, so Up climbs.
    EXPECT_EQ(stepCell(40, KeyCode::Up), 49);
    EXPECT_EQ(stepCell(76, KeyCode::Up), 76);
    EXPECT_EQ(stepCell(4, KeyCode::Down), 4);
    EXPECT_EQ(stepCell(36, KeyCode::Left), 36);
    EXPECT_EQ(stepCell(44, KeyCode::Right), 44);
}
