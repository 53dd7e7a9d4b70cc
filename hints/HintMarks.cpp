/*
 * Turns cell indexes and digits into board positions and draws a hint's bands, arrows, crosses and
 * circles there. The free functions do the geometry, and Marker puts the results into the layers
 * of the HintState it refers to. Its pair and triple markers also record which candidates to
 * remove, which the hint flow acts on when the last page opens.
 */
#include "hints/HintMarks.h"

#include "app/Builders.h"
#include "app/Global.h"
#include "engine/DrawNode.h"
#include "engine/Node.h"
#include "play/HintScreen.h"

using engine::Vec2;

namespace hints {

namespace {

// These lengths are fractions of the cell side, 86.667 (780 / 9), so arrows keep their proportions
// if it changes.
constexpr double kFromCell = kCellD * 0.4;   // 34.667: shaft start past a circle
constexpr double kToCell = kCellD * 0.3;     // 26: shaft end before a cross
constexpr double kFromLine = kCellD / 4;     // 21.667: shaft start along a line
constexpr double kHead = kCellD / 6;         // 14.444: head stroke on each axis

const char* const kCross = "close_red.png";
const char* const kCircle = "circle_outline_red.png";

Vec2 at(double x, double y) { return Vec2((float)x, (float)y); }

// Shaft from `from` to `tip`, head strokes from the tip by (hx1, hy1) and (hx2, hy2).
Arrow arrow(Vec2 from, Vec2 tip, double hx1, double hy1, double hx2, double hy2) {
    Arrow a;
    a.strokes[0] = {from, tip};
    a.strokes[1] = {tip, at(tip.x + hx1, tip.y + hy1)};
    a.strokes[2] = {tip, at(tip.x + hx2, tip.y + hy2)};
    a.n = 3;
    return a;
}

}  // namespace

// Index 40 is column 4, row 4, which gives (400, 880). As y grows upwards, row 0 is the lowest
// row.
Vec2 cellCentre(int ix) { return at(10 + (ix % 9 + 0.5) * kCellD, 490 + (ix / 9 + 0.5) * kCellD); }

Vec2 candidateOffset(int d) {
    // Integer division picks the line: 1 to 3 lie above the centre, 7 to 9 below. Digit 6 gives
    // one step right and none up.
    return at(((d - 1) % 3 - 1) * kCandStepD, (1 - (d - 1) / 3) * kCandStepD);
}

Vec2 candidatePos(int ix, int d) {
    // Equals cellCentre plus candidateOffset, but is summed in double and rounded to float once.
    return at(10 + (ix % 9 + 0.5) * kCellD + ((d - 1) % 3 - 1) * kCandStepD,
              490 + (ix / 9 + 0.5) * kCellD + (1 - (d - 1) / 3) * kCandStepD);
}

Arrow vertArrow(Vec2 from, Vec2 to) {
    // From y 620 down to 533.333, the shaft runs from 585.333 to 559.333, clear of both marks.
    // Only y decides the direction; equal heights give an Arrow without strokes.
    if (from.y > to.y)
        return arrow(at(from.x, from.y - kFromCell), at(to.x, to.y + kToCell), -kHead, kHead, kHead, kHead);
    if (from.y < to.y)
        return arrow(at(from.x, from.y + kFromCell), at(to.x, to.y - kToCell), kHead, -kHead, -kHead, -kHead);
    return {};
}

Arrow horzArrow(Vec2 from, Vec2 to) {
    if (from.x < to.x)
        return arrow(at(from.x + kFromCell, from.y), at(to.x - kToCell, to.y), -kHead, -kHead, -kHead, kHead);
    if (from.x > to.x)
        return arrow(at(from.x - kFromCell, from.y), at(to.x + kToCell, to.y), kHead, kHead, kHead, -kHead);
    return {};
}

Arrow columnArrow(float x, float y1, float y2) {
    // Starts nearer than vertArrow does, as no circle has to be cleared. The ends must be over
    // 47.667 apart (21.667 + 26) for the shaft to run towards y2.
    if (y1 > y2) return arrow(at(x, y1 - kFromLine), at(x, y2 + kToCell), -kHead, kHead, kHead, kHead);
    return arrow(at(x, y1 + kFromLine), at(x, y2 - kToCell), kHead, -kHead, -kHead, -kHead);
}

Arrow rowArrow(float y, float x1, float x2) {
    if (x1 > x2) return arrow(at(x1 - kFromLine, y), at(x2 + kToCell, y), kHead, kHead, kHead, -kHead);
    return arrow(at(x1 + kFromLine, y), at(x2 - kToCell, y), -kHead, -kHead, -kHead, kHead);
}

bool bandRect(int type, int base, Vec2& centre, engine::Size& size) {
    const float cell = (float)kCellD;
    // The base is the first cell of the house, and the offset leads to its middle cell: 4 columns
    // along a row, 4 rows (36) along a column, one row and one column (10) in a box. Box base 30
    // gives cell 40. For another type the outputs stay untouched.
    switch (type) {
        case 0: centre = cellCentre(base + 4), size = engine::Size(780, cell); return true;
        case 1: centre = cellCentre(base + 36), size = engine::Size(cell, 780); return true;
        case 2: centre = cellCentre(base + 10), size = engine::Size(260, 260); return true;
        default: return false;
    }
}

void Marker::setupEmpNode(int type, int base) {
    Vec2 centre;
    engine::Size size;
    // Without an emphasis layer, or with a type bandRect does not know, no band is drawn.
    if (!hint_.emphasis || !bandRect(type, base, centre, size)) return;
    if (engine::Sprite* band = addRectSprite(hint_.emphasis, kBandColour, centre, size.width, size.height, 3))
        addHatch(band, size, g_bandHatchColor, false, 14, 1);
}

void Marker::addArrow(const Arrow& a) {
    if (!hint_.lines) return;
    for (int k = 0; k < a.n; ++k) hint_.lines->drawSegment(a.strokes[k].from, a.strokes[k].to, kArrowWidth, kArrowColour);
}

void Marker::cellCross(engine::Node* into, int ix, int z) { addSprite(into, kCross, cellCentre(ix), kCellMark, kCellMark, z); }
void Marker::cellCircle(engine::Node* into, int ix, int z) {
    addSprite(into, kCircle, cellCentre(ix), kCellMark, kCellMark, z);
}
void Marker::candCross(engine::Node* into, int ix, int d, int z) {
    addSprite(into, kCross, candidatePos(ix, d), kCandMark, kCandMark, z);
}
void Marker::candCircle(engine::Node* into, int ix, int d, int z) {
    addSprite(into, kCircle, candidatePos(ix, d), kCandMark, kCandMark, z);
}

void Marker::removal(engine::Node* into, int ix, int d, int z) {
    candCross(into, ix, d, z);
    // Both lists must grow together, since an index pairs a cell with its digit. candCross alone
    // draws the mark without scheduling a removal.
    hint_.removeCells.push_back(ix);
    hint_.removeDigits.push_back(d);
}

void Marker::pairMarker(int ix, unsigned c, unsigned m, int a, int b) {
    // Bit d - 1 stands for digit d. For the pair 3 and 8, a cell with exactly those gets two
    // circles, while one with 3 and 5 gets a cross on 3 alone. A cell with neither stays unmarked.
    if (c == m) {
        candCircle(hint_.lines, ix, a, 16);
        candCircle(hint_.lines, ix, b, 16);
    } else if (c & m) {
        for (int d : {a, b})
            if (c & (1u << (d - 1))) removal(hint_.lines, ix, d, 16);
    }
}

void Marker::tripleMarker(int ix, unsigned c, unsigned m, const int digits[3]) {
    // A triple's cell may lack one of the digits, so the test is for outsiders, not equality. For
    // 1 4 9, a cell with 1 4 gets circles on both, one with 4 7 loses the 4, and one with only 7
    // is left alone.
    const bool outside = (c & ~m) != 0, inside = (c & m) != 0;
    if (outside && inside) {
        for (int k = 0; k < 3; ++k)
            if (c & (1u << (digits[k] - 1))) removal(hint_.lines, ix, digits[k], 0);
    } else if (!outside) {
        for (int k = 0; k < 3; ++k)
            if (c & (1u << (digits[k] - 1))) candCircle(hint_.lines, ix, digits[k], 16);
    }
}

}  // namespace hints
