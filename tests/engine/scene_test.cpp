// Scene stack, transitions, deferred destruction, drawing and letterboxing.
#include <cmath>

#include "engine_fixture.h"

using namespace engine;
using namespace enginetest;

namespace {

// A node that counts how often its scene's entrance finished.
struct EntranceCounter : Node {
    // The node only points to the counter, so the counter has to outlive each frame in which the
    // scene can still enter.
    explicit EntranceCounter(int* n) : n_(n) {}
    void onEntranceFinished() override { ++*n_; }
    int* n_;
};

std::unique_ptr<Scene> countedScene(int* entrances) {
    auto s = Scene::create();
    s->addChild(std::make_unique<EntranceCounter>(entrances));
    return s;
}

} // namespace

class SceneTest : public EngineTest {};

TEST_F(SceneTest, TransitionsEndInPlaceAfterTheirDuration) {
    struct Case {
        Transition t;
        int framesToEnd;
    } cases[] = {
        {Transition::moveInFromRight(0.5f), 30},
        {Transition::flipHorizontal(1.0f), 60},
        {Transition::flipVertical(1.0f), 60},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.t.kind));
        int below = 0, entered = 0;
        // Each case starts from a new bottom scene with its own counter. It is set without a
        // transition, so its entrance finishes within one frame.
        director().runWithScene(countedScene(&below));
        frames(1);
        ASSERT_EQ(below, 1);
        auto s = countedScene(&entered);
        // Taken before the move, since s is empty once the director owns the scene.
        Scene* incoming = s.get();
        dir().pushScene(std::move(s), c.t);
        frames(1); // the push happens; the transition starts at this frame's time
        ASSERT_TRUE(dir().isInTransition());
        // For 0.5 s, the frame of the push is time zero, the next 29 are still in the transition
        // and the 30th ends it. The entrance counts only then.
        frames(c.framesToEnd - 1);
        EXPECT_TRUE(dir().isInTransition()) << "ended early";
        EXPECT_EQ(entered, 0);
        frames(1);
        EXPECT_FALSE(dir().isInTransition());
        EXPECT_EQ(entered, 1);
        EXPECT_EQ(dir().runningScene(), incoming);
        bool shown = false;
        Affine t = dir().sceneTransform(incoming, &shown);
        EXPECT_TRUE(shown);
        // Scale 1 and offset 0 mean that nothing of the slide or flip is left on the scene.
        EXPECT_FLOAT_EQ(t.a, 1);
        EXPECT_FLOAT_EQ(t.d, 1);
        EXPECT_FLOAT_EQ(t.tx, 0);
        EXPECT_FLOAT_EQ(t.ty, 0);
        // Once the transition is over, the covered scene is no longer drawn.
        ASSERT_EQ(dir().drawnScenes().size(), 1u);
        // Back to the scene below: it learns it is visible again.
        dir().popScene();
        frames(1);
        // The uncovered scene's entrance finishes a second time, while the popped scene's count
        // stays at 1.
        EXPECT_EQ(below, 2);
        EXPECT_EQ(entered, 1);
    }
}

TEST_F(SceneTest, MoveInShowsBothScenesHalfWay) {
    auto s = Scene::create();
    Scene* incoming = s.get();
    dir().pushScene(std::move(s), Transition::moveInFromRight(0.5f));
    frames(16); // 15 frames of time = 0.25 s
    ASSERT_EQ(dir().drawnScenes().size(), 2u);
    Affine t = dir().sceneTransform(incoming);
    // Half the time is over, so half of the 800 width is still to go.
    EXPECT_NEAR(t.tx, 400, 0.5);
    // Input is held back while the scenes move.
    bool touched = false;
    TouchListener l;
    l.onBegan = [&](const Touch&) { return touched = true; };
    incoming->addTouchListener(l);
    tap({400, 700});
    EXPECT_FALSE(touched);
    // The tap used 2 frames, so 16 + 2 + 20 = 38 have run, past the 31 that the push and the move
    // need.
    frames(20);
    tap({400, 700});
    EXPECT_TRUE(touched);
}

TEST_F(SceneTest, SceneBelowKeepsItsStateAndPauses) {
    int ticks = 0;
    auto* n = scene()->addChild(Node::create());
    n->setPosition(10, 20);
    n->scheduleUpdate([&](float) { ++ticks; });
    frames(3);
    EXPECT_EQ(ticks, 3);
    dir().pushScene(Scene::create());
    frames(5);
    // None of the 5 frames ticks, not even the first, so the push takes effect before that frame's
    // updates.
    EXPECT_EQ(ticks, 3) << "the scene below is paused";
    dir().popScene();
    frames(2);
    // Both frames after the pop tick, 3 + 2 = 5, so the scene resumes in the very frame that
    // uncovers it.
    EXPECT_EQ(ticks, 5);
    EXPECT_EQ(n->position(), Vec2(10, 20));
}

TEST_F(SceneTest, RemovingANodeInsideItsOwnCallbackIsDeferred) {
    bool destroyed = false;
    auto* dialog = scene()->addChild(std::make_unique<Watched>(&destroyed));
    auto* group = dialog->addChild(ButtonGroup::create());
    group->setPosition(0, 0);
    // The handler runs while the touch is being passed through the button, its group and the
    // dialog. Destroying them at once would pull the objects away from under the calls still in
    // progress.
    auto* b = group->addButton(ImageButton::create("btn_normal.png", "btn_pushed.png", [&](Button* self) {
        // The owner removes the dialog from the dialog's own button handler.
        dialog->removeFromParent();
        EXPECT_FALSE(destroyed);
        // Only the dialog has left its parent. The links inside the removed part stay as they
        // were.
        EXPECT_EQ(self->parent(), group); // still a whole object while its handler runs
    }));
    ASSERT_NE(b, nullptr);
    b->setPosition(100, 100);
    tap({100, 100});
    // The deferred destruction has to be done by the end of the frame that delivers the lift, as
    // tap runs no frame after it.
    EXPECT_TRUE(destroyed);
    EXPECT_EQ(scene()->childCount(), 0u);
}

TEST_F(SceneTest, ScreenshotShowsColoursAtDesignPoints) {
    scene()->addChild(ColorLayer::create({220, 237, 200, 255}));
    auto* box = scene()->addChild(ColorLayer::create({255, 255, 255, 255}, 600, 100));
    box->setPosition(100, 1150);
    auto* half = scene()->addChild(Sprite::create("blue96_half.png"));
    half->setPosition(400, 100);
    int w = 0, h = 0;
    std::vector<uint8_t> px = Engine::instance().renderPixels(&w, &h);
    ASSERT_EQ(w, 800);
    ASSERT_EQ(h, 1400);
    auto at = [&](int x, int y) { // design point, y up
        // The rows come from the top, so design y = 100 is read from row 1400 - 1 - 100 = 1299.
        const uint8_t* p = &px[(static_cast<std::size_t>(h - 1 - y) * w + x) * 4];
        return Color3B(p[0], p[1], p[2]);
    };
    EXPECT_EQ(at(20, 700), Color3B(220, 237, 200));
    EXPECT_EQ(at(400, 1200), Color3B(255, 255, 255));
    Color3B blend = at(400, 100); // half blue over the background
    // Half of the background (220, 237, 200) plus half of full blue gives about (110, 118, 227).
    // The margin of 3 leaves room for rounding and for an alpha not exactly one half.
    EXPECT_NEAR(blend.r, 110, 3);
    EXPECT_NEAR(blend.g, 118, 3);
    EXPECT_NEAR(blend.b, 227, 3);
}

TEST(Letterbox, ShowsTheWholeDesignAreaAtOneScale) {
    struct Case {
        float w, h;
        float scale, offX, offY;
    } cases[] = {
        {800, 1400, 1, 0, 0},
        {700, 1400, 0.875f, 0, 87.5f},    // 2:1 tall: full width, bars above and below
        {1000, 1400, 1, 100, 0},          // wide: bars left and right
        {400, 700, 0.5f, 0, 0},
        {1600, 1400, 1, 400, 0},
    };
    for (const Case& c : cases) {
        // The scale is the smaller of w / 800 and h / 1400, and the space left over is split
        // evenly. For 700 x 1400 that is 0.875, a height of 1225 and bars of (1400 - 1225) / 2 =
        // 87.5.
        Letterbox lb = computeLetterbox(c.w, c.h, {800, 1400});
        EXPECT_FLOAT_EQ(lb.scale, c.scale) << c.w << "x" << c.h;
        EXPECT_FLOAT_EQ(lb.offsetX, c.offX) << c.w << "x" << c.h;
        EXPECT_FLOAT_EQ(lb.offsetY, c.offY) << c.w << "x" << c.h;
        EXPECT_LE(lb.width, c.w);
        EXPECT_LE(lb.height, c.h);
        EXPECT_TRUE(lb.width == c.w || lb.height == c.h) << "one side fills the window";
    }
}

TEST(Letterbox, WindowPointsBecomeDesignPoints) {
    struct Case {
        float x, y, ww, wh, pw, ph;
        float dx, dy;
    } cases[] = {
        {0, 0, 800, 1400, 800, 1400, 0, 1400},          // top left of the window is the design's top left
        {400, 700, 800, 1400, 800, 1400, 400, 700},
        {20, 700, 700, 1400, 700, 1400, 22.857143f, 700}, // bars above and below
        {0, 87.5f, 700, 1400, 700, 1400, 0, 1400},
        {350, 700, 700, 1400, 1400, 2800, 400, 700},    // high-DPI: twice the pixels, same points
        {350, 350, 1000, 700, 2000, 1400, 100, 700},    // high-DPI with bars left and right
    };
    for (const Case& c : cases) {
        // The point is scaled to pixels, moved by the bar, divided by the scale and turned to y
        // up. (350, 350) in 1000 x 700 with 2000 x 1400 pixels becomes (700, 700). At scale 1 the
        // bar is (2000 - 800) / 2 = 600, so x is 100 and y is 1400 - 700 = 700.
        Vec2 d = windowToDesign({c.x, c.y}, c.ww, c.wh, c.pw, c.ph, {800, 1400});
        EXPECT_NEAR(d.x, c.dx, 1e-3) << c.x << "," << c.y << " in " << c.ww << "x" << c.wh;
        EXPECT_NEAR(d.y, c.dy, 1e-3) << c.x << "," << c.y << " in " << c.ww << "x" << c.wh;
    }
}

// The overlay stays above whatever scene shows: drawn last, first to hear a
// touch or a key, and running its updates while scenes come and go.
TEST_F(SceneTest, OverlayStaysAboveTheScenesAndHearsInputFirst) {
    int sceneTouches = 0, overlayTouches = 0, overlayKeys = 0, sceneKeys = 0, overlayUpdates = 0;
    TouchListener sceneTouch;
    sceneTouch.onBegan = [&](const Touch&) { ++sceneTouches; return true; };
    scene()->addTouchListener(sceneTouch);
    KeyListener sceneKey;
    sceneKey.onReleased = [&](Key) { ++sceneKeys; };
    scene()->addKeyListener(sceneKey);
    scene()->addChild(ColorLayer::create({220, 237, 200, 255}));

    auto overlay = Scene::create();
    auto* strip = overlay->addChild(ColorLayer::create({0, 184, 148, 255}, 800, 100));
    TouchListener stripTouch;
    stripTouch.swallow = true;
    stripTouch.onBegan = [&](const Touch& t) {
        if (!strip->worldBox().containsPoint(t.location)) return false;
        ++overlayTouches;
        return true;
    };
    strip->addTouchListener(stripTouch);
    KeyListener stripKey;
    stripKey.swallow = true;
    stripKey.onReleased = [&](Key) { ++overlayKeys; };
    strip->addKeyListener(stripKey);
    strip->scheduleUpdate([&](float) { ++overlayUpdates; });
    dir().setOverlay(std::move(overlay));

    tap({400, 50});   // on the strip: swallowed there
    tap({400, 700});  // elsewhere: the scene's
    EXPECT_EQ(overlayTouches, 1);
    EXPECT_EQ(sceneTouches, 1);
    dir().queueKeyRelease(Key::Back);
    frames(1);
    EXPECT_EQ(overlayKeys, 1);
    EXPECT_EQ(sceneKeys, 0);

    // A pushed scene does not cover it, and its update keeps running.
    auto above = Scene::create();
    above->addChild(ColorLayer::create({255, 255, 255, 255}));
    dir().pushScene(std::move(above));
    int before = overlayUpdates;
    frames(3);
    EXPECT_EQ(overlayUpdates, before + 3);
    int w = 0, h = 0;
    std::vector<uint8_t> px = Engine::instance().renderPixels(&w, &h);
    auto at = [&](int x, int y) {
        const uint8_t* p = &px[(static_cast<std::size_t>(h - 1 - y) * w + x) * 4];
        return Color3B(p[0], p[1], p[2]);
    };
    EXPECT_EQ(at(400, 50), Color3B(0, 184, 148));
    EXPECT_EQ(at(400, 700), Color3B(255, 255, 255));
    bool listed = false;
    Engine::instance().forEachShownNode([&](Node* n, const Rect&) { listed = listed || n == strip; });
    EXPECT_TRUE(listed);

    dir().setOverlay(nullptr);
    frames(1);
    EXPECT_EQ(dir().overlay(), nullptr);
}
