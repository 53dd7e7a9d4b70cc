// Full House, Hidden Single and Naked Single: a band over the house (or the
// light blue cursor on the cell), and for the Hidden Single the proof: a red
// cross on every other open cell of the house, with circles on the numbers
// that rule the digit out there and arrows from them.
#include "app/Global.h"
#include "hints/PresenterKit.h"
#include "hints/Presenters.h"
#include "play/BoardState.h"

namespace hints {

namespace {

bool holdsNumber(const play::BoardState& bs, int ix, int d) {
    const uint32_t w = bs.cell[ix];
    return play::holdsDigit(w) && play::wordDigit(w) == d;
}

// Circles the cells of ix's block that hold digit d as a number (no arrows).
void drawRedCircleInBlock(Marker& m, const play::BoardState& bs, engine::Node* into, int ix, int d) {
    const int top = (ix % 9) - (ix % 9) % 3 + (ix / 27) * 27;
    for (int k = 0; k < 9; ++k) {
        const int c = top + g_blockDIX[k];
        if (holdsNumber(bs, c, d)) m.cellCircle(into, c, 16);
    }
}

// Circles the numbers d among the nine cells first, first + step, ... and draws an
// arrow from each of them to cell x.
template <typename ArrowFn>
void circleLine(Marker& m, const play::BoardState& bs, engine::Node* into, int x, int d, int step, int first,
                ArrowFn arrow) {
    for (int k = 0; k < 9; ++k) {
        const int c = first + k * step;
        if (!holdsNumber(bs, c, d)) continue;
        m.cellCircle(into, c, 16);
        (m.*arrow)(cellCentre(c), cellCentre(x));
    }
}

// The proof marks of a Hidden Single in house (type, base).
void setupExcNode(play::HintScreen& s, const SingleHint& single) {
    play::HintState& h = s.hint();
    const play::BoardState& bs = s.board();
    ExclusionLayers layers(s);  // the line layer joins after the marks
    Marker m(h);
    const int d = single.digit, type = single.house.type, base = single.house.base;
    for (int k = 0; k < 9; ++k) {
        const int x = houseCell(type, base, k);
        if (x == single.cell || play::holdsDigit(bs.cell[x])) continue;
        m.cellCross(h.exclusion, x, 16);
        const int row = x - x % 9, col = x % 9;
        if (type == TYPE_HORZ) {
            circleLine(m, bs, h.exclusion, x, d, 9, col, &Marker::drawVertArrow);
            drawRedCircleInBlock(m, bs, h.exclusion, x, d);
        } else if (type == TYPE_VERT) {
            circleLine(m, bs, h.exclusion, x, d, 1, row, &Marker::drawHorzArrow);
            drawRedCircleInBlock(m, bs, h.exclusion, x, d);
        } else {
            circleLine(m, bs, h.exclusion, x, d, 1, row, &Marker::drawHorzArrow);
            circleLine(m, bs, h.exclusion, x, d, 9, col, &Marker::drawVertArrow);
        }
    }
}

}  // namespace

void doHintFullHouse(const Hint& hint, play::HintScreen& s) {
    beginHint(s, TECH_FULL_HOUSE, hint);
    const House& house = hint.single.house;
    Marker(s.hint()).setupEmpNode(house.type, house.base);
}

void doHintHiddenSingle(const Hint& hint, play::HintScreen& s) {
    beginHint(s, TECH_HIDDEN_SINGLE, hint);
    const House& house = hint.single.house;
    Marker(s.hint()).setupEmpNode(house.type, house.base);
    setupExcNode(s, hint.single);
}

void doHintNakedSingle(const Hint& hint, play::HintScreen& s) {
    beginHint(s, TECH_NAKED_SINGLE, hint);
    s.showHintCursor(hint.single.cell, g_lightBlue);
}

}  // namespace hints
