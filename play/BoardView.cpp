/*
 * Draws a BoardState and maps design points to cells and number buttons. build() comes first: it
 * adds the nodes to the screen and keeps pointers to them, which draw() then restyles from the
 * state without adding any. Falling digits take their own path: dropFalls() turns the queued falls
 * into labels, moveFalls() advances them one step per call and removes those below the bottom
 * edge, and clearFalls() removes the rest. The card shown while a puzzle is made is created when
 * first due and can be built again after removal.
 */
#include "play/BoardView.h"

#include <cmath>
#include <random>
#include <string>

#include "app/Builders.h"
#include "app/Global.h"
#include "app/Keys.h"
#include "app/Texts.h"
#include "engine/DrawNode.h"
#include "engine/Label.h"
#include "engine/Node.h"
#include "engine/Sprite.h"
#include "play/BoardState.h"
#include "play/CellNumber.h"

using namespace engine;

namespace play {

namespace {

const float kNumColX[3] = {258.33f, 399.33f, 541.33f};
const float kNumSelX[3] = {258.33f, 400.0f, 541.67f};
const float kNumRowY[3] = {412.5f, 297.5f, 182.5f};
const float kNumW = 116.67f, kNumH = 105.0f;
const Color3B kGreyDigit(128, 128, 128);
const Color3B kNumDigit(104, 159, 56);
// Image names live as strings for the whole run, so a touch that restyles a
// button builds no string.
const std::string kNumWhite = "btn043-64x64-white.png";
const std::string kNumBlue = "btn043-64x64-blue.png";
const std::string kNumGreen = "btn043-64x64-green.png";
const char* const kDigitText[10] = {"", "1", "2", "3", "4", "5", "6", "7", "8", "9"};


}  // namespace

Vec2 BoardView::cellCenter(int i) {
    // y grows upwards, so row 0 is the bottom row of the board.
    return Vec2(kBoardX + kCell * (i % 9) + kCell / 2, kBoardY + kCell * (i / 9) + kCell / 2);
}

int BoardView::cellAt(Vec2 p) {
    // The far edges are excluded, so a point on them belongs to no cell.
    if (p.x < kBoardX || p.x >= kBoardX + kBoardSize || p.y < kBoardY || p.y >= kBoardY + kBoardSize) return -1;
    int c = (int)((p.x - kBoardX) / kCell), r = (int)((p.y - kBoardY) / kCell);
    // A point just inside the far edge can round up to 9 in the float division; the clamp keeps it
    // in the last column or row.
    if (c > 8) c = 8;
    if (r > 8) r = 8;
    return c + 9 * r;
}

Vec2 BoardView::numberButtonCenter(int d) {
    // Digits run left to right from the top row: 6 gives column 2, row 1, so (541.33, 297.5).
    return Vec2(kNumColX[(d - 1) % 3], kNumRowY[(d - 1) / 3]);
}

int BoardView::numberButtonAt(Vec2 p) {
    for (int d = 1; d <= 9; ++d) {
        Vec2 c = numberButtonCenter(d);
        // Edges count as inside. Buttons are 116.67 wide and about 141 apart, so a touch in the
        // gap of some 24 points presses nothing.
        if (std::fabs(p.x - c.x) <= kNumW / 2 && std::fabs(p.y - c.y) <= kNumH / 2) return d;
    }
    return 0;
}

void BoardView::build(Node* screen) {
    screen_ = screen;
    // Board: white square, five shaded blocks, cursors, cells, highlights, grid.
    // The white board is laid as its four white blocks beside the five shaded
    // ones (0, 2, 4, 6, 8), so no pixel of the board is drawn twice.
    for (int b = 0; b < 9; ++b) {
        // A block is 260 points wide and 130 reaches its centre.
        float x = kBoardX + 260 * (b % 3) + 130, y = kBoardY + 260 * (b / 3) + 130;
        Color3B c = (b % 2 == 0) ? Color3B(224, 224, 224) : Color3B(255, 255, 255);
        addRectSprite(screen, c, Vec2(x, y), 260, 260, 2);
    }
    for (int i = 0; i < 81; ++i) {
        // Highlight squares sit between the board and the digits so a
        // highlighted digit stays readable.
        hlSquares_[i] = addRectSprite(screen, g_curColor.rgb(), cellCenter(i), kCell, kCell, 3);
        addHatch(hlSquares_[i], Size(kCell, kCell), g_houseHatchColor, true, 14, 1);
        hlSquares_[i]->setVisible(false);
    }
    curCursor_ = addRectSprite(screen, g_cellCurColor.rgb(), cellCenter(0), kCell, kCell, 4);
    addFrame(curCursor_, Size(kCell, kCell), g_cursorFrameColor, 4, 1);
    curCursor_->setVisible(false);
    touchCursor_ = addRectSprite(screen, g_cellTouchedCurColor.rgb(), cellCenter(0), kCell, kCell, 4);
    addFrame(touchCursor_, Size(kCell, kCell), g_cursorFrameColor, 4, 1);
    touchCursor_->setVisible(false);
    for (int i = 0; i < 81; ++i) {
        auto c = CellNumber::create();
        c->setPosition(cellCenter(i));
        cells_[i] = screen->addChild(std::move(c), 4);
    }
    auto grid = DrawNode::create();
    Color4F black(0, 0, 0, 1);
    for (int k = 0; k <= 9; ++k) {
        float w = (k % 3 == 0) ? 3.0f : 1.0f, o = k * kCell;
        grid->drawSegment(Vec2(kBoardX + o, kBoardY), Vec2(kBoardX + o, kBoardY + kBoardSize), w, black);
        grid->drawSegment(Vec2(kBoardX, kBoardY + o), Vec2(kBoardX + kBoardSize, kBoardY + o), w, black);
    }
    // Above the squares, cursors and cells (2 to 4), so no highlight covers the lines.
    screen->addChild(std::move(grid), 17);

    // Number buttons (plain sprites: the screen's touch handler presses them).
    for (int d = 1; d <= 9; ++d) {
        Vec2 c = numberButtonCenter(d);
        numBtns_[d - 1] = addSprite(screen, "btn043-64x64-green.png", c, kNumW, kNumH, 13);
        numLabels_[d - 1] = addLabel(screen, kDigitText[d], c, kNumDigit, 64, 13);
        numSelect_[d - 1] = addSprite(screen, "btn043-64x64-select.png", Vec2(kNumSelX[(d - 1) % 3], c.y), kNumW,
                                       kNumH, 11);
        if (Sprite* sel = numSelect_[d - 1]) {
            sel->setVisible(false);
            // A frame round the selected button, 5 points wide on the screen.
            float s = sel->scaleX() > 0 ? sel->scaleX() : 1;
            // The frame is a child and scales with the sprite, so its width is divided by that
            // scale: at scale 2 it is 2.5 units, which shows as 5.
            addFrame(sel, sel->contentSize(), g_numSelFrameColor, 5 / s, 1);
        }
    }
}

void BoardView::draw(const BoardState& bs, const Look& look) {
    int cur = bs.curCell;
    for (int i = 0; i < 81; ++i) {
        uint32_t w = bs.cell[i];
        CellNumber* c = cells_[i];
        bool hl = false;
        // A paused board gives nothing away: digits are masked, and blanks and cells with marks
        // look alike.
        if (look.paused) {
            // "?" in the plain colour: a red one would tell where the mistakes are.
            if (holdsDigit(w)) {
                c->setNumber(-1);
                c->setColor(bs.isGiven(i) ? Color3B::black() : g_editNumColor);
            } else {
                c->setNumber(0);
            }
            c->setMarkBar(false);
            c->setConflict(false);
            hlSquares_[i]->setVisible(false);
            continue;
        }
        if (holdsDigit(w)) {
            c->setNumber(wordDigit(w));
            c->setColor(bs.overlap[i] ? Color3B::red() : (bs.isGiven(i) ? Color3B::black() : g_editNumColor));
            c->setConflict(bs.overlap[i]);
        } else if (isCandWord(w)) {
            c->setBits(w);
        } else {
            c->setNumber(0);
        }
        // A mark can outlast its digit in the state, so the bar shows only while the cell holds
        // one.
        c->setMarkBar(bs.mark[i] && holdsDigit(w));
        // True only for a non-null, non-empty list on a cell with marks.
        const bool hintDigits = !(!look.candHighlight || look.candHighlight->empty()) && isCandWord(w);
        // One highlight at a time: an undo or redo change comes before the selected digit, and
        // that before the houses of the selected cell.
        if (bs.highlight.showsChange) {
            hl = bs.highlight.cells[i];
            c->highlightNumber(0);
        } else if (bs.highlight.digit != 0 && look.numHighlight) {
            hl = bs.highlight.cells[i];
            // `hl` lights the cells holding the digit; this call passes the digit to the cell
            // itself, so cells with marks get it as well.
            c->highlightNumber(bs.highlight.digit);
        } else {
            c->highlightNumber(0);
            if (cur >= 0 && look.houseHighlight) {
                int r = i / 9, col = i % 9, cr = cur / 9, cc = cur % 9;
                // Lights the selected cell and its 20 peers: for cell 40, row 4, column 4 and the
                // centre block.
                hl = r == cr || col == cc || (r / 3 == cr / 3 && col / 3 == cc / 3);
            }
        }
        // Comes after the highlightNumber() calls above, so that a hint's candidates have the last
        // word.
        if (hintDigits) c->highlightCandNums(*look.candHighlight);
        hlSquares_[i]->setVisible(hl);
    }
    curCursor_->setVisible(cur >= 0 && !look.paused);
    // Moved only for a real cell; -1 has no centre on the board.
    if (cur >= 0) curCursor_->setPosition(cellCenter(cur));
    touchCursor_->setVisible(look.touchCell >= 0 && !look.paused);
    if (look.touchCell >= 0) touchCursor_->setPosition(cellCenter(look.touchCell));

    for (int d = 1; d <= 9; ++d) {
        Sprite* b = numBtns_[d - 1];
        Label* lb = numLabels_[d - 1];
        const std::string* img;
        if (bs.completed[d - 1]) {
            img = &kNumWhite;
            lb->setColor(kGreyDigit);
        } else {
            img = bs.memoMode ? &kNumBlue : &kNumGreen;
            lb->setColor(kNumDigit);
        }
        // draw() may run often, so the image and the font size are set only when they differ.
        if (b && b->imageName() != *img) {
            b->setImage(*img);
            Size s = b->contentSize();
            // A new image may have another size, so the scale is worked out again to keep the
            // button at kNumW by kNumH. The width test avoids dividing by zero.
            if (s.width > 0) b->setScale(kNumW / s.width, kNumH / s.height);
        }
        float size = bs.memoMode ? 32.0f : 64.0f;
        if (lb->fontSize() != size) lb->setFontSize(size);
        if (numSelect_[d - 1]) numSelect_[d - 1]->setVisible(bs.btnSel[d - 1]);
    }
}

// Shows the clues alone; digits and marks of the player appear again with the next draw().
void BoardView::showGivens(const BoardState& bs) {
    for (int i = 0; i < 81; ++i) {
        cells_[i]->setClue(bs.cell0[i] != 0);
        cells_[i]->setNumber(bs.cell0[i]);
        cells_[i]->setMarkBar(false);
    }
}

void BoardView::clearCells() {
    for (int i = 0; i < 81; ++i) {
        cells_[i]->setClue(false);
        cells_[i]->setNumber(0);
        cells_[i]->setMarkBar(false);
    }
}

// Touches only the cell's look, not the state: the next draw() sets the colour and conflict of a
// digit cell from `overlap` again.
void BoardView::markWrong(int i) {
    cells_[i]->setColor(Color3B::red());
    cells_[i]->setConflict(true);
}

void BoardView::setTouchCursorColor(Color3B colour) {
    if (touchCursor_) touchCursor_->setColor(colour);
}

bool BoardView::cellHighlighted(int i) const { return hlSquares_[i]->isVisible(); }

void BoardView::dropFalls(BoardState& bs) {
    if (bs.falls.size() == 0) return;
    const bool on = keys::FallNumber.get();
    for (const Fall& f : bs.falls) {
        if (!on) break;  // the setting is off: the copies are dropped unseen
        Vec2 pos = cellCenter(f.cell);
        // A candidate starts from its small place within the cell, a digit from the centre.
        if (f.candidate) pos += CellNumber::candidateOffset(f.digit);
        auto lb = Label::createWithSystemFont(kDigitText[f.digit], "Arial", f.candidate ? 36 : 64);
        lb->setColor(kGreyDigit);
        lb->setPosition(pos);
        std::uniform_int_distribution<int> d100(0, 100), d200(0, 200);
        int a = d100(g_mt), b = d100(g_mt), c = d200(g_mt);
        // a + b - 100 lies in -100..100 and favours the middle, so the first speed is -2..2,
        // mostly small: a = 80, b = 70 gives 1.0. The last value is spread evenly over about
        // -3.33..3.33.
        FallingDigit fd{screen_->addChild(std::move(lb), 24), (a + b - 100) / 50.0f, 0.0f, (c - 100) / 30.0f};
        falling_.push_back(fd);
    }
    // Also done when the setting is off, so old copies don't appear once it is turned on and the
    // fixed room is free again.
    bs.falls.clear();
}

void BoardView::moveFalls() {
    for (size_t k = 0; k < falling_.size();) {
        FallingDigit& f = falling_[k];
        f.label->setRotation(f.label->rotation() + f.spin);
        Vec2 p = f.label->position();
        p.x += f.vx;
        // Speeds are per call, not per second, so the pace follows how often this runs. Ten calls
        // drop a digit by 0.4 * (1 + ... + 10) = 22 points.
        f.vy -= 0.4f;
        p.y += f.vy;
        if (p.y < 0) {
            // The label goes first, because the next line overwrites the entry `f` refers to. The
            // last entry fills the gap and k stays put, so that the moved one is handled next.
            f.label->removeFromParent();
            falling_[k] = falling_.back();
            falling_.pop_back();
            continue;
        }
        f.label->setPosition(p);
        ++k;
    }
}

void BoardView::clearFalls() {
    for (auto& f : falling_) f.label->removeFromParent();
    falling_.clear();
}

// Half a second into the search a card on the board says that a puzzle is
// being made; its dots move so the screen is seen to be alive.
void BoardView::showMakingCue(int64_t waited) {
    constexpr int64_t kCueAfterMicros = 500000;
    constexpr int64_t kDotMicros = 400000;
    if (waited < kCueAfterMicros) return;
    // Runs 1, 2, 3, 1, ...: at 1400000 microseconds, 900000 / 400000 = 2, so three dots.
    int dots = 1 + static_cast<int>((waited - kCueAfterMicros) / kDotMicros % 3);
    auto making = [](int n) { return text(Text::MakingPuzzle) + std::string(n, '.'); };
    // Built once; later calls only change the text.
    if (!makingCue_) {
        auto card = ColorLayer::create(Color4B(255, 255, 255, 235), 560, 130);
        card->setPosition(120, 815);
        makingCue_ = screen_->addChild(std::move(card), 26);
        // Placed by its left end, so the words stand still while the dots change.
        makingLabel_ = addLabelLeft(makingCue_, making(3), Vec2(40, 65), Color3B::black(), 40, 1);
    }
    makingLabel_->setString(making(dots));
}

void BoardView::removeMakingCue() {
    // The label is a child of the card and goes with it. Both pointers are cleared so that the
    // next showMakingCue() builds a new card; calling this without a card does nothing.
    if (makingCue_) makingCue_->removeFromParent();
    makingCue_ = nullptr;
    makingLabel_ = nullptr;
}

}  // namespace play
