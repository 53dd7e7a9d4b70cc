// The puzzle screen's marks are told apart without their colours: a
// conflicting digit, a highlighted house, the cells and the button of the
// selected number and a hint's band each still differ from the plain look of
// the same place when the shot is seen as a protanope, a deuteranope or a
// tritanope sees it (and with full colour vision), in both looks. "Differ":
// enough pixels whose simulated colours are at least 3:1 apart (the contrast
// a graphic mark needs), so a mark that is only a change of hue fails.
#include "screens_fixture.h"

#include <memory>

#include "app/Global.h"
#include "app/Keys.h"
#include "app/Theme.h"
#include "board/BBoard99.h"
#include "engine/Store.h"
#include "play/GameLayer.h"
#include "tests/screens/look_measure.h"

using namespace screenstest;

namespace {

constexpr double kMarkContrast = 3.0;
// Pixels at the design size: about 2% of a cell, as much as a bar under a
// digit or three strokes of hatching.
constexpr int kMarkPixels = 150;

look::Matrix kFullVision = {1, 0, 0, 0, 1, 0, 0, 0, 1};

// Pixels of `r` where the two shots, seen through `m`, are 3:1 apart.
int differing(const labelink::Shot& plain, const labelink::Shot& marked, const engine::Rect& r, const look::Matrix& m) {
    look::Box b = look::pixels(plain, r);
    int n = 0;
    for (int y = b.y0; y <= b.y1; ++y)
        for (int x = b.x0; x <= b.x1; ++x)
            if (look::contrast(look::simulate(look::pixel(plain, x, y), m), look::simulate(look::pixel(marked, x, y), m)) >=
                kMarkContrast)
                ++n;
    return n;
}

engine::Rect cellRect(int i) {
    engine::Vec2 c = GameLayer::cellCenter(i);
    float h = play::BoardView::kCell / 2 - 3; // inside the grid lines
    return engine::Rect(c.x - h, c.y - h, 2 * h, 2 * h);
}

class LookMarks : public ScreensTest {
protected:
    void TearDown() override {
        keys::Theme.set(theme::kLight);
        theme::apply();
        ScreensTest::TearDown();
    }

    // Every simulation keeps the mark apart in `r`.
    void expectApart(const char* mark, const labelink::Shot& plain, const labelink::Shot& marked, const engine::Rect& r) {
        EXPECT_GE(differing(plain, marked, r, kFullVision), kMarkPixels) << mark << ", full colour vision";
        for (const auto& d : look::deficiencies())
            EXPECT_GE(differing(plain, marked, r, d.m), kMarkPixels) << mark << ", " << d.name;
    }
};

} // namespace

TEST_F(LookMarks, EveryMarkDiffersFromPlainCellsInEveryColourVision) {
    for (int choice : {theme::kLight, theme::kDark}) {
        SCOPED_TRACE(choice == theme::kDark ? "dark" : "light");
        engine::engine().setStore(std::make_unique<engine::Store>());
        keys::Theme.set(choice);
        theme::apply();
        launch();
        wait(0.5);
        GameLayer* gl = openFirstPackPuzzle();
        ASSERT_NE(gl, nullptr);
        const play::BoardState& bs = gl->session().bs;
        auto empty = [&](int i) { return !bs.isGiven(i) && bs.cell[i] == 0; };
        auto sameHouse = [](int a, int b) {
            return a / 9 == b / 9 || a % 9 == b % 9 || (a / 27 == b / 27 && a % 9 / 3 == b % 9 / 3);
        };

        // The selected number (number first, no cell chosen yet): its button
        // and the cells that hold it.
        int given = 0;
        while (!bs.isGiven(given)) ++given;
        int d = bs.cell0[given];
        tap(GameLayer::numberButtonCenter(d));
        ASSERT_TRUE(gl->boardView().cellHighlighted(given));
        labelink::Shot selected = labelink::shoot(1);
        tap(GameLayer::numberButtonCenter(d));
        ASSERT_FALSE(gl->boardView().cellHighlighted(given));
        labelink::Shot unselected = labelink::shoot(1);
        expectApart("cell of the selected number", unselected, selected, cellRect(given));
        engine::Vec2 nb = GameLayer::numberButtonCenter(d);
        expectApart("selected number button", unselected, selected, engine::Rect(nb.x - 55, nb.y - 50, 110, 100));

        // A highlighted house: an empty cell of the cursor's row against the
        // same cell with the cursor in no house of it.
        int cur = -1, far = -1, inRow = -1;
        for (int i = 0; i < 81 && inRow < 0; ++i) {
            if (!empty(i)) continue;
            for (int j = i / 9 * 9; j < i / 9 * 9 + 9 && inRow < 0; ++j)
                if (j != i && empty(j))
                    for (int k = 0; k < 81; ++k)
                        if (empty(k) && !sameHouse(k, i) && !sameHouse(k, j)) {
                            cur = i, inRow = j, far = k;
                            break;
                        }
        }
        ASSERT_GE(inRow, 0);
        tap(GameLayer::cellCenter(cur));
        ASSERT_TRUE(gl->boardView().cellHighlighted(inRow));
        labelink::Shot house = labelink::shoot(1);
        tap(GameLayer::cellCenter(far));
        ASSERT_FALSE(gl->boardView().cellHighlighted(inRow));
        labelink::Shot plain = labelink::shoot(1);
        expectApart("highlighted house", plain, house, cellRect(inRow));

        // A conflicting digit: two of the same digit in a row, against the
        // same digit alone once the other is erased.
        int a = -1, b = -1, digit = 0;
        for (int i = 0; i < 81 && digit == 0; ++i)
            for (int j = i + 1; j < i / 9 * 9 + 9 && digit == 0; ++j) {
                if (!empty(i) || !empty(j)) continue;
                for (int dd = 1; dd <= 9 && digit == 0; ++dd) {
                    bool clash = false;
                    for (int k = 0; k < 81; ++k)
                        if (bs.isGiven(k) && bs.cell0[k] == dd && (sameHouse(k, i) || sameHouse(k, j))) clash = true;
                    if (!clash) a = i, b = j, digit = dd;
                }
            }
        ASSERT_GT(digit, 0);
        tap(GameLayer::cellCenter(a));
        press(engine::KeyCode::Digit, digit);
        tap(GameLayer::cellCenter(b));
        press(engine::KeyCode::Digit, digit);
        tap(GameLayer::cellCenter(far));
        ASSERT_TRUE(bs.overlap[a]);
        labelink::Shot conflict = labelink::shoot(1);
        tap(GameLayer::cellCenter(b));
        press(engine::KeyCode::Backspace);
        tap(GameLayer::cellCenter(far));
        ASSERT_FALSE(bs.overlap[a]);
        labelink::Shot alone = labelink::shoot(1);
        expectApart("conflicting digit", alone, conflict, cellRect(a));
        tap(GameLayer::cellCenter(a));
        press(engine::KeyCode::Backspace);

        // A hint's band: the house it explains against the board before it.
        tap(GameLayer::cellCenter(far));
        labelink::Shot before = labelink::shoot(1);
        press(engine::KeyCode::Letter, 0, 'h');
        wait(1);
        engine::Rect band;
        engine::engine().forEachShownNode([&](engine::Node* n, const engine::Rect& box) {
            if (n->hasDebugColor() && n->debugColor().rgb() == engine::Color3B(160, 255, 160)) band = box;
        });
        ASSERT_GT(band.size.width, 0) << "no hint band on show";
        labelink::Shot hint = labelink::shoot(1);
        expectApart("hint band", before, hint, band);
    }
}
