#include "play/PuzzleHints.h"

#include <utility>

#include "app/Keys.h"
#include "engine/Engine.h"
#include "engine/Node.h"
#include "engine/Platform.h"
#include "play/BoardTouch.h"
#include "play/BoardView.h"
#include "play/PuzzleSession.h"

using namespace engine;

namespace play {

PuzzleHints::PuzzleHints(PuzzleSession& session, BoardView& board, BoardTouch& touch)
    : session_(session), board_(board), touch_(touch) {}

void PuzzleHints::build(Node* screen, HintFlow* flow, HintPanel::Actions actions) {
    screen_ = screen;
    flow_ = flow;
    panel_.build(screen, std::move(actions));
}

PuzzleHints::Asked PuzzleHints::ask() {
    if (!flow_) return Asked::NothingShown;
    switch (flow_->search(*this)) {
        case HintSearch::WrongNumber: return Asked::WrongNumber;
        case HintSearch::NeedCandidates: return Asked::NeedCandidates;
        case HintSearch::NothingApplies: return Asked::NothingApplies;
        case HintSearch::Found: break;
    }
    if (state_.pages.empty()) {  // a presenter that wrote no page shows nothing and costs nothing
        removeLayers();
        return Asked::NothingShown;
    }
    session_.chargeHint();

    // Nothing stays selected under the explanation.
    BoardState& bs = session_.bs;
    if (state_.exclusion) state_.exclusion->setVisible(false);
    bs.highlight.cells.fill(false);
    bs.curCell = -1;

    state_.pageIndex = 0;
    panel_.open(state_.pages[0], state_.pageCount());
    engine::engine().platform().announce(state_.pages[0]);  // read out as it shows
    if (bs.curNumber != 0) {
        bs.btnSel[bs.curNumber - 1] = false;
        bs.curNumber = 0;
        bs.highlight.digit = 0;
    }
    return Asked::Shown;
}

bool PuzzleHints::forward(SessionChange* change) {
    if (!shown() || state_.pageIndex >= state_.pageCount() - 1) return false;
    ++state_.pageIndex;
    if (flow_) flow_->pageForward(*this);
    afterPage(change);
    return true;
}

bool PuzzleHints::back(SessionChange* change) {
    if (!shown() || state_.pageIndex <= 0 || session_.solved()) return false;
    --state_.pageIndex;
    if (flow_) flow_->pageBack(*this);
    afterPage(change);
    return true;
}

// Conflicts, the solve and falling candidates after a page turn, and the panel.
void PuzzleHints::afterPage(SessionChange* change) {
    *change = session_.afterHintStep();
    board_.dropFalls(session_.bs);
    // A number that completes the puzzle stays: a solve is never taken back.
    panel_.turnTo(state_.pages[state_.pageIndex], state_.pageIndex, state_.pageCount(), !session_.solved());
    engine::engine().platform().announce(state_.pages[state_.pageIndex]);
}

void PuzzleHints::close() {
    panel_.close();
    state_.candHighlight.clear();
    removeLayers();
    BoardState& bs = session_.bs;
    if (bs.curCell >= 0) {
        bs.highlight.cells.fill(false);
        bs.curCell = -1;
    }
}

void PuzzleHints::removeLayers() {
    if (state_.emphasis) state_.emphasis->removeFromParent();
    if (state_.exclusion) state_.exclusion->removeFromParent();  // the line layer with it
    state_.emphasis = state_.exclusion = nullptr;
    state_.lines = nullptr;
}

BoardState& PuzzleHints::board() { return session_.bs; }

BBoard99& PuzzleHints::boardEngine() { return session_.engineBoard(); }

// The bands go over the board (z-order 2, added after it) and under the
// screen's highlight squares (z-order 3), so a highlighted cell inside a
// band still shows its yellow square.
Node* PuzzleHints::addEmphasisLayer() {
    auto layer = Node::create();
    layer->setPosition(0, 0);
    return screen_->addChild(std::move(layer), 2);
}

Node* PuzzleHints::addExclusionLayer() {
    auto layer = Node::create();
    layer->setPosition(0, 0);
    return screen_->addChild(std::move(layer), 16);
}

void PuzzleHints::enterHintNumber(int i, int d) { session_.enterHintNumber(i, d); }

void PuzzleHints::removeHintCandidate(int i, int d) { session_.removeHintCandidate(i, d); }

void PuzzleHints::undoHintStep() { session_.bs.doUndo(); }

void PuzzleHints::pressNumberButton(int d) { session_.bs.apply(Move::press(d, keys::numberBtn2.get() != 0)); }

void PuzzleHints::showHintCursor(int i, Color3B colour) {
    touch_.pointAt(i);
    board_.setTouchCursorColor(colour);
}

}  // namespace play
