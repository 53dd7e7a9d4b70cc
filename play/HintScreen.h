// What the hint explanations see of the puzzle screen, and the hint state it
// keeps for them.
//
// The hint flow and the technique presenters live above the puzzle screen
// (hints/). They read the board through this interface, draw into the hint
// layers it adds for them, and carry a deduction out through the board's own
// moves, so that every change they make is an ordinary history step. The
// screen reaches the flow through `HintFlow`, which hints/ implements and the
// screen that opens the puzzle screen gives it (play::PuzzleScreenLinks).
#pragma once

#include <string>
#include <vector>

#include "board/Hint.h"
#include "engine/Types.h"

class BBoard99;

namespace engine {
class DrawNode;
class Node;
}  // namespace engine

namespace play {

class BoardState;

// The hint being shown, owned by the puzzle screen for its whole life (the
// screen keeps its flags: the panel is up, a hint was charged).
struct HintState {
    std::vector<std::string> pages;  // page texts, interface language
    int pageIndex = 0;               // page shown, 0-based
    // The technique explained (found.tech 1..9), as the engine's search found it;
    // found.tech is TECH_NONE after a search that found nothing.
    Hint found;
    // Candidates the last page removes: cell 0..80 and digit 1..9, in drawing order.
    std::vector<int> removeCells, removeDigits;
    // Digits whose candidates show highlighted all over the board (page 2 of the
    // pairs and triples); empty = none.
    std::vector<int> candHighlight;
    // Layers of the current hint, children of the screen; null when none.
    engine::Node* emphasis = nullptr;   // light green house bands, under the highlight squares
    engine::Node* exclusion = nullptr;  // red marks and arrows, z-order 16, at (0, 0)
    engine::DrawNode* lines = nullptr;  // the arrows, a child of `exclusion`

    int pageCount() const { return (int)pages.size(); }
    void clearRemovals() {
        removeCells.clear();
        removeDigits.clear();
    }
};

// The puzzle screen as the hint flow and the presenters use it.
class HintScreen {
public:
    virtual ~HintScreen() = default;

    virtual HintState& hint() = 0;
    virtual BoardState& board() = 0;
    virtual BBoard99& boardEngine() = 0;
    // New empty layers on the screen at (0, 0): the emphasis layer (between the
    // board and the highlight squares) and the exclusion layer (z-order 16).
    virtual engine::Node* addEmphasisLayer() = 0;
    virtual engine::Node* addExclusionLayer() = 0;

    // ---- moves the last page makes and takes back ---------------------------
    // Enters digit d in cell i as a number (even in memo mode, replacing the
    // cell's candidates): peers' candidates follow, one history step, game saved.
    virtual void enterHintNumber(int i, int d) = 0;
    // Strikes candidate d out of cell i with its falling copy: one history step.
    virtual void removeHintCandidate(int i, int d) = 0;
    // Takes back the last history step while the panel is up.
    virtual void undoHintStep() = 0;

    // ---- pointing at things ------------------------------------------------
    // As if number button d were pressed with no cell selected.
    virtual void pressNumberButton(int d) = 0;
    // The finger cursor on cell i in `colour` (Naked Single's light blue).
    virtual void showHintCursor(int i, engine::Color3B colour) = 0;
};

// Outcome of the search a hint press runs.
enum class HintSearch {
    Found,           // a presenter has filled the hint state and its layers
    WrongNumber,     // a player's number differs from the solution
    NeedCandidates,  // no single, and the player's candidates are incomplete
    NothingApplies,  // no technique applies
};

// The hint flow, implemented in hints/.
class HintFlow {
public:
    virtual ~HintFlow() = default;
    // Looks for the next technique on the player's board and, when one applies,
    // presents it: pages, marks, removal list. Changes neither the board nor
    // the coins; the screen does what the outcome asks.
    virtual HintSearch search(HintScreen& screen) = 0;
    // What turning to the page now in `pageIndex` does on the board, forward
    // from the page before it or back from the page after it.
    virtual void pageForward(HintScreen& screen) = 0;
    virtual void pageBack(HintScreen& screen) = 0;
};

}  // namespace play
