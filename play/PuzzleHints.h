// The hint of the puzzle screen: the technique search behind the hint
// button, what it costs, the panel and its pages, and the puzzle screen as
// the hint flow and its presenters see it (play::HintScreen). The flow is
// hints/' (play::HintFlow); this class keeps the hint's state, carries the
// flow's moves out on the session and draws around them.
#pragma once

#include "play/HintPanel.h"
#include "play/HintScreen.h"

namespace engine {
class Node;
}

namespace play {

class BoardTouch;
class BoardView;
class PuzzleSession;
struct SessionChange;

class PuzzleHints : public HintScreen {
public:
    // `touch`: the screen's finger cursor, which a hint page points with.
    PuzzleHints(PuzzleSession& session, BoardView& board, BoardTouch& touch);

    // The panel, hidden, on `screen`; the hint layers go there too. `flow`
    // finds and explains the hints (null: the hint command shows nothing).
    void build(engine::Node* screen, HintFlow* flow, HintPanel::Actions actions);

    // What asking for a hint came to.
    enum class Asked {
        Shown,           // charged, the panel is up on its first page
        WrongNumber,     // a player's number differs from the solution
        NeedCandidates,  // the candidates are to be filled first
        NothingApplies,  // no technique applies
        NothingShown,    // no flow, or a presenter wrote no page: nothing shown, nothing charged
    };
    Asked ask();
    // A page forward or back; false when there is none (or back after the solve).
    bool forward(SessionChange* change);
    bool back(SessionChange* change);
    void close();
    bool shown() const { return panel_.shown(); }
    const HintPanel& panel() const { return panel_; }

    // ---- the screen as the hint flow sees it ------------------------------------
    HintState& hint() override { return state_; }
    BoardState& board() override;
    BBoard99& boardEngine() override;
    engine::Node* addEmphasisLayer() override;
    engine::Node* addExclusionLayer() override;
    void enterHintNumber(int i, int d) override;
    void removeHintCandidate(int i, int d) override;
    void undoHintStep() override;
    void pressNumberButton(int d) override;
    void showHintCursor(int i, engine::Color3B colour) override;

private:
    void removeLayers();
    void afterPage(SessionChange* change);

    PuzzleSession& session_;
    BoardView& board_;
    BoardTouch& touch_;
    engine::Node* screen_ = nullptr;
    HintFlow* flow_ = nullptr;
    HintPanel panel_;
    HintState state_;
};

}  // namespace play
