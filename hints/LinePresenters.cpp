// Locked Candidates and X-Wing: one digit's candidates, red circles on the ones
// that lock it and red crosses on the ones the last page removes.
#include "hints/PresenterKit.h"
#include "hints/Presenters.h"
#include "play/BoardState.h"

namespace hints {

namespace {

// The player's own mark: candidate mode with candidate d.
bool holdsCandidate(const play::BoardState& bs, int ix, int d) {
    const uint32_t w = bs.cell[ix];
    return play::isCandWord(w) && (w & play::digitBit(d));
}

// Lowest and highest coordinate of a group of marks along a line.
struct Span {
    float low, high = 0;
    explicit Span(float lowStart) : low(lowStart) {}
    void add(float v) {
        if (v < low) low = v;
        if (v > high) high = v;
    }
};

// Arrows from the circles to the crosses along one line: each starts at the far
// end of the circles and runs to the farthest cross on its side.
template <typename ArrowFn>
void lockArrows(Marker& m, ArrowFn arrow, float line, const Span& circles, const Span& crosses) {
    if (crosses.low < circles.low && crosses.high > circles.high) {
        (m.*arrow)(line, circles.low, crosses.high);
        (m.*arrow)(line, circles.high, crosses.low);
    } else if (circles.high < crosses.low) {
        (m.*arrow)(line, circles.low, crosses.high);
    } else {
        (m.*arrow)(line, circles.high, crosses.low);
    }
}

}  // namespace

void doHintLockedCandidates(const Hint& hint, play::HintScreen& s) {
    beginHint(s, TECH_LOCKED_CANDIDATES, hint);
    play::HintState& h = s.hint();
    const play::BoardState& bs = s.board();
    const LockedHint& l = hint.locked;
    Marker m(h);
    m.setupEmpNode(l.srcType, l.srcBase);
    ExclusionLayers layers(s);  // the line layer joins after the marks
    const int d = l.digit;
    const engine::Vec2 off = candidateOffset(d);

    if (l.dstType == TYPE_BLOCK) {
        // A row or column claims the digit: crosses on the rest of the block.
        for (int k = 0; k < 9; ++k) {
            const int c = l.dstBlock + g_blockDIX[k];
            if (!holdsCandidate(bs, c, d)) continue;
            const bool onLine = l.srcType == TYPE_HORZ ? c / 9 == l.srcCell / 9 : c % 9 == l.srcCell % 9;
            if (onLine)
                m.candCircle(h.lines, c, d, 16);
            else
                m.removal(h.lines, c, d, 16);
        }
        return;
    }
    // The block points along a column or a row: crosses outside the block.
    const bool column = l.dstType == TYPE_VERT;
    const int line = column ? l.srcCell % 9 : l.srcCell / 9;
    const int blockStart = column ? l.srcCell / 9 : l.srcCell % 9;
    // Start values: the screen's height along a column, its width along a row.
    Span circles(column ? 1400 : 800), crosses(column ? 1400 : 800);
    for (int k = 0; k < 9; ++k) {
        const int c = column ? 9 * k + line : 9 * line + k;
        if (!holdsCandidate(bs, c, d)) continue;
        const engine::Vec2 p = candidatePos(c, d);
        const float along = column ? p.y : p.x;
        if (k - k % 3 == blockStart) {
            m.candCircle(h.lines, c, d, 16);
            circles.add(along);
        } else {
            m.removal(h.lines, c, d, 16);
            crosses.add(along);
        }
    }
    if (column)
        lockArrows(m, &Marker::drawColumnArrow, cellCentre(line).x + off.x, circles, crosses);
    else
        lockArrows(m, &Marker::drawRowArrow, cellCentre(9 * line).y + off.y, circles, crosses);
}

void doHintXWing(const Hint& hint, play::HintScreen& s) {
    beginHint(s, TECH_X_WING, hint);
    play::HintState& h = s.hint();
    const XWingHint& xw = hint.xWing;
    Marker m(h);
    m.setupEmpNode(xw.lineType, xw.base1);
    m.setupEmpNode(xw.lineType, xw.base2);
    h.removeCells.assign(xw.begin(), xw.end());
    h.removeDigits.assign(xw.count, xw.digit);
    ExclusionLayers layers(s);
    layers.attach();
    if (h.removeDigits.empty()) return;
    const int d = h.removeDigits[0];
    for (int y : {xw.y1, xw.y2})
        for (int x : {xw.x1, xw.x2}) m.candCircle(h.exclusion, x + 9 * y, d, 0);
    for (int c : h.removeCells) m.candCross(h.exclusion, c, d, 0);
}

}  // namespace hints
