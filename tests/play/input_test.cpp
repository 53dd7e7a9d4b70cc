// Where a touch and a key go on the puzzle screen, without the screen: the
// touch a BoardTouch follows comes to one move, a key to one command, and
// the screen's modes say which of them takes it.
#include <gtest/gtest.h>

#include <vector>

#include "play/BoardTouch.h"
#include "play/BoardView.h"
#include "play/GameKeys.h"
#include "play/PuzzleModes.h"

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

// The modes lie in one order whichever came up first, and an input the top
// mode leaves alone goes to the one beneath: the cases where the answer
// depends on what lies under the top.
TEST(PuzzleModes, TheTopModeTakesOrLeavesAnInputToTheOneBeneath) {
    using M = PuzzleMode;
    using I = PuzzleInput;
    const M kNone = M::Playing;  // `by` of a refused input: not read
    struct Case {
        const char* what;
        std::vector<M> entered;  // in this order, over Playing
        I input;
        bool taken;
        M by;
    } cases[] = {
        {"Back on the bare board leaves", {}, I::Back, true, M::Playing},
        {"Back under the menu is held", {M::Menu}, I::Back, false, kNone},
        {"Back paused, then the menu: resumes", {M::Paused, M::Menu}, I::Back, true, M::Paused},
        {"Back, the menu, then paused: resumes", {M::Menu, M::Paused}, I::Back, true, M::Paused},
        {"Back over a box over the pause: the box's", {M::Paused, M::Dialog}, I::Back, false, kNone},
        {"Back closes the hint", {M::Hint}, I::Back, true, M::Hint},
        {"the menu key while paused opens the menu", {M::Paused}, I::Menu, true, M::Playing},
        {"the menu key paused over the menu closes it", {M::Menu, M::Paused}, I::Menu, true, M::Menu},
        {"the menu key paused over a hint: nothing", {M::Hint, M::Paused}, I::Menu, false, kNone},
        {"pause resumes a bare board", {M::Paused}, I::Pause, true, M::Playing},
        {"pause under the menu: nothing", {M::Paused, M::Menu}, I::Pause, false, kNone},
        {"help while paused: nothing", {M::Paused, M::Menu}, I::Help, false, kNone},
        {"help under the menu", {M::Menu}, I::Help, true, M::Menu},
        {"share before the solve: nothing", {M::Menu}, I::Share, false, kNone},
        {"the board's keys under the menu: nothing", {M::Menu}, I::BoardKeys, false, kNone},
        {"keys under a box still reach the screen", {M::Dialog}, I::Keys, true, M::Dialog},
        {"no hint page through the pause cover", {M::Hint, M::Paused}, I::HintPage, false, kNone},
        {"a touch on the menu closes it", {M::Menu}, I::TouchBegan, true, M::Menu},
        {"a touch ending on the cover resumes", {M::Paused}, I::TouchEnded, true, M::Paused},
        {"the window hidden under the menu pauses", {M::Menu}, I::Background, true, M::Playing},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PuzzleModes modes;
        for (M m : c.entered) EXPECT_TRUE(modes.set(m, true));
        M by = kNone;
        EXPECT_EQ(modes.takes(c.input, &by), c.taken);
        if (c.taken) {
            EXPECT_EQ(by, c.by);
        }
    }
}

TEST(PuzzleModes, OverTheSolvedOrMadeBoardAndOutAgain) {
    PuzzleModes modes;
    EXPECT_TRUE(modes.set(PuzzleMode::Solved, true));
    EXPECT_FALSE(modes.set(PuzzleMode::Solved, true));  // nothing changed
    EXPECT_TRUE(modes.set(PuzzleMode::Menu, true));
    EXPECT_FALSE(modes.set(PuzzleMode::Menu, true));
    PuzzleMode by = PuzzleMode::Playing;
    EXPECT_TRUE(modes.takes(PuzzleInput::Share, &by));  // the share icon through the menu's dimming
    EXPECT_EQ(by, PuzzleMode::Solved);
    EXPECT_FALSE(modes.takes(PuzzleInput::Undo));
    EXPECT_TRUE(modes.set(PuzzleMode::Dialog, true));
    EXPECT_EQ(modes.top(), PuzzleMode::Dialog);
    EXPECT_TRUE(modes.set(PuzzleMode::Menu, false));  // out from the middle
    EXPECT_EQ(modes.top(), PuzzleMode::Dialog);
    EXPECT_FALSE(modes.has(PuzzleMode::Menu));
    EXPECT_TRUE(modes.set(PuzzleMode::Dialog, false));
    EXPECT_EQ(modes.top(), PuzzleMode::Solved);
    // A new puzzle being made under the menu: it takes no key, and Back stops it.
    EXPECT_TRUE(modes.set(PuzzleMode::Making, true));
    EXPECT_FALSE(modes.has(PuzzleMode::Solved));
    EXPECT_TRUE(modes.set(PuzzleMode::Menu, true));
    EXPECT_FALSE(modes.takes(PuzzleInput::Keys));
    EXPECT_TRUE(modes.set(PuzzleMode::Menu, false));
    EXPECT_TRUE(modes.takes(PuzzleInput::Back, &by));
    EXPECT_EQ(by, PuzzleMode::Making);
}
