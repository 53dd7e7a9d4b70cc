// The presenters on hand-made boards and hints: a stand-in for the puzzle
// screen holds the cell words and the engine's candidates, and the marks are
// read back from the layers by image and position.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "board/BBoard99.h"
#include "engine/DrawNode.h"
#include "engine/Sprite.h"
#include "hints/HintMarks.h"
#include "hints/Presenters.h"
#include "play/BoardState.h"
#include "play/HintScreen.h"
#include "marks_engine.h"

using engine::Vec2;

namespace {

class FakeScreen : public play::HintScreen {
public:
    play::HintState state;
    play::BoardState bs;
    BBoard99 bd;
    std::unique_ptr<engine::Node> root = engine::Node::create();

    FakeScreen() {
        state.emphasis = addEmphasisLayer();
        for (int i = 0; i < 81; ++i) bd.m_cand[i] = 0;  // a board without marks
    }
    play::HintState& hint() override { return state; }
    play::BoardState& board() override { return bs; }
    BBoard99& boardEngine() override { return bd; }
    engine::Node* addEmphasisLayer() override { return root->addChild(engine::Node::create(), 2); }
    engine::Node* addExclusionLayer() override { return root->addChild(engine::Node::create(), 16); }
    void enterHintNumber(int, int) override {}
    void removeHintCandidate(int, int) override {}
    void undoHintStep() override {}
    void pressNumberButton(int) override {}
    void showHintCursor(int, engine::Color3B) override {}

    void number(int ix, int d) { bs.cell[ix] = play::digitBit(d); }
    void marks(int ix, std::initializer_list<int> digits) {
        uint32_t w = play::kCandFlag;
        for (int d : digits) w |= play::digitBit(d);
        bs.cell[ix] = w;
        bd.m_cand[ix] = (uint16_t)(w & play::kDigitBits);
    }
};

struct Mark {
    std::string image;
    Vec2 pos;
    float size;
};

void collect(const engine::Node* n, std::vector<Mark>& out) {
    for (const auto& c : n->children()) {
        if (auto* s = dynamic_cast<const engine::Sprite*>(c.get()))
            out.push_back({s->imageName(), s->position(), s->boundingBox().size.width});
        collect(c.get(), out);
    }
}

std::vector<Mark> marksOf(const play::HintState& h) {
    std::vector<Mark> m;
    if (h.exclusion) collect(h.exclusion, m);
    return m;
}

bool at(const Mark& m, Vec2 p) { return std::abs(m.pos.x - p.x) < 0.01f && std::abs(m.pos.y - p.y) < 0.01f; }

int count(const std::vector<Mark>& marks, const std::string& image, Vec2 p) {
    return (int)std::count_if(marks.begin(), marks.end(), [&](const Mark& m) { return m.image == image && at(m, p); });
}

const std::string kCross = "close_red.png", kCircle = "circle_outline_red.png";

std::vector<std::pair<int, int>> removals(const play::HintState& h) {
    std::vector<std::pair<int, int>> r;
    for (size_t k = 0; k < h.removeCells.size(); ++k) r.push_back({h.removeCells[k], h.removeDigits[k]});
    return r;
}

// A Locked Candidates hint: `digit` confined to the source house (srcType, srcBase).
Hint lockedHint(int srcType, int dstType, int digit, int srcCell, int srcBase, int dstBlock = 0) {
    Hint h;
    h.locked.srcType = srcType;
    h.locked.dstType = dstType;
    h.locked.digit = digit;
    h.locked.srcCell = srcCell;
    h.locked.srcBase = srcBase;
    h.locked.dstBlock = dstBlock;
    return h;
}

}  // namespace

TEST(Presenters, HiddenSingleInARowCirclesColumnAndBlockNumbers) {
    hinttest::MarksEngine engine;
    FakeScreen s;
    // Row 4 (cells 36..44): the 5 can only go to cell 40. Cells 36 and 44 are
    // open; a 5 in column 0 (cell 0, below) and one in column 8 (cell 80, above)
    // rule them out, and 5s in their blocks (cells 28 and 52) too.
    for (int c = 0; c < 9; ++c) s.number(36 + c, c + 1 == 5 ? 9 : c + 1);
    s.bs.cell[36] = 0;
    s.marks(44, {2, 5});  // candidates only: crossed like an empty cell
    s.bs.cell[40] = 0;
    s.number(0, 5);
    s.number(80, 5);
    s.number(28, 5);
    s.number(52, 5);
    Hint hint;
    hint.single = {40, 5, {TYPE_HORZ, 36}};
    hints::doHintHiddenSingle(hint, s);
    EXPECT_EQ(s.state.found.tech, TECH_HIDDEN_SINGLE);
    ASSERT_NE(s.state.exclusion, nullptr);
    ASSERT_NE(s.state.lines, nullptr);
    EXPECT_EQ(s.state.lines->parent(), s.state.exclusion);
    const std::vector<Mark> m = marksOf(s.state);
    EXPECT_EQ(count(m, kCross, hints::cellCentre(36)), 1);
    EXPECT_EQ(count(m, kCross, hints::cellCentre(44)), 1);
    EXPECT_EQ(count(m, kCross, hints::cellCentre(40)), 0);
    for (int c : {0, 80, 28, 52}) EXPECT_EQ(count(m, kCircle, hints::cellCentre(c)), 1) << c;
    for (const Mark& k : m) EXPECT_NEAR(k.size, 780.0f / 9, 0.01f);
    // Two arrows (column numbers only; the block circles have none), the one from
    // below pointing up at 36 and the one from above pointing down at 44.
    const auto& seg = s.state.lines->segments();
    ASSERT_EQ(seg.size(), 6u);
    EXPECT_LT(seg[0].from.y, seg[0].to.y);
    EXPECT_GT(seg[3].from.y, seg[3].to.y);
    EXPECT_TRUE(s.state.removeCells.empty());
    EXPECT_EQ(s.state.emphasis->childCount(), 1u);
}

TEST(Presenters, LockedCandidatesFromABlockIntoAColumnWithCrossesOnBothSides) {
    hinttest::MarksEngine engine;
    FakeScreen s;
    // Digit 4 confined to column 1 inside the middle-left block (rows 3..5);
    // other 4s in column 1 at rows 1 and 7.
    for (int r : {3, 5}) s.marks(9 * r + 1, {4, 6});
    for (int r : {1, 7}) s.marks(9 * r + 1, {4, 8});
    hints::doHintLockedCandidates(lockedHint(TYPE_BLOCK, TYPE_VERT, 4, 27 + 1, 27), s);
    EXPECT_EQ(removals(s.state), (std::vector<std::pair<int, int>>{{10, 4}, {64, 4}}));
    const std::vector<Mark> m = marksOf(s.state);
    for (int c : {28, 46}) EXPECT_EQ(count(m, kCircle, hints::candidatePos(c, 4)), 1);
    for (int c : {10, 64}) EXPECT_EQ(count(m, kCross, hints::candidatePos(c, 4)), 1);
    // Two arrows: from the lowest circle up to the highest cross, and from the
    // highest circle down to the lowest cross, along the candidates' column.
    const auto& seg = s.state.lines->segments();
    ASSERT_EQ(seg.size(), 6u);
    const float x = hints::candidatePos(28, 4).x;
    EXPECT_NEAR(seg[0].from.x, x, 0.01f);
    EXPECT_NEAR(seg[0].from.y, hints::candidatePos(28, 4).y + 780.0f / 36, 0.01f);
    EXPECT_NEAR(seg[0].to.y, hints::candidatePos(64, 4).y - 26, 0.01f);
    EXPECT_NEAR(seg[3].from.y, hints::candidatePos(46, 4).y - 780.0f / 36, 0.01f);
    EXPECT_NEAR(seg[3].to.y, hints::candidatePos(10, 4).y + 26, 0.01f);
}

TEST(Presenters, LockedCandidatesFromABlockIntoARowWithCrossesOnTheLeft) {
    hinttest::MarksEngine engine;
    FakeScreen s;
    // Digit 7 in row 2 confined to the right block's columns 6 and 8; 7s left of it at columns 0 and 4.
    for (int c : {6, 8}) s.marks(18 + c, {7, 9});
    for (int c : {0, 4}) s.marks(18 + c, {1, 7});
    hints::doHintLockedCandidates(lockedHint(TYPE_BLOCK, TYPE_HORZ, 7, 18 + 6, 6), s);
    EXPECT_EQ(removals(s.state), (std::vector<std::pair<int, int>>{{18, 7}, {22, 7}}));
    // One arrow, from the rightmost circle leftward to the leftmost cross.
    const auto& seg = s.state.lines->segments();
    ASSERT_EQ(seg.size(), 3u);
    EXPECT_NEAR(seg[0].from.x, hints::candidatePos(26, 7).x - 780.0f / 36, 0.01f);
    EXPECT_NEAR(seg[0].to.x, hints::candidatePos(18, 7).x + 26, 0.01f);
}

TEST(Presenters, LockedCandidatesFromARowIntoABlockHasNoArrows) {
    hinttest::MarksEngine engine;
    FakeScreen s;
    // Row 0 keeps its 3s in the first block (cells 1, 2); the block's other 3s go.
    for (int c : {1, 2, 10, 20}) s.marks(c, {3, 5});
    hints::doHintLockedCandidates(lockedHint(TYPE_HORZ, TYPE_BLOCK, 3, 0, 0, 0), s);
    EXPECT_EQ(removals(s.state), (std::vector<std::pair<int, int>>{{10, 3}, {20, 3}}));
    const std::vector<Mark> m = marksOf(s.state);
    for (int c : {1, 2}) EXPECT_EQ(count(m, kCircle, hints::candidatePos(c, 3)), 1);
    EXPECT_TRUE(s.state.lines->segments().empty());
}

TEST(Presenters, XWingCirclesItsCornersAndCrossesTheEngineList) {
    hinttest::MarksEngine engine;
    FakeScreen s;
    Hint hint;
    XWingHint& xw = hint.xWing;
    xw.lineType = TYPE_HORZ;
    xw.base1 = 9;
    xw.base2 = 63;
    xw.x1 = 2;
    xw.x2 = 5;
    xw.y1 = 1;
    xw.y2 = 7;
    xw.digit = 6;
    xw.cells[0] = 29;
    xw.cells[1] = 50;
    xw.count = 2;
    hints::doHintXWing(hint, s);
    EXPECT_EQ(s.state.emphasis->childCount(), 2u);
    EXPECT_EQ(removals(s.state), (std::vector<std::pair<int, int>>{{29, 6}, {50, 6}}));
    const std::vector<Mark> m = marksOf(s.state);
    for (int c : {11, 14, 65, 68}) EXPECT_EQ(count(m, kCircle, hints::candidatePos(c, 6)), 1) << c;
    for (int c : {29, 50}) EXPECT_EQ(count(m, kCross, hints::candidatePos(c, 6)), 1) << c;
    EXPECT_TRUE(s.state.lines->segments().empty());
}

TEST(Presenters, HiddenPairAndHiddenTriple) {
    hinttest::MarksEngine engine;
    {
        FakeScreen s;
        // Block 0: 3 and 8 only in cells 0 and 10, which also hold 1 and 5.
        s.marks(0, {1, 3, 8});
        s.marks(10, {3, 5, 8});
        s.marks(2, {1, 5});
        Hint hint;
        hint.subset = {{TYPE_BLOCK, 0}, static_cast<uint16_t>(numberToBits(3) | numberToBits(8)), {3, 8, 0}, 2};
        hints::doHintHiddenPairs(hint, s);
        EXPECT_EQ(removals(s.state), (std::vector<std::pair<int, int>>{{0, 1}, {10, 5}}));
        const std::vector<Mark> m = marksOf(s.state);
        for (int c : {0, 10})
            for (int d : {3, 8}) EXPECT_EQ(count(m, kCircle, hints::candidatePos(c, d)), 1);
        EXPECT_EQ(m.size(), 6u);  // cell 2 is not marked
    }
    {
        FakeScreen s;
        // Row 0: triple {2, 5, 9}; cell 0 holds only triple digits, cells 1 and 2 hold others too.
        s.marks(0, {2, 5});
        s.marks(1, {5, 9, 4});
        s.marks(2, {2, 9, 7});
        s.marks(3, {4, 7});
        Hint hint;
        hint.subset = {{TYPE_HORZ, 0}, static_cast<uint16_t>(numberToBits(2) | numberToBits(5) | numberToBits(9)),
                       {2, 5, 9}, 3};
        hints::doHintHiddenTriples(hint, s);
        EXPECT_EQ(removals(s.state), (std::vector<std::pair<int, int>>{{1, 4}, {2, 7}}));
        const std::vector<Mark> m = marksOf(s.state);
        EXPECT_EQ(count(m, kCircle, hints::candidatePos(0, 2)), 0);  // a triple cell alone: no marks
        EXPECT_EQ(count(m, kCircle, hints::candidatePos(1, 5)), 1);
        EXPECT_EQ(count(m, kCircle, hints::candidatePos(2, 9)), 1);
        EXPECT_EQ(m.size(), 6u);
    }
}
