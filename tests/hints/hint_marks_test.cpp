// The marks' geometry and the pair and triple markers.
#include <gtest/gtest.h>

#include "engine/DrawNode.h"
#include "engine/Sprite.h"
#include "hints/HintMarks.h"
#include "play/HintScreen.h"
#include "marks_engine.h"

using engine::Vec2;
using namespace hints;

namespace {

// Expected values are doubles built from 780 / 9, which has no exact binary form, so coordinates
// are compared within a thousandth instead of for equality.
void expectNear(Vec2 got, double x, double y) {
    EXPECT_NEAR(got.x, x, 1e-3);
    EXPECT_NEAR(got.y, y, 1e-3);
}

// Direction counts: a stroke with the same two ends swapped fails, so the tests also pin down
// which end is drawn from.
void expectStroke(const Stroke& s, double x1, double y1, double x2, double y2) {
    expectNear(s.from, x1, y1);
    expectNear(s.to, x2, y2);
}

// A cell is a ninth of the 780 wide board, about 86.67, and each arrowhead stroke spans a sixth of
// that, about 14.44, in both x and y.
const double kCell = 780.0 / 9, kHead = kCell / 6;

}  // namespace

// Cells number from 0 at the lower left, and y grows upward. Candidates run the other way
// vertically: 1 to 3 lie along the top of a cell and 7 to 9 along the bottom, hence the positive y
// for digit 1.
TEST(HintMarks, CellsCandidatesAndBands) {
    expectNear(cellCentre(0), 10 + kCell / 2, 490 + kCell / 2);
    expectNear(cellCentre(80), 10 + 8.5 * kCell, 490 + 8.5 * kCell);
    expectNear(cellCentre(9), 10 + kCell / 2, 490 + 1.5 * kCell);  // row 1 is above row 0
    expectNear(candidateOffset(1), -kCell / 3, kCell / 3);
    expectNear(candidateOffset(5), 0, 0);
    expectNear(candidateOffset(9), kCell / 3, -kCell / 3);
    // A candidate's position is its cell's centre plus its offset: cell 40 is centred on (400,
    // 880), so digit 3 lands near (428.89, 908.89).
    expectNear(candidatePos(40, 3), cellCentre(40).x + kCell / 3, cellCentre(40).y + kCell / 3);

    // Type 0 is a row, 1 a column and 2 a block, and base is the lowest cell of the house. The
    // band must be centred on the middle cell: row base 27 covers 27 to 35, so 31; block base 60
    // covers 60 to 62, 69 to 71 and 78 to 80, so 70.
    struct Case {
        int type, base, middle;
        float w, h;
    } cases[] = {{0, 27, 31, 780, (float)kCell}, {1, 5, 41, (float)kCell, 780}, {2, 60, 70, 260, 260}};
    for (const Case& c : cases) {
        Vec2 centre;
        engine::Size size;
        // The centre and size are output arguments, so they are read only once the call has
        // reported success.
        ASSERT_TRUE(bandRect(c.type, c.base, centre, size));
        expectNear(centre, cellCentre(c.middle).x, cellCentre(c.middle).y);
        EXPECT_NEAR(size.width, c.w, 1e-3);
        EXPECT_NEAR(size.height, c.h, 1e-3);
    }
    Vec2 centre;
    engine::Size size;
    // Any type beyond the three houses is refused through the return value; 3 is the first such
    // number.
    EXPECT_FALSE(bandRect(3, 0, centre, size));
}

// The shaft leaves the start cell 0.4 of a cell from its centre and stops 0.3 short of the
// target's centre. Going down into cell 40 at y = 880, the tip is at 906.
TEST(HintMarks, ArrowsBetweenCells) {
    const Vec2 top = cellCentre(76), bottom = cellCentre(4), left = cellCentre(36), right = cellCentre(44);
    // Into the same cross from above and from below: heads open on opposite sides.
    const Vec2 cross = cellCentre(40);
    Arrow down = vertArrow(top, cross), up = vertArrow(bottom, cross);
    ASSERT_EQ(down.n, 3);
    ASSERT_EQ(up.n, 3);
    expectStroke(down.strokes[0], top.x, top.y - 0.4 * kCell, cross.x, cross.y + 0.3 * kCell);
    // The first head stroke lies on the right hand of the direction of travel and the second on
    // the left. Pointing down, right is the smaller x; pointing up, it is the larger x, so the
    // signs swap below.
    expectStroke(down.strokes[1], cross.x, cross.y + 0.3 * kCell, cross.x - kHead, cross.y + 0.3 * kCell + kHead);
    expectStroke(down.strokes[2], cross.x, cross.y + 0.3 * kCell, cross.x + kHead, cross.y + 0.3 * kCell + kHead);
    expectStroke(up.strokes[0], bottom.x, bottom.y + 0.4 * kCell, cross.x, cross.y - 0.3 * kCell);
    expectStroke(up.strokes[1], cross.x, cross.y - 0.3 * kCell, cross.x + kHead, cross.y - 0.3 * kCell - kHead);
    expectStroke(up.strokes[2], cross.x, cross.y - 0.3 * kCell, cross.x - kHead, cross.y - 0.3 * kCell - kHead);

    Arrow rightward = horzArrow(left, cross), leftward = horzArrow(right, cross);
    expectStroke(rightward.strokes[0], left.x + 0.4 * kCell, left.y, cross.x - 0.3 * kCell, cross.y);
    // The same turn holds sideways: travelling right, the right-hand stroke is the lower one, and
    // travelling left it is the upper one.
    expectStroke(rightward.strokes[1], cross.x - 0.3 * kCell, cross.y, cross.x - 0.3 * kCell - kHead, cross.y - kHead);
    expectStroke(rightward.strokes[2], cross.x - 0.3 * kCell, cross.y, cross.x - 0.3 * kCell - kHead, cross.y + kHead);
    expectStroke(leftward.strokes[0], right.x - 0.4 * kCell, right.y, cross.x + 0.3 * kCell, cross.y);
    expectStroke(leftward.strokes[1], cross.x + 0.3 * kCell, cross.y, cross.x + 0.3 * kCell + kHead, cross.y + kHead);
    expectStroke(leftward.strokes[2], cross.x + 0.3 * kCell, cross.y, cross.x + 0.3 * kCell + kHead, cross.y - kHead);

    // Same coordinate on the arrow's axis: nothing.
    EXPECT_EQ(vertArrow(left, right).n, 0);
    // Cells 76 and 4 share a column, so a horizontal arrow between them has no length and must
    // yield zero strokes.
    EXPECT_EQ(horzArrow(top, bottom).n, 0);
}

// The fixed coordinate comes first, then start and end along the line. These shafts begin a
// quarter cell from the start, not 0.4: from 900 down to 600 the shaft runs from about 878.33 to
// 626.
TEST(HintMarks, ArrowsAlongALine) {
    // Downward along a column: from a quarter cell below the start to 26 above the tip.
    Arrow a = columnArrow(100, 900, 600);
    ASSERT_EQ(a.n, 3);
    expectStroke(a.strokes[0], 100, 900 - kCell / 4, 100, 600 + 0.3 * kCell);
    expectStroke(a.strokes[1], 100, 600 + 0.3 * kCell, 100 - kHead, 600 + 0.3 * kCell + kHead);
    expectStroke(a.strokes[2], 100, 600 + 0.3 * kCell, 100 + kHead, 600 + 0.3 * kCell + kHead);
    Arrow b = columnArrow(100, 600, 900);
    expectStroke(b.strokes[0], 100, 600 + kCell / 4, 100, 900 - 0.3 * kCell);
    expectNear(b.strokes[1].to, 100 + kHead, 900 - 0.3 * kCell - kHead);
    expectNear(b.strokes[2].to, 100 - kHead, 900 - 0.3 * kCell - kHead);
    // Leftward and rightward along a row.
    Arrow l = rowArrow(700, 600, 100);
    // For a row the fixed first argument is y: from x = 600 to 100 the shaft runs from about
    // 578.33 to 126.
    expectStroke(l.strokes[0], 600 - kCell / 4, 700, 100 + 0.3 * kCell, 700);
    expectNear(l.strokes[1].to, 100 + 0.3 * kCell + kHead, 700 + kHead);
    expectNear(l.strokes[2].to, 100 + 0.3 * kCell + kHead, 700 - kHead);
    Arrow r = rowArrow(700, 100, 600);
    expectStroke(r.strokes[0], 100 + kCell / 4, 700, 600 - 0.3 * kCell, 700);
    expectNear(r.strokes[1].to, 600 - 0.3 * kCell - kHead, 700 - kHead);
    expectNear(r.strokes[2].to, 600 - 0.3 * kCell - kHead, 700 + kHead);
}

namespace {

// A hint state with its own layers (the images need the running engine).
struct Layers {
    // Declared first so that it is constructed before the nodes and destroyed after them.
    hinttest::MarksEngine engine;
    std::unique_ptr<engine::Node> exclusion = engine::Node::create();
    std::unique_ptr<engine::DrawNode> lines = engine::DrawNode::create();
    play::HintState hint;
    Layers() {
        // The hint only borrows the two nodes; the unique_ptr members own them, so the hint must
        // not be used beyond this struct's lifetime.
        hint.exclusion = exclusion.get();
        hint.lines = lines.get();
    }
    // Looks at direct children of the lines node only, which is where the markers put their
    // circles and crosses.
    int count(const std::string& image) const {
        int n = 0;
        for (const auto& c : lines->children())
            if (auto* s = dynamic_cast<engine::Sprite*>(c.get()); s && s->imageName() == image) ++n;
        return n;
    }
    // Joins the two parallel lists index by index and keeps their order, so a comparison also
    // checks the order in which removals were recorded.
    std::vector<std::pair<int, int>> removals() const {
        std::vector<std::pair<int, int>> r;
        for (size_t k = 0; k < hint.removeCells.size(); ++k) r.push_back({hint.removeCells[k], hint.removeDigits[k]});
        return r;
    }
};

// Digit d is bit d - 1, so {2, 7} gives 2 + 64 = 66.
unsigned maskOf(std::initializer_list<int> digits) {
    unsigned m = 0;
    for (int d : digits) m |= 1u << (d - 1);
    return m;
}

}  // namespace

// A cell holding nothing outside the pair gets circles. A cell with other digits too gets a cross,
// and a recorded removal, for each pair digit it holds.
TEST(HintMarks, PairMarker) {
    const unsigned pair = maskOf({2, 7});
    struct Case {
        std::initializer_list<int> cand;
        int circles, crosses;
    } cases[] = {
        {{2, 7}, 2, 0},        // a pair cell: circles, nothing to remove
        {{2, 5, 7}, 0, 2},     // both pair digits crossed out, 2 before 7
        {{7, 9}, 0, 1},        // one of them
        {{1, 5}, 0, 0},        // neither
    };
    for (const Case& c : cases) {
        // Fresh layers for each case, since sprites and removals would otherwise add up from one
        // case to the next.
        Layers l;
        Marker(l.hint).pairMarker(30, maskOf(c.cand), pair, 2, 7);
        EXPECT_EQ(l.count("circle_outline_red.png"), c.circles);
        EXPECT_EQ(l.count("close_red.png"), c.crosses);
        EXPECT_EQ((int)l.hint.removeCells.size(), c.crosses);
    }
    Layers l;
    Marker(l.hint).pairMarker(30, maskOf({2, 5, 7}), pair, 2, 7);
    EXPECT_EQ(l.removals(), (std::vector<std::pair<int, int>>{{30, 2}, {30, 7}}));
    // Crosses sit on the candidate positions of their digits.
    const auto* s = dynamic_cast<engine::Sprite*>(l.lines->children()[0].get());
    // The first child is the cross for digit 2, because crosses are added in the order the digits
    // are passed.
    ASSERT_NE(s, nullptr);
    expectNear(s->position(), candidatePos(30, 2).x, candidatePos(30, 2).y);
}

// The same rule for three digits, but a cell need not hold all of them to be circled: {1, 8} has
// nothing outside {1, 4, 8}, so it gets two circles.
TEST(HintMarks, TripleMarker) {
    const unsigned triple = maskOf({1, 4, 8});
    // The digits are visited in this array's order, which is why {1, 4, 6} records 4 before 1.
    const int highFirst[3] = {8, 4, 1};
    struct Case {
        std::initializer_list<int> cand;
        int circles, crosses;
    } cases[] = {
        {{1, 8}, 2, 0},          // a triple cell with two of the three digits
        {{1, 4, 8}, 3, 0},
        {{1, 4, 6}, 0, 2},       // triple digits and another: crosses on 4, then 1
        {{2, 6}, 0, 0},          // nothing of the triple
    };
    for (const Case& c : cases) {
        Layers l;
        Marker(l.hint).tripleMarker(12, maskOf(c.cand), triple, highFirst);
        EXPECT_EQ(l.count("circle_outline_red.png"), c.circles);
        EXPECT_EQ(l.count("close_red.png"), c.crosses);
    }
    Layers l;
    Marker(l.hint).tripleMarker(12, maskOf({1, 4, 6}), triple, highFirst);
    EXPECT_EQ(l.removals(), (std::vector<std::pair<int, int>>{{12, 4}, {12, 1}}));
}
