/*
 * Lays out the puzzle screen's title bar, labels and command buttons, and gives the screen setters
 * to update them. Every button does no work itself but passes its PuzzleCommand to the one run_
 * callback. buildTop must come first: it stores the screen and the callback that buildCommands and
 * its buttons rely on, and creates the labels that the text setters use unchecked. The nodes
 * belong to the scene tree; the members only point at them, so the setters are valid only while
 * the screen's nodes live.
 */
#include "play/PuzzleControls.h"

#include <utility>

#include "app/Builders.h"
#include "app/Global.h"
#include "engine/Label.h"
#include "engine/Node.h"
#include "engine/Sprite.h"
#include "play/BoardState.h"
#include "play/GameTexts.h"

using namespace engine;

namespace play {

namespace {

// Column centres and row centres of the command grid, rows from top to bottom. Columns 0 and 1 sit
// at the left edge and 2 and 3 at the right, leaving the middle free; the second place of the
// middle row has no button.
const float kCmdX[4] = {53.33f, 140.0f, 660.0f, 746.67f};
const float kCmdY[3] = {417.5f, 302.5f, 187.5f};
const float kIconScale = 0.75f;

}  // namespace

void PuzzleControls::buildTop(Node* screen, Run run) {
    screen_ = screen;
    run_ = std::move(run);
    screen->addChild(ColorLayer::create(g_bgColor, 800, 1400), -2);
    auto* bar = screen->addChild(ColorLayer::create(g_titleBarColor, 800, 80), 1);
    // The bar is 80 high, so from 1320 it reaches the top of the 1400 high screen, and 1360, used
    // for the title and both buttons, is its middle.
    bar->setPosition(0, 1320);
    addSprite(screen, "dropshadow2.png", Vec2(400, 1330), 800, 0, 0);

    auto* top = screen->addChild(ButtonGroup::create(), 18);
    top->setPosition(0, 0);
    if (auto b = ImageButton::create("arrow_back_black.png", "arrow_back_white.png",
                                     [this](Button*) { run_(PuzzleCommand::Back); })) {
        b->setScale(0.625f);
        b->setPosition(40, 1360);
        top->addButton(std::move(b));
    }
    if (auto b = ImageButton::create("menu_black.png", "menu_white.png", "menu_gray.png",
                                     [this](Button*) { run_(PuzzleCommand::Menu); })) {
        b->setScale(0.625f);
        b->setPosition(760, 1360);
        // The group takes the button over and b is empty afterwards, so the returned pointer is
        // what enableMenu works on. The back button is never switched, so its pointer is not kept.
        menuBtn_ = top->addButton(std::move(b));
    }
    titleLabel_ = addLabel(screen, "", Vec2(400, 1360), Color3B::white(), 48, 1);
    gradeLabel_ = addLabelLeft(screen, "Grade: ", Vec2(10, 1295), Color3B::black(), 26, 1);
    spcLabel_ = addLabel(screen, "", Vec2(400, 1295), Color3B::black(), 26, 1);
    timerLabel_ = addLabelRight(screen, "0:00", Vec2(790, 1295), Color3B::black(), 26, 1);
}

// The callbacks capture the controls only: small enough for std::function
// to keep in place, so the button's copy of one on every press allocates nothing.
ImageButton* PuzzleControls::addCommand(ButtonGroup* group, const char* normal, const char* disabled,
                                        const char* caption, float x, float y, PuzzleCommand cmd) {
    // The callback reads run_ at the moment of the press, through this, so the controls must
    // outlive their buttons.
    auto b = ImageButton::create(normal, disabled, disabled, [this, cmd](Button*) { run_(cmd); });
    if (!b) return nullptr;
    b->setScale(kIconScale);
    b->setPosition(x, y);
    b->setName(caption);
    // The caption is a child of the screen and not of the button, so it does not take on the
    // button's scale. It stands 55 below the icon's centre: at 362.5 for the top row.
    addLabel(screen_, caption, Vec2(x, y - 55), Color3B::black(), 26, 13);
    return group->addButton(std::move(b));
}

void PuzzleControls::buildCommands(Node* screen) {
    auto* group = screen->addChild(ButtonGroup::create(), 13);
    group->setPosition(0, 0);
    // The pointers returned for coin, memo, restart and help are dropped, as these buttons are
    // never enabled or disabled here.
    addCommand(group, "circle_outline_black.png", "circle_outline_gray.png", "#coins", kCmdX[0], kCmdY[0],
               PuzzleCommand::Coin);
    // Z-order 14 puts the count over the circle icon, whose group is at 13.
    coinLabel_ = addLabel(screen, std::to_string(g.nCoin), Vec2(kCmdX[0], kCmdY[0]), Color3B::black(), 28, 14);
    addCommand(group, "edit_black.png", "edit_gray.png", "memo", kCmdX[1], kCmdY[0], PuzzleCommand::Memo);
    // Memo on: a square of the memo buttons' blue behind the pencil.
    memoOn_ = addRectSprite(screen, Color3B(144, 202, 249), Vec2(kCmdX[1], kCmdY[0]), 72, 72, 12);
    if (memoOn_) memoOn_->setVisible(false);
    addCommand(group, "restart_black.png", "restart_gray.png", "restart", kCmdX[2], kCmdY[0], PuzzleCommand::Restart);
    pauseBtn_ = addCommand(group, "pause_black.png", "pause_gray.png", "pause", kCmdX[3], kCmdY[0], PuzzleCommand::Pause);
    checkBtn_ = addCommand(group, "check_black.png", "check_gray.png", "check", kCmdX[0], kCmdY[1], PuzzleCommand::Check);
    undoBtn_ = addCommand(group, "undo_black.png", "undo_gray.png", "undo", kCmdX[2], kCmdY[1], PuzzleCommand::Undo);
    redoBtn_ = addCommand(group, "redo_black.png", "redo_gray.png", "redo", kCmdX[3], kCmdY[1], PuzzleCommand::Redo);
    hintBtn_ = addCommand(group, "hint_black.png", "hint_gray.png", "hint", kCmdX[0], kCmdY[2], PuzzleCommand::Hint);
    addCommand(group, "help_outline_black.png", "help_outline_gray.png", "help", kCmdX[1], kCmdY[2], PuzzleCommand::Help);
    autoCndBtn_ = addCommand(group, "candidates.png", "candidates_gray.png", "autoCnd", kCmdX[2], kCmdY[2],
                             PuzzleCommand::AutoCandidates);
    eraseBtn_ = addCommand(group, "backspace.png", "backspace_gray.png", "erase", kCmdX[3], kCmdY[2], PuzzleCommand::Erase);
}

void PuzzleControls::setTitle(const std::string& text) { titleLabel_->setString(text); }
void PuzzleControls::setGrade(const std::string& text) { gradeLabel_->setString(text); }
void PuzzleControls::setRemaining(const std::string& text) { spcLabel_->setString(text); }
void PuzzleControls::setTimer(const std::string& text) { timerLabel_->setString(text); }
// With 50 cells filled the text is made for 31 remaining. A full board with mistakes shows 0,
// while a full and solved one leaves the label alone, so a text already put there is not
// overwritten.
void PuzzleControls::showRemaining(const BoardState& bs, bool solved) {
    int filled = bs.filledCount();
    if (filled < 81)
        spcLabel_->setString(spcText(81 - filled, bs.blankCount()));
    else if (!solved)
        spcLabel_->setString(spcText(0, bs.blankCount()));
}

bool PuzzleControls::timerEmpty() const { return timerLabel_->string().empty(); }

void PuzzleControls::setCoins(int coins) {
    if (coinLabel_) coinLabel_->setString(std::to_string(coins));
}

void PuzzleControls::showMemo(bool on) {
    if (memoOn_) memoOn_->setVisible(on);
}

// A button whose image could not be created has a null pointer and is passed over, here and in the
// two methods below.
void PuzzleControls::enable(bool undo, bool redo, bool check, bool hint, bool autoCandidates) {
    if (undoBtn_) undoBtn_->setEnabled(undo);
    if (redoBtn_) redoBtn_->setEnabled(redo);
    if (checkBtn_) checkBtn_->setEnabled(check);
    if (hintBtn_) hintBtn_->setEnabled(hint);
    if (autoCndBtn_) autoCndBtn_->setEnabled(autoCandidates);
}

void PuzzleControls::enableWhileUnsolved(bool on) {
    if (pauseBtn_) pauseBtn_->setEnabled(on);
    if (eraseBtn_) eraseBtn_->setEnabled(on);
}

void PuzzleControls::enableMenu(bool on) {
    if (menuBtn_) menuBtn_->setEnabled(on);
}

}  // namespace play
