// The help screens: the first page from g.helpIndex, swipes, dots, previous
// and next.
#include "screens_fixture.h"

#include "engine/Director.h"
#include "engine/MixedLabel.h"
#include "screens/HelpLayer.h"
#include "tests/engine/label_ink.h"

using namespace screenstest;
using engine::Vec2;

namespace {

class Help : public ScreensTest {
protected:
    HelpLayer* open(int page) {
        g.helpIndex = page;
        engine::director().pushScene(HelpLayer::createScene());
        frame();
        return screen<HelpLayer>();
    }
};

} // namespace

TEST_F(Help, OpensItsPageAtOnceWithTheButtonsForIt) {
    HelpLayer* help = open(6);
    ASSERT_NE(help, nullptr);
    EXPECT_EQ(help->currentPage, 6);
    EXPECT_FLOAT_EQ(help->strip->position().x, -4800);
    EXPECT_TRUE(help->nextBtn->isEnabled());
    EXPECT_TRUE(help->prevBtn->isEnabled());
    EXPECT_TRUE(shows("【Puzzle Scene】"));
    auto* title = dynamic_cast<engine::MixedLabel*>(engine::engine().findLabel("【Puzzle Scene】"));
    ASSERT_NE(title, nullptr) << "the words in the Latin face, the brackets in the Japanese";
    EXPECT_EQ(title->runs().size(), 3u);
    // Each run is drawn whole at every window scale.
    std::vector<engine::Label*> runs(title->runs().begin(), title->runs().end());
    for (float scale : labelink::kWindowScales) labelink::expectWholeAt(runs, scale);
    key(engine::Key::Back);
    // The last page: the keys.
    help = open(HelpLayer::kPages - 1);
    EXPECT_FALSE(help->nextBtn->isEnabled());
    EXPECT_TRUE(shows("【Keys】"));
    key(engine::Key::Back);
    help = open(0);
    EXPECT_FALSE(help->prevBtn->isEnabled());
    EXPECT_TRUE(help->nextBtn->isEnabled());
}

TEST_F(Help, SwipesMoveByTheirLength) {
    struct Case {
        int from;
        float dx; // finger movement, negative to the left
        int want;
    } cases[] = {{2, -159, 2}, {2, -160, 3}, {2, -700, 3}, {2, -960, 4}, {2, 159, 2},
                 {2, 160, 1},  {0, 300, 0},  {7, -300, 7}};
    for (const Case& c : cases) {
        HelpLayer* help = open(c.from);
        swipe(Vec2(400, 900), Vec2(400 + c.dx, 900), 0.2);
        wait(0.4);
        EXPECT_EQ(help->currentPage, c.want) << c.from << " " << c.dx;
        EXPECT_FLOAT_EQ(help->strip->position().x, -800.0f * c.want) << c.from << " " << c.dx;
        key(engine::Key::Back);
    }
}

TEST_F(Help, DotsAndButtons) {
    HelpLayer* help = open(0);
    // The fourth dot shows page 3 within 0.3 s.
    tap(HelpLayer::dotPosition(3));
    EXPECT_EQ(help->currentPage, 3);
    wait(0.3);
    EXPECT_FLOAT_EQ(help->strip->position().x, -2400);
    // Dots 3 and 4 lie either side of the screen's centre, 72.727 apart.
    EXPECT_FLOAT_EQ(HelpLayer::dotPosition(3).x + HelpLayer::dotPosition(4).x, 800);
    EXPECT_FLOAT_EQ(HelpLayer::dotPosition(4).x - HelpLayer::dotPosition(3).x, 72.727f);
    float x3 = HelpLayer::dotPosition(3).x;
    EXPECT_EQ(HelpLayer::locToDotIX(Vec2(x3 - 32, 148)), 3);
    EXPECT_EQ(HelpLayer::locToDotIX(Vec2(x3 + 33, 180)), -1); // between two areas
    EXPECT_EQ(HelpLayer::locToDotIX(Vec2(x3 + 72.727f, 211)), 4);
    EXPECT_EQ(HelpLayer::locToDotIX(Vec2(x3, 212)), -1);

    // A touch from one dot to the next does what its distance says: nothing.
    swipe(HelpLayer::dotPosition(3), HelpLayer::dotPosition(4), 0.1);
    wait(0.4);
    EXPECT_EQ(help->currentPage, 3);

    for (int i = 0; i < 5; ++i) {
        tap(760, 700);
        wait(0.35);
    }
    EXPECT_EQ(help->currentPage, HelpLayer::kPages - 1);
    EXPECT_FALSE(help->nextBtn->isEnabled());
    tap(40, 700);
    wait(0.35);
    EXPECT_EQ(help->currentPage, 6);

    // A second finger while the first is down changes nothing.
    down(Vec2(400, 900));
    engine::director().queueTouchDown(1, Vec2(100, 900));
    frame();
    engine::director().queueTouchMove(1, Vec2(700, 900));
    frame();
    engine::director().queueTouchUp(1, Vec2(700, 900));
    frame();
    up(Vec2(400, 900));
    wait(0.4);
    EXPECT_EQ(help->currentPage, 6);
    EXPECT_FLOAT_EQ(help->strip->position().x, -4800);

    tap(40, 1360);
    EXPECT_EQ(scenes(), 1u);
}

// Only the pages on the screen are drawn, and at every frame of a jump across
// the strip or of a drag each page that reaches into the screen is shown.
TEST_F(Help, EveryPageThatReachesIntoTheScreenIsShown) {
    HelpLayer* help = open(0);
    const auto& pages = help->strip->children();
    ASSERT_EQ(pages.size(), static_cast<std::size_t>(HelpLayer::kPages));
    int shown = 0;
    auto check = [&](const char* when) {
        float x = help->strip->position().x;
        shown = 0;
        for (int i = 0; i < HelpLayer::kPages; ++i) {
            bool onScreen = 800.0f * i + x < 800 && 800.0f * (i + 1) + x > 0;
            if (onScreen) {
                EXPECT_TRUE(pages[i]->isVisible()) << when << ": page " << i << " at strip x " << x;
            }
            shown += pages[i]->isVisible() ? 1 : 0;
        }
    };
    check("opened");
    EXPECT_EQ(shown, 1);

    tap(HelpLayer::dotPosition(6)); // six pages in one move
    for (int n = 0; n < 25; ++n) {
        frame();
        check("jump");
    }
    EXPECT_FLOAT_EQ(help->strip->position().x, -4800);
    EXPECT_EQ(shown, 1) << "at rest only the page in view";
    EXPECT_TRUE(pages[6]->isVisible());

    // A drag both ways: each neighbour shows from the first move that reveals it.
    down(Vec2(400, 900));
    for (float dx : {-30.0f, -250.0f, 10.0f, 300.0f, 790.0f}) {
        move(Vec2(400 + dx, 900));
        check("drag");
    }
    up(Vec2(400 + 790, 900));
    for (int n = 0; n < 25; ++n) {
        frame();
        check("settle");
    }
    EXPECT_EQ(help->currentPage, 5);
    EXPECT_EQ(shown, 1);
}
