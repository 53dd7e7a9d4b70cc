// The hint command of the puzzle screen: its guards, refusals and coin, the
// panel under the board, page turning and closing. Which technique is shown and
// what each page does on the board is the hint flow's (play::HintFlow, built
// in hints/); the screen keeps the state and does the drawing around it.
#include <string>

#include "app/Builders.h"
#include "app/Global.h"
#include "app/Keys.h"
#include "engine/Button.h"
#include "engine/Label.h"
#include "play/GameLayer.h"
#include "play/GameTexts.h"

using namespace engine;
using namespace play;

namespace {

const float kHintButtonScale = 0.90278f;
const float kHintRowY = 295;

}  // namespace

// =============================================================================
// The panel
// =============================================================================

void GameLayer::buildHintPanel() {
    auto panel = Node::create();
    panel->setVisible(false);
    addRectSprite(panel.get(), g_bgColor.rgb(), Vec2(400, 300), 780, 360, 0);
    // The captions of the lowest command row hang a few points below the
    // panel ("p" of "help"): a strip of the same colour hides them.
    addRectSprite(panel.get(), g_bgColor.rgb(), Vec2(400, 114), 780, 12, 0);
    addSprite(panel.get(), "hint_black.png", Vec2(43.33f, kHintRowY), 86.67f, 86.67f, 0);
    hintPageLabel_ = addLabel(panel.get(), "", Vec2(400, kHintRowY), Color3B::black(), 36, 0);
    hintText_ = addLabelTopMiddle(panel.get(), "ここにヒントが\n表示される。", Vec2(390, 230), Color3B::black(), 36, 0);
    if (hintText_) hintText_->setMaxLineWidth(702);

    auto* menu = panel->addChild(ButtonGroup::create(), 18);
    menu->setPosition(0, 0);
    auto button = [menu](const char* normal, const char* pushed, const char* disabled, float x,
                         Button::Callback onPress) -> ImageButton* {
        auto b = ImageButton::create(normal, pushed, disabled, std::move(onPress));
        if (!b) return nullptr;
        b->setScale(kHintButtonScale);
        b->setPosition(x, kHintRowY);
        return menu->addButton(std::move(b));
    };
    hintPrevBtn_ = button("arrow_left.png", "arrow_left_gray.png", "arrow_left_gray.png", 216.67f,
                          [this](Button*) { doPrevHint(); });
    hintNextBtn_ = button("arrow_right.png", "arrow_right_gray.png", "arrow_right_gray.png", 563.33f,
                          [this](Button*) { doNextHint(); });
    button("close_outline_black.png", "close_outline_gray.png", "", 736.67f, [this](Button*) { doCloseHint(); });
    // The panel covers the number and command buttons: touches on it go no further.
    TouchListener tl;
    tl.swallow = true;
    tl.onBegan = [this](const Touch& t) {
        return hintShown && t.location.x >= 10 && t.location.x <= 790 && t.location.y >= 120 && t.location.y <= 480;
    };
    panel->addTouchListener(std::move(tl));
    hintPanel_ = addChild(std::move(panel), 21);
}

void GameLayer::updateHintPageLabel() {
    if (hintPageLabel_)
        hintPageLabel_->setString(std::to_string(hint_.pageIndex + 1) + "/" + std::to_string(hint_.pageCount()));
}

// =============================================================================
// The command
// =============================================================================

void GameLayer::doHint() {
    // Random games have no hint button, Rank games no hints at all; a paused
    // game hides the board a hint would mark.
    if (busy() || paused || g.mode == GameMode::Random || rankGame()) return;
    if (g.nCoin <= 0) {
        showRewardedDlg(hintNoCoinsText(g.langJpn));
        return;
    }
    HintFlow* flow = hintFlow();
    if (!flow) return;
    switch (flow->search(*this)) {
        case HintSearch::WrongNumber: showMessageBox(hintWrongNumberText(g.langJpn)); return;
        case HintSearch::NeedCandidates: {
            // The fill costs the coin; the player asks again for the hint. When
            // every open cell has marks already (one lacks its digit), the fill
            // has nothing to do and costs nothing.
            bool anyEmpty = false;
            for (uint32_t w : bs.cell) anyEmpty |= w == 0;
            if (anyEmpty) doCandidatesSub();
            showMessageBox(hintCandidatesFilledText(g.langJpn));
            return;
        }
        case HintSearch::NothingApplies: showMessageBox(hintNothingAppliesText(g.langJpn)); return;
        case HintSearch::Found: break;
    }
    if (hint_.pages.empty()) {  // a presenter that wrote no page shows nothing and costs nothing
        removeHintLayers();
        return;
    }
    hintUsed = true;
    changeCoins(-1);  // stored at once

    // Nothing stays selected under the explanation.
    if (hint_.exclusion) hint_.exclusion->setVisible(false);
    bs.numHL.fill(false);
    bs.curCell = -1;

    hint_.pageIndex = 0;
    if (hintText_) hintText_->setString(hint_.pages[0]);
    hintPanel_->setVisible(true);
    if (menuBtn_) menuBtn_->setEnabled(false);
    if (hintPrevBtn_) hintPrevBtn_->setEnabled(false);
    if (hintNextBtn_) hintNextBtn_->setEnabled(true);
    hintShown = true;

    if (bs.curNumber != 0) {
        bs.btnSel[bs.curNumber - 1] = false;
        bs.curNumber = 0;
        bs.hlDigit = 0;
    }
    updateHintPageLabel();
    updateView();
}

void GameLayer::doCandidatesSub() {
    changeCoins(-1);
    bs.apply(Move::of(Move::AutoCandidates));
    // The coin is stored at once; so are the candidates it paid for.
    doSave();
    updateNSPCLabel();
    updateView();
}

// =============================================================================
// Page turning and closing
// =============================================================================

void GameLayer::doNextHint() {
    const int n = hint_.pageCount();
    if (!hintShown || hint_.pageIndex >= n - 1) return;
    ++hint_.pageIndex;
    if (hintText_) hintText_->setString(hint_.pages[hint_.pageIndex]);
    if (HintFlow* flow = hintFlow()) flow->pageForward(*this);
    afterHintPage();
}

void GameLayer::doPrevHint() {
    if (!hintShown || hint_.pageIndex <= 0 || solved) return;
    --hint_.pageIndex;
    if (hintText_) hintText_->setString(hint_.pages[hint_.pageIndex]);
    if (HintFlow* flow = hintFlow()) flow->pageBack(*this);
    afterHintPage();
}

// Arrows, conflicts, falling candidates and the labels after a page turn.
void GameLayer::afterHintPage() {
    const int n = hint_.pageCount();
    bs.recompute();
    dropFalls();
    updateNSPCLabel();
    // A number that completes the puzzle stays: a solve is never taken back.
    if (hintPrevBtn_) hintPrevBtn_->setEnabled(hint_.pageIndex != 0 && !solved);
    if (hintNextBtn_) hintNextBtn_->setEnabled(hint_.pageIndex < n - 1);
    updateHintPageLabel();
    updateView();
}

void GameLayer::removeHintLayers() {
    if (hint_.emphasis) hint_.emphasis->removeFromParent();
    if (hint_.exclusion) hint_.exclusion->removeFromParent();  // the line layer with it
    hint_.emphasis = hint_.exclusion = nullptr;
    hint_.lines = nullptr;
}

void GameLayer::doCloseHint() {
    if (hintPanel_) hintPanel_->setVisible(false);
    if (menuBtn_) menuBtn_->setEnabled(true);
    hint_.candHighlight.clear();
    removeHintLayers();
    if (bs.curCell >= 0) {
        bs.numHL.fill(false);
        bs.curCell = -1;
    }
    touchCell = -1;
    hintShown = false;
    updateView();
}

// =============================================================================
// The screen as the hint flow sees it
// =============================================================================

// The bands go over the board (z-order 2, added after it) and under this
// screen's highlight squares (z-order 3), so a highlighted cell inside a band
// still shows its yellow square.
Node* GameLayer::addEmphasisLayer() {
    auto layer = Node::create();
    layer->setPosition(0, 0);
    return addChild(std::move(layer), 2);
}

Node* GameLayer::addExclusionLayer() {
    auto layer = Node::create();
    layer->setPosition(0, 0);
    return addChild(std::move(layer), 16);
}

void GameLayer::enterHintNumber(int i, int d) {
    // A number even in memo mode; the normal path of a placement otherwise.
    const bool memo = bs.memoMode;
    bs.memoMode = false;
    bs.flipCell(i, d);
    bs.memoMode = memo;
    doSave();
}

void GameLayer::removeHintCandidate(int i, int d) {
    const uint32_t bit = digitBit(d);
    bs.cell[i] = (bs.cell[i] ^ bit) | (bit << kElimShift);
    bs.addFall(i, d, true);
    bs.appendToHist(bs.cell);
}

void GameLayer::undoHintStep() { bs.doUndo(); }

void GameLayer::pressNumberButton(int d) { bs.apply(Move::press(d, keys::numberBtn2.get() != 0)); }

void GameLayer::showHintCursor(int i, Color3B colour) {
    touchCell = i;
    if (touchCursor_) touchCursor_->setColor(colour);
}
