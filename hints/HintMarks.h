// The marks a hint draws over the board: light green house bands, red crosses
// and circles over whole cells or single candidates, and pink arrows from a
// circle to what it rules out.
//
// Geometry (design points, origin bottom left): cells are 780 / 9 = 86.667
// square from (10, 490); cell ix = 9 * row + column has its centre at
//   x = 10 + (column + 0.5) * 86.667,  y = 490 + (row + 0.5) * 86.667
// (row 0 at the bottom). Candidate d sits on a 3 x 3 grid of 28.889 steps
// around the centre, 1 2 3 on top, 7 8 9 at the bottom:
//   dx = ((d - 1) % 3 - 1) * 28.889,  dy = (1 - (d - 1) / 3) * 28.889
// Positions are computed in double precision and stored as floats.
//
// An arrow is three strokes of width 4: a shaft and two head strokes of 14.444
// (one sixth of a cell) on each axis at the tip. Between cells the shaft starts
// 0.4 cell (34.667) past the circle's centre and ends 0.3 cell (26) before the
// cross's; along a line it starts a quarter cell (21.667) past its start.
#pragma once

#include <array>

#include "engine/Types.h"

namespace engine {
class DrawNode;
class Node;
}  // namespace engine

namespace play {
struct HintState;
}

namespace hints {

constexpr double kCellD = 780.0 / 9;
constexpr double kCandStepD = kCellD / 3;
constexpr float kCandMark = 39;  // candidate-size cross or circle
constexpr float kCellMark = (float)kCellD;

engine::Vec2 cellCentre(int ix);
engine::Vec2 candidateOffset(int d);
engine::Vec2 candidatePos(int ix, int d);

const engine::Color3B kBandColour{160, 255, 160};
const engine::Color4F kArrowColour{1.0f, 0.753f, 0.796f, 1.0f};
constexpr float kArrowWidth = 4;

struct Stroke {
    engine::Vec2 from, to;
};
// Shaft, then the two head strokes; n = 0 when the two ends share the arrow's
// axis coordinate (nothing to draw).
struct Arrow {
    std::array<Stroke, 3> strokes;
    int n = 0;
};

// From a circle's centre to a cross's centre, along a column or a row.
Arrow vertArrow(engine::Vec2 from, engine::Vec2 to);
Arrow horzArrow(engine::Vec2 from, engine::Vec2 to);
// Between two candidate marks: along the column at x from y1 to y2 (tip), along
// the row at y from x1 to x2.
Arrow columnArrow(float x, float y1, float y2);
Arrow rowArrow(float y, float x1, float x2);

// Centre and size of the band over a house (type 0 row, 1 column, 2 block;
// base cell); false for any other type.
bool bandRect(int type, int base, engine::Vec2& centre, engine::Size& size);

// Draws the marks into the layers of a hint state; crosses over candidates
// append to its removal list where the marking rules say so.
class Marker {
public:
    explicit Marker(play::HintState& hint) : hint_(hint) {}

    // A band over the house into the emphasis layer (z-order 3).
    void setupEmpNode(int type, int base);
    // The exclusion layer's line layer, once the exclusion layer exists.
    void addArrow(const Arrow& a);
    void drawVertArrow(engine::Vec2 from, engine::Vec2 to) { addArrow(vertArrow(from, to)); }
    void drawHorzArrow(engine::Vec2 from, engine::Vec2 to) { addArrow(horzArrow(from, to)); }
    void drawColumnArrow(float x, float y1, float y2) { addArrow(columnArrow(x, y1, y2)); }
    void drawRowArrow(float y, float x1, float x2) { addArrow(rowArrow(y, x1, x2)); }

    // Red marks; `into` is the exclusion layer or its line layer.
    void cellCross(engine::Node* into, int ix, int z);
    void cellCircle(engine::Node* into, int ix, int z);
    void candCross(engine::Node* into, int ix, int d, int z);
    void candCircle(engine::Node* into, int ix, int d, int z);
    // A candidate cross that the last page carries out.
    void removal(engine::Node* into, int ix, int d, int z);

    // Pair marker of a naked pair with mask m on a cell with candidates c:
    // circles on a and b when c == m, crosses (and removals) on the pair digits
    // it holds when it shares one with m, nothing otherwise.
    void pairMarker(int ix, unsigned c, unsigned m, int a, int b);
    // Triple marker of a naked triple with mask m, digits in the order given.
    void tripleMarker(int ix, unsigned c, unsigned m, const int digits[3]);

private:
    play::HintState& hint_;
};

}  // namespace hints
