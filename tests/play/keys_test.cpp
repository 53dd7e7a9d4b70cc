// The puzzle screen from the keyboard alone: digits, the cell cursor,
// erase, undo/redo, the letter commands, pause, and the dialogs reached with
// Tab and Enter.
#include <gtest/gtest.h>

#include "app/Keys.h"
#include "play/GameTexts.h"
#include "screen_harness.h"
#include "ui/CMessageBox.h"

using namespace playtest;
using play::holdsDigit;
using play::wordDigit;

namespace {

// Arrow presses that take the cursor from `from` to `to`.
void walk(Harness& h, int from, int to) {
    // The cursor must already be on `from`, since nothing here checks it. Columns are walked
    // first, then rows, and a step up adds 9 to the index. From 40 to 10, column 4 goes to 1 with
    // three lefts and row 4 goes to 1 with three downs.
    for (int c = from % 9; c < to % 9; ++c) h.press("right");
    for (int c = from % 9; c > to % 9; --c) h.press("left");
    for (int r = from / 9; r < to / 9; ++r) h.press("up");
    for (int r = from / 9; r > to / 9; --r) h.press("down");
}

// Sets up a pack holding one question, whose one-character record is "=", and opens it at index 0.
GameLayer* openPack(Harness& h) {
    h.setPack({kPuzzle.c_str()}, "=", 0);
    return h.open();
}

// Scans from the bottom left cell. The callers use the result as an index without checking for -1,
// so the puzzle needs at least one blank.
int firstBlank(GameLayer* gl) {
    for (int i = 0; i < 81; ++i)
        if (!gl->session().bs.isGiven(i)) return i;
    return -1;
}

// The cursor on the first blank cell, `digit` typed into it; the cell.
int typeIntoFirstBlank(Harness& h, GameLayer* gl, const char* digit) {
    int b = firstBlank(gl);
    // On a freshly opened board this press only brings up the cursor at 40 and does not move it,
    // which is why the walk starts from there.
    h.press("up");
    walk(h, 40, b);
    h.press(digit);
    return b;
}

}  // namespace

TEST(PuzzleKeys, AWholePuzzleSolvedWithArrowsAndDigits) {
    Harness h;
    GameLayer* gl = openPack(h);
    ASSERT_NE(gl, nullptr);
    h.press("up");  // the first arrow shows the cursor in the centre
    ASSERT_EQ(gl->session().bs.curCell, 40);
    int at = 40;
    // Givens are skipped but the cursor may cross them, so `at` follows the last blank typed into,
    // which is where the next walk begins.
    for (int i = 0; i < 81; ++i) {
        if (gl->session().bs.isGiven(i)) continue;
        walk(h, at, i);
        at = i;
        ASSERT_EQ(gl->session().bs.curCell, i);
        h.press(std::string(1, kSolution[i]));
    }
    EXPECT_TRUE(gl->modes().has(play::PuzzleMode::Solved));
    EXPECT_TRUE(h.labelShown(play::solvedLabelText()));
    EXPECT_EQ(keys::saveData.get(), "") << "a solved game leaves no saved record";
}

TEST(PuzzleKeys, CursorStopsAtTheEdgesAndRestsOnGivens) {
    Harness h;
    GameLayer* gl = openPack(h);
    h.press("left");
    // Twelve presses are more than the eight steps a row or column allows, so the surplus ones
    // push against the edge. A cursor that wrapped round would not end in the corner.
    for (int k = 0; k < 12; ++k) h.press("left");
    for (int k = 0; k < 12; ++k) h.press("down");
    EXPECT_EQ(gl->session().bs.curCell, 0) << "bottom left: row 0 is the bottom row";
    for (int k = 0; k < 12; ++k) h.press("up");
    for (int k = 0; k < 12; ++k) h.press("right");
    // The top right cell is row 8, column 8: 8 * 9 + 8 = 80.
    EXPECT_EQ(gl->session().bs.curCell, 80);
    // Typing on a given changes nothing.
    int given = -1;
    for (int i = 0; i < 81 && given < 0; ++i)
        if (gl->session().bs.isGiven(i)) given = i;
    walk(h, 80, given);
    ASSERT_EQ(gl->session().bs.curCell, given);
    play::Board before = gl->session().bs.cell;
    h.press("5");
    EXPECT_EQ(gl->session().bs.cell, before);
    // The refused digit must not leave a step in the history either, or a later undo would appear
    // to do nothing.
    EXPECT_EQ(gl->session().bs.histPos, 0);
}

TEST(PuzzleKeys, EraseUndoRedoAndTheKeypad) {
    Harness h;
    GameLayer* gl = openPack(h);
    int b = typeIntoFirstBlank(h, gl, "kp7");
    EXPECT_TRUE(holdsDigit(gl->session().bs.cell[b]) && wordDigit(gl->session().bs.cell[b]) == 7);
    h.press("backspace");
    // The whole word is compared with 0, so the cell must hold neither a digit nor anything else.
    EXPECT_EQ(gl->session().bs.cell[b], 0u);
    EXPECT_EQ(gl->session().bs.curCell, b) << "the cursor stays where it erased";
    h.press("3");
    h.press("delete");
    EXPECT_EQ(gl->session().bs.cell[b], 0u);
    // Four steps are recorded: 7, erase, 3, erase. The undos and redos below move along them: back
    // to 3 shows the digit 3, back to 2 is blank, then forward to 3 and 4 again.
    EXPECT_EQ(gl->session().bs.histPos, 4);
    h.press("ctrl+z");
    EXPECT_EQ(wordDigit(gl->session().bs.cell[b]), 3);
    h.press("ctrl+z");
    EXPECT_EQ(gl->session().bs.cell[b], 0u);
    h.press("ctrl+y");
    EXPECT_EQ(wordDigit(gl->session().bs.cell[b]), 3);
    h.press("ctrl+shift+z");
    EXPECT_EQ(gl->session().bs.cell[b], 0u);
    EXPECT_TRUE(gl->session().bs.usedUndo);
    // Without a cell under the cursor, a digit selects the number (number first).
    h.press("ctrl+z");  // undo clears the selection
    ASSERT_EQ(gl->session().bs.curCell, -1);
    h.press("6");
    EXPECT_EQ(gl->session().bs.curNumber, 6);
}

TEST(PuzzleKeys, AHeldDigitActsOnceAHeldArrowRepeats) {
    Harness h;
    GameLayer* gl = openPack(h);
    int b = typeIntoFirstBlank(h, gl, "6");
    engine::KeyPress held;
    engine::parseKeyName("6", &held);
    held.repeat = true;
    // The press is queued by hand because its repeat flag has to be set. A second ordinary 6 on
    // this cell would clear it.
    engine::director().queueKeyPress(held);  // the same key, auto-repeated
    h.frame();
    EXPECT_EQ(wordDigit(gl->session().bs.cell[b]), 6) << "a repeat does not clear the digit again";
    engine::parseKeyName("right", &held);
    held.repeat = true;
    engine::director().queueKeyPress(held);
    h.frame();
    // The repeated arrow moves one cell to the right, unless the blank lies in column 8, where the
    // cursor stays.
    EXPECT_EQ(gl->session().bs.curCell, b % 9 < 8 ? b + 1 : b);
}

TEST(PuzzleKeys, LettersRunTheirCommands) {
    Harness h;
    GameLayer* gl = openPack(h);
    h.press("m");
    EXPECT_TRUE(gl->session().bs.memoMode);
    h.press("m");
    EXPECT_FALSE(gl->session().bs.memoMode);
    // The purse is read before the check so that its price, 2 coins, can be measured.
    int coins = g.nCoin;
    h.press("c");
    EXPECT_TRUE(h.boxOpen()) << "check shows its result";
    EXPECT_EQ(g.nCoin, coins - 2);
    // The board takes no digit while the box is up; Enter alone answers its OK.
    play::Board before = gl->session().bs.cell;
    // Both an arrow and a digit are tried, since a digit alone might be refused merely for want of
    // a selected cell.
    h.press("up");
    h.press("5");
    EXPECT_EQ(gl->session().bs.cell, before);
    h.press("enter");
    EXPECT_FALSE(h.boxOpen());
    EXPECT_EQ(gl->session().bs.cell, before);
    // The same through the focus ring.
    h.press("c");
    ASSERT_TRUE(h.boxOpen());
    h.press("tab");
    h.press("enter");
    EXPECT_FALSE(h.boxOpen());
    h.press("p");
    EXPECT_TRUE(gl->modes().has(play::PuzzleMode::Paused));
}

TEST(PuzzleKeys, PausedTheBoardAndTheCommandsTakeNothing) {
    Harness h;
    GameLayer* gl = openPack(h);
    // A digit is placed first so that erase and undo would have something to change if the pause
    // let them through.
    typeIntoFirstBlank(h, gl, "4");
    h.press("p");
    ASSERT_TRUE(gl->modes().has(play::PuzzleMode::Paused));
    play::Board before = gl->session().bs.cell;
    int coins = g.nCoin, hist = gl->session().bs.histPos;
    // Space is left out because it ends the pause. The state is compared after each key, so the
    // trace names the one that got through.
    for (const char* k : {"5", "left", "backspace", "ctrl+z", "m", "c", "h", "tab", "enter"}) {
        h.press(k);
        SCOPED_TRACE(k);
        EXPECT_TRUE(gl->modes().has(play::PuzzleMode::Paused));
        EXPECT_EQ(gl->session().bs.cell, before);
        EXPECT_EQ(gl->session().bs.histPos, hist);
        EXPECT_FALSE(gl->session().bs.memoMode);
        EXPECT_EQ(g.nCoin, coins);
        EXPECT_FALSE(h.boxOpen());
    }
    // Commands called while paused (a focus ring or a script could reach
    // them) refuse too.
    gl->run(play::PuzzleCommand::Check);
    // These calls go straight to the screen, past the key handling, so the refusal has to come
    // from the command itself.
    gl->run(play::PuzzleCommand::AutoCandidates);
    gl->run(play::PuzzleCommand::Erase);
    EXPECT_EQ(gl->session().bs.cell, before);
    EXPECT_EQ(g.nCoin, coins);
    h.press("space");
    EXPECT_FALSE(gl->modes().has(play::PuzzleMode::Paused));
}

TEST(PuzzleKeys, RestartAnsweredWithTabAndEnter) {
    Harness h;
    GameLayer* gl = openPack(h);
    // The typed 8 shows which answer was taken: it survives No and is gone after Yes.
    int b = typeIntoFirstBlank(h, gl, "8");
    h.pressCommand("restart");
    ASSERT_TRUE(h.boxOpen());
    h.press("enter");
    EXPECT_TRUE(h.boxOpen()) << "a question is answered only by a chosen button";
    // Yes comes first in reading order, No second.
    h.press("tab");
    // The first Tab reaches Yes and the second No. When the box is opened again below, one Tab is
    // enough for Yes, as the focus starts afresh.
    h.press("tab");
    h.press("enter");
    EXPECT_FALSE(h.boxOpen());
    EXPECT_EQ(wordDigit(gl->session().bs.cell[b]), 8) << "No keeps the board";
    h.pressCommand("restart");
    h.press("tab");
    h.press("enter");
    EXPECT_EQ(gl->session().bs.cell[b], 0u) << "Yes restarts";
}

TEST(PuzzleKeys, MemoShowsOnItsButtonAndWhiteTextsSitOnCards) {
    Harness h;
    GameLayer* gl = openPack(h);
    // The mark exists from the start and is only shown or hidden, so its visibility can be read
    // before memo mode is first used.
    ASSERT_NE(gl->controls().memoOnMark(), nullptr);
    EXPECT_FALSE(gl->controls().memoOnMark()->isVisible());
    h.press("m");
    EXPECT_TRUE(gl->controls().memoOnMark()->isVisible());
    h.press("m");
    EXPECT_FALSE(gl->controls().memoOnMark()->isVisible());
    // The pause label over the board has a dark card under its letters.
    h.press("p");
    // The label is found by its text, so it must be on show when this runs, hence the pause just
    // before.
    const engine::Label* pause = engine::Engine::instance().findLabel(play::touchToPlayText());
    ASSERT_NE(pause, nullptr);
    bool card = false;
    for (const auto& c : pause->children())
        if (auto* layer = dynamic_cast<const engine::ColorLayer*>(c.get()))
            card = layer->fillColor().a >= 128 && layer->contentSize().width > pause->contentSize().width;
    // A card counts when it is a colour layer among the label's children, at least half opaque
    // (alpha 128 of 255) and wider than the text.
    EXPECT_TRUE(card);
}
