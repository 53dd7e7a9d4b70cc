// One board cell of the puzzle screen: its digit, its nine candidate marks on
// a 3 x 3 grid, the highlight squares behind the marks and the long-touch bar.
// Created once per cell when the screen is built and reused for every puzzle.
#pragma once

#include <memory>
#include <vector>

#include "engine/Label.h"
#include "engine/Node.h"
#include "engine/Sprite.h"

class CellNumber : public engine::Node {
public:
    static constexpr float kCellSize = 780.0f / 9;
    static constexpr float kCandStep = 28.89f;

    static std::unique_ptr<CellNumber> create();

    // n 1..9 shows the digit (candidates hidden); 0 hides it; anything else "?".
    void setNumber(int n);
    // Hides the digit and shows exactly the candidates of bits 0..8.
    void setBits(unsigned word);
    // Shows the square behind candidate d when the cell shows it; d <= 0 hides all.
    void highlightNumber(int d);
    void highlightCandNums(const std::vector<int>& digits);
    void setClue(bool clue);
    void setColor(engine::Color3B c) override;
    void setMarkBar(bool on);
    // The bar under a conflicting (or wrong) digit; a cell without a digit has none.
    void setConflict(bool on);

    // Where candidate d sits relative to the cell centre.
    static engine::Vec2 candidateOffset(int d);

    engine::Label* digitLabel() const { return digit_; }
    engine::Sprite* markBar() const { return bar_; }
    engine::Sprite* conflictBar() const { return conflictBar_; }
    int shownNumber() const { return number_; }

private:
    bool init();
    void rebuildDigitLabel();

    engine::Label* digit_ = nullptr;
    engine::Label* cand_[9] = {};
    engine::Sprite* candBG_[9] = {};
    engine::Sprite* bar_ = nullptr;
    engine::Sprite* conflictBar_ = nullptr;
    bool clue_ = false;
    int number_ = 0;
    unsigned bits_ = 0;
    engine::Color3B digitColor_ = engine::Color3B::black();
};
