/*
 * Fills one board cell by switching child nodes on and off: init builds the marks, their squares
 * and both bars hidden, and later calls mostly change visibility, text or colour. setNumber and
 * setBits are the two exclusive ways to fill the cell, each clearing what the other showed. The
 * highlight calls test bits_, so they have to come after the fill. Only the digit label is ever
 * replaced, when the clue state changes.
 */
#include "play/CellNumber.h"

#include "app/Builders.h"
#include "app/Global.h"

using namespace engine;

namespace {
const char* const kDigitText[10] = {"", "1", "2", "3", "4", "5", "6", "7", "8", "9"};
}

std::unique_ptr<CellNumber> CellNumber::create() {
    auto c = std::make_unique<CellNumber>();
    c->init();
    return c;
}

Vec2 CellNumber::candidateOffset(int d) {
    int k = d - 1;
    // 1 2 3 on the top line, 4 5 6 in the middle, 7 8 9 at the bottom.
    return Vec2((k % 3 - 1) * kCandStep, (1 - k / 3) * kCandStep);
}

bool CellNumber::init() {
    setContentSize(Size(0, 0));
    for (int d = 1; d <= 9; ++d) {
        Vec2 off = candidateOffset(d);
        auto sq = Sprite::createSolid(Size(kCandStep, kCandStep), g_candBGColor.rgb());
        sq->setPosition(off);
        sq->setVisible(false);
        addFrame(sq.get(), Size(kCandStep, kCandStep), g_candFrameColor, 2, 1);
        candBG_[d - 1] = addChild(std::move(sq), 0);
        auto lb = Label::createWithSystemFont(kDigitText[d], "Arial", 24);
        lb->setColor(g_editNumColor);
        lb->setPosition(off);
        lb->setVisible(false);
        cand_[d - 1] = addChild(std::move(lb), 1);
    }
    auto bar = Sprite::createSolid(Size(kCellSize, 10.83f), g_lightBlue400.rgb());
    bar->setPosition(0, -kCellSize / 2 + 10.83f / 2);
    bar->setVisible(false);
    bar_ = addChild(std::move(bar), 5);
    // A bar under a conflicting digit: the digit's red is not all that tells.
    auto conflict = Sprite::createSolid(Size(44, 6), g_conflictBarColor);
    conflict->setPosition(0, -31);
    conflict->setVisible(false);
    conflictBar_ = addChild(std::move(conflict), 3);
    // The first call finds digit_ null and makes an empty, hidden label. setNumber and setBits use
    // digit_ without a null test, so it must exist from here on.
    rebuildDigitLabel();
    return true;
}

// The font is fixed when a label is made, so a clue change needs a new one. Text and visibility
// are read before the old label leaves the node, which owns it.
void CellNumber::rebuildDigitLabel() {
    std::string text = digit_ ? digit_->string() : std::string();
    bool shown = digit_ ? digit_->isVisible() : false;
    if (digit_) removeChild(digit_);
    auto lb = clue_ ? Label::createWithTTF(text, "Arial Bold.ttf", 64) : Label::createWithSystemFont(text, "Arial", 64);
    lb->setColor(digitColor_);
    lb->setPosition(0, 0);
    lb->setVisible(shown);
    digit_ = addChild(std::move(lb), 2);
}

void CellNumber::setNumber(int n) {
    number_ = n;
    bits_ = 0;
    for (int d = 0; d < 9; ++d) {
        cand_[d]->setVisible(false);
        candBG_[d]->setVisible(false);
    }
    if (n == 0) {
        digit_->setVisible(false);
        conflictBar_->setVisible(false);
        return;
    }
    const char* text = (n >= 1 && n <= 9) ? kDigitText[n] : "?";
    if (digit_->string() != text) digit_->setString(text);
    digit_->setVisible(true);
}

void CellNumber::setBits(unsigned word) {
    number_ = 0;
    // Higher bits are dropped: 0x211 becomes 0x011, which shows candidates 1 and 5.
    bits_ = word & 0x1FF;
    digit_->setVisible(false);
    conflictBar_->setVisible(false);
    for (int d = 0; d < 9; ++d) {
        bool on = (bits_ >> d) & 1u;
        cand_[d]->setVisible(on);
        if (!on) candBG_[d]->setVisible(false);
    }
}

void CellNumber::highlightNumber(int d) {
    for (int k = 0; k < 9; ++k) candBG_[k]->setVisible(d == k + 1 && ((bits_ >> k) & 1u));
}

// Adds to the squares already lit, unlike highlightNumber, which sets all nine; digits outside
// 1..9 are skipped.
void CellNumber::highlightCandNums(const std::vector<int>& digits) {
    for (int d : digits)
        if (d >= 1 && d <= 9) candBG_[d - 1]->setVisible(((bits_ >> (d - 1)) & 1u) != 0);
}

void CellNumber::setClue(bool clue) {
    if (clue == clue_) return;
    clue_ = clue;
    rebuildDigitLabel();
}

void CellNumber::setColor(Color3B c) {
    digitColor_ = c;
    if (digit_) digit_->setColor(c);
}

void CellNumber::setMarkBar(bool on) { bar_->setVisible(on); }

void CellNumber::setConflict(bool on) { conflictBar_->setVisible(on); }
