// The board as the puzzle screen draws it: the shaded blocks, the highlight
// squares, the cell and finger cursors, the 81 cells, the grid, the nine
// number buttons and the grey falling copies of what leaves a cell. It
// draws a BoardState and keeps no state of the game.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "engine/Types.h"

namespace engine {
class Label;
class Node;
class Sprite;
}  // namespace engine

class CellNumber;

namespace play {

class BoardState;

class BoardView {
public:
    // ---- geometry (design points) -------------------------------------------
    static constexpr float kBoardX = 10, kBoardY = 490, kBoardSize = 780;
    static constexpr float kCell = kBoardSize / 9;
    static engine::Vec2 cellCenter(int i);
    // The cell under a design point, -1 when none.
    static int cellAt(engine::Vec2 p);
    // The number button (1..9) under a design point, 0 when none.
    static int numberButtonAt(engine::Vec2 p);
    static engine::Vec2 numberButtonCenter(int d);

    // The board and the number buttons, children of `screen`.
    void build(engine::Node* screen);

    // What the board shows besides the model.
    struct Look {
        bool paused = false;            // every digit a "?", no highlight
        bool numHighlight = false;      // the selected digit's cells highlighted
        bool houseHighlight = false;    // the selected cell's houses highlighted
        int touchCell = -1;             // the finger cursor's cell, -1 none
        const std::vector<int>* candHighlight = nullptr;  // digits a hint page highlights
    };
    void draw(const BoardState& bs, const Look& look);
    // The givens as clues, every other cell empty.
    void showGivens(const BoardState& bs);
    void clearCells();
    // A wrong digit in red, until the next draw.
    void markWrong(int i);
    void setTouchCursorColor(engine::Color3B colour);

    // The falling copies the last moves left in `bs` (drained), shown when
    // the setting asks for them; moved one frame on; all gone.
    void dropFalls(BoardState& bs);
    void moveFalls();
    void clearFalls();

    // The card that says a puzzle is being made, `waited` microseconds into
    // the search (nothing in the first half second); gone.
    void showMakingCue(int64_t waited);
    void removeMakingCue();

    const CellNumber* cell(int i) const { return cells_[i]; }
    bool cellHighlighted(int i) const;
    const engine::Sprite* touchCursor() const { return touchCursor_; }
    const engine::Sprite* numberButton(int d) const { return numBtns_[d - 1]; }     // d = 1..9
    const engine::Label* numberButtonLabel(int d) const { return numLabels_[d - 1]; }
    int fallingDigitCount() const { return (int)falling_.size(); }

private:
    engine::Node* screen_ = nullptr;
    std::array<CellNumber*, 81> cells_{};
    std::array<engine::Sprite*, 81> hlSquares_{};
    engine::Sprite* curCursor_ = nullptr;
    engine::Sprite* touchCursor_ = nullptr;
    std::array<engine::Sprite*, 9> numBtns_{};
    std::array<engine::Label*, 9> numLabels_{};
    std::array<engine::Sprite*, 9> numSelect_{};
    struct FallingDigit {
        engine::Label* label;
        float vx, vy, spin;
    };
    std::vector<FallingDigit> falling_;
    engine::Node* makingCue_ = nullptr;
    engine::Label* makingLabel_ = nullptr;
};

}  // namespace play
