// Desktop keys: key names, key-press dispatch, the keyboard focus over the
// reachable buttons, and drawing a frame only when something changed.
#include <cmath>

#include "engine_fixture.h"

using namespace engine;
using namespace enginetest;

class KeyboardTest : public EngineTest {
protected:
    // A name that does not parse is reported but does not stop the test, which goes on with a
    // default KeyPress.
    KeyPress key(const char* name) {
        KeyPress k;
        EXPECT_TRUE(parseKeyName(name, &k)) << name;
        return k;
    }
    void press(const char* name) {
        dir().queueKeyPress(key(name));
        frames(1);
    }
    // A button in `group` at (x, y) that appends `name` to `pressed`.
    Button* addButton(ButtonGroup* group, const std::string& name, float x, float y) {
        // `name` is captured by copy because the button keeps the call-back after this helper
        // returns; `pressed` belongs to the fixture, so presses from several groups land in one
        // list.
        auto b = ImageButton::create("button-white.png", "button-gray.png", [this, name](Button*) { pressed.push_back(name); });
        b->setName(name);
        b->setPosition(x, y);
        return group->addButton(std::move(b));
    }
    // Presses the key `steps` times and notes who has the focus after each, "-" standing for
    // nobody. It asks for the focused node, not the focused button, because a sprite marked as a
    // key target can hold the focus too.
    std::vector<std::string> focusOrder(int steps, const char* keyName = "tab") {
        std::vector<std::string> out;
        for (int i = 0; i < steps; ++i) {
            press(keyName);
            out.push_back(dir().focusedNode() ? dir().focusedNode()->name() : "-");
        }
        return out;
    }
    std::vector<std::string> pressed;
};

// Each name is parsed, compared field by field and written back. "5" and "kp7" both give Digit,
// yet each must come back as its own name, so a KeyPress has to keep the keypad apart from the
// digit row. Fields that do not apply stay 0, such as the digit of a letter.
TEST_F(KeyboardTest, KeyNamesReadAndWriteBack) {
    struct Case {
        const char* name;
        KeyCode code;
        int digit;
        char letter;
        bool ctrl, shift;
    } cases[] = {
        {"5", KeyCode::Digit, 5, 0, false, false},     {"kp7", KeyCode::Digit, 7, 0, false, false},
        {"m", KeyCode::Letter, 0, 'm', false, false},  {"ctrl+z", KeyCode::Letter, 0, 'z', true, false},
        {"ctrl+shift+z", KeyCode::Letter, 0, 'z', true, true}, {"shift+tab", KeyCode::Tab, 0, 0, false, true},
        {"left", KeyCode::Left, 0, 0, false, false},   {"enter", KeyCode::Enter, 0, 0, false, false},
        {"delete", KeyCode::Delete, 0, 0, false, false}, {"f11", KeyCode::F11, 0, 0, false, false},
        {"space", KeyCode::Space, 0, 0, false, false}, {"backspace", KeyCode::Backspace, 0, 0, false, false},
    };
    for (const Case& c : cases) {
        KeyPress k;
        ASSERT_TRUE(parseKeyName(c.name, &k)) << c.name;
        EXPECT_EQ(k.code, c.code) << c.name;
        EXPECT_EQ(k.digit, c.digit) << c.name;
        EXPECT_EQ(k.letter, c.letter) << c.name;
        EXPECT_EQ(k.ctrl, c.ctrl) << c.name;
        EXPECT_EQ(k.shift, c.shift) << c.name;
        EXPECT_EQ(keyName(k), c.name);
    }
    // These are near misses: a modifier without a key, two digits, a keypad prefix without a
    // digit, a function key beyond the one accepted above. The result pointer is null, so refusing
    // a name must not write through it.
    for (const char* bad : {"", "ctrl+", "12", "kp", "kpx", "f12", "ctrl+left+x", "esc"})
        EXPECT_FALSE(parseKeyName(bad, nullptr)) << bad;
}

TEST_F(KeyboardTest, PressesGoTopmostFirstUntilOneUsesThem) {
    std::vector<std::string> got;
    auto* low = scene()->addChild(Layer::create(), 1);
    auto* high = scene()->addChild(Layer::create(), 2);
    low->addKeyPressListener({[&](const KeyPress& k) {
        got.push_back("low " + keyName(k));
        return true;
    }});
    high->addKeyPressListener({[&](const KeyPress& k) {
        got.push_back("high " + keyName(k));
        // The return value says whether the press was used. "5" is a digit and stops here;
        // "ctrl+z" is a letter, so it is logged here and then passed down to the lower layer.
        return k.code == KeyCode::Digit; // digits only
    }});
    press("5");
    press("ctrl+z");
    EXPECT_EQ(got, (std::vector<std::string>{"high 5", "high ctrl+z", "low ctrl+z"}));
    // A hidden node hears nothing.
    got.clear();
    high->setVisible(false);
    press("3");
    EXPECT_EQ(got, (std::vector<std::string>{"low 3"}));
}

// Reading order is top row first, then left to right, with y growing upwards. b1 at y 1200 leads,
// b2 (x 200, y 990) comes before b3 (x 600, y 1000) despite being slightly lower, and b4 at y 300
// is last. The other buttons are each out of reach for a different reason.
TEST_F(KeyboardTest, TabVisitsReachableButtonsInReadingOrderAndEnterPresses) {
    auto* group = scene()->addChild(ButtonGroup::create());
    group->setPosition(0, 0);
    // Out of order on purpose; b2 and b3 share a row (centres 10 apart).
    addButton(group, "b3", 600, 1000);
    addButton(group, "b1", 400, 1200);
    addButton(group, "b2", 200, 990);
    addButton(group, "b4", 400, 300);
    addButton(group, "off", 400, -300); // below the screen
    addButton(group, "disabled", 400, 600)->setEnabled(false);
    addButton(group, "hidden", 400, 700)->setVisible(false);
    // A button outside any group takes no touches, so no keys either.
    auto loose = ImageButton::create("button-white.png", "", nullptr);
    loose->setPosition(400, 800);
    scene()->addChild(std::move(loose));
    frames(1);

    // Five steps over four buttons, so the last one shows the wrap from b4 back to b1.
    EXPECT_EQ(focusOrder(5), (std::vector<std::string>{"b1", "b2", "b3", "b4", "b1"}));
    // Carries on from b1: one step back wraps to b4 and the next gives b3, which is therefore the
    // button that Enter presses below.
    EXPECT_EQ(focusOrder(2, "shift+tab"), (std::vector<std::string>{"b4", "b3"}));
    EXPECT_TRUE(dir().focusRingShown());
    press("enter");
    EXPECT_EQ(pressed, (std::vector<std::string>{"b3"}));
    // A disabled group is out of reach.
    group->setEnabled(false);
    frames(1);
    EXPECT_EQ(dir().focusedButton(), nullptr) << "the focus leaves a button that went out of reach";
    EXPECT_EQ(focusOrder(1), (std::vector<std::string>{"-"}));
}

// Reach depends on what is drawn on top: the cover hides the "screen" button but not "yes" and
// "no", which are added to the dialog after it. Those two share y 620, so they go left to right,
// and the third step wraps to "yes" without visiting "screen".
TEST_F(KeyboardTest, AFullScreenCoverLeavesOnlyTheButtonsAboveIt) {
    auto* screen = scene()->addChild(ButtonGroup::create(), 1);
    screen->setPosition(0, 0);
    addButton(screen, "screen", 400, 200);
    // A dialog: a dark full-screen cover, a card and its own buttons.
    auto* dialog = scene()->addChild(Layer::create(), 10);
    dialog->addChild(ColorLayer::create(Color4B(0, 0, 0, 192)));
    dialog->addChild(ColorLayer::create(Color4B(255, 255, 255, 255), 600, 300))->setPosition(100, 550);
    auto* buttons = dialog->addChild(ButtonGroup::create());
    buttons->setPosition(0, 0);
    addButton(buttons, "yes", 260, 620);
    addButton(buttons, "no", 540, 620);
    frames(1);
    EXPECT_EQ(focusOrder(3), (std::vector<std::string>{"yes", "no", "yes"}));
    // The dialog closes: the screen's button is back in reach.
    dialog->removeFromParent();
    frames(1);
    EXPECT_EQ(focusOrder(1), (std::vector<std::string>{"screen"}));
    // A touch hides the ring; Enter then goes to the listeners, not the button.
    tap({10, 10});
    EXPECT_FALSE(dir().focusRingShown());
    // "screen" had the focus before the touch, so an empty `pressed` shows that Enter no longer
    // acts on it once the ring is hidden.
    press("enter");
    EXPECT_TRUE(pressed.empty());
}

TEST_F(KeyboardTest, EnterOnATapTargetTapsItsCentre) {
    std::vector<Vec2> taps;
    auto* screen = scene()->addChild(Layer::create());
    TouchListener tl;
    // Accepting the touch is what lets the end arrive, and the end is where the position is
    // recorded.
    tl.onBegan = [](const Touch&) { return true; };
    tl.onEnded = [&](const Touch& t) { taps.push_back(t.location); };
    screen->addTouchListener(std::move(tl));
    auto* picture = screen->addChild(Sprite::createSolid({100, 100}, Color3B(9, 9, 9)));
    picture->setPosition(300, 500);
    picture->setName("picture");
    picture->setKeyTarget(true);
    auto* plain = screen->addChild(Sprite::createSolid({100, 100}, Color3B(9, 9, 9)));
    plain->setPosition(600, 500); // not a target: never focused
    frames(1);
    // The picture is the only target, so the second Tab wraps round to it again.
    EXPECT_EQ(focusOrder(2), (std::vector<std::string>{"picture", "picture"}));
    press("enter");
    // A further frame gives the tap time to finish, as only its end is recorded.
    frames(1);
    ASSERT_EQ(taps.size(), 1u);
    EXPECT_FLOAT_EQ(taps[0].x, 300);
    EXPECT_FLOAT_EQ(taps[0].y, 500);
    EXPECT_TRUE(dir().focusRingShown()) << "the keyboard's own tap keeps the ring";
}

TEST_F(KeyboardTest, TheRingIsDrawnAroundTheFocusedButton) {
    scene()->addChild(ColorLayer::create(Color4B(255, 255, 255, 255)));
    auto* group = scene()->addChild(ButtonGroup::create());
    group->setPosition(0, 0);
    Button* b = addButton(group, "b", 400, 700);
    frames(1);
    auto at = [](const std::vector<uint8_t>& px, int w, int x, int y) {
        // Four bytes per pixel, rows from the top. The cast comes first so that the product is
        // worked out in size_t and not in int.
        const uint8_t* p = &px[(static_cast<std::size_t>(y) * w + x) * 4];
        return Color3B(p[0], p[1], p[2]);
    };
    Rect r = b->worldBox();
    // Takes a point 7 pixels left of the button at half its height. World y grows upwards and
    // pixel rows downwards, hence 1400 minus y: a centre at 700 is row 700.
    int x = static_cast<int>(r.minX()) - 7, y = 1400 - static_cast<int>(r.midY());
    int w = 0, h = 0;
    std::vector<uint8_t> before = Engine::instance().renderPixels(&w, &h);
    // The same pixel is white before Tab, so the orange found afterwards can only come from the
    // focus change.
    EXPECT_TRUE(at(before, w, x, y) == Color3B(255, 255, 255));
    press("tab");
    std::vector<uint8_t> after = Engine::instance().renderPixels(&w, &h);
    EXPECT_TRUE(at(after, w, x, y) == Color3B(255, 111, 0)) << "the ring's left side beside the button";
}

TEST_F(KeyboardTest, F11GoesToTheFullScreenHook) {
    int calls = 0;
    dir().setFullScreenHook([&] { ++calls; });
    press("f11");
    press("f11");
    EXPECT_EQ(calls, 2);
    // The director outlives this test, and the counting hook refers to the local `calls`; it has
    // to be replaced before the test returns.
    dir().setFullScreenHook([] { Engine::instance().setFullScreen(!Engine::instance().isFullScreen()); });
}

TEST_F(KeyboardTest, AFrameIsDrawnOnlyWhenSomethingChanged) {
    auto* label = scene()->addChild(Label::createWithSystemFont("0:00", "Arial", 26));
    auto* sprite = scene()->addChild(Sprite::createSolid({10, 10}, Color3B(0, 0, 0)));
    dir().setDrawEachFrame(true);
    dir().setDrawOnlyOnChange(true);
    // Draws the newly added nodes, so that the counts below start from a scene already on show.
    frames(1);
    // Returns how many frames were drawn, not how many ran: the difference in the counter over the
    // change and `n` steps. Changes made together before one step, such as showing and recolouring
    // the sprite, count as a single draw.
    auto drawnAfter = [&](const std::function<void()>& change, int n = 1) {
        uint64_t before = dir().framesDrawn();
        change();
        frames(n);
        return dir().framesDrawn() - before;
    };
    EXPECT_EQ(drawnAfter([] {}, 30), 0u) << "a still scene draws nothing";
    EXPECT_EQ(drawnAfter([&] { label->setString("0:00"); sprite->setPosition(sprite->position()); }), 0u)
        << "writing the same values again changes nothing";
    EXPECT_EQ(drawnAfter([&] { label->setString("0:01"); }), 1u);
    EXPECT_EQ(drawnAfter([&] { sprite->setVisible(false); }), 1u);
    EXPECT_EQ(drawnAfter([&] { sprite->setVisible(true); sprite->setColor(Color3B(9, 9, 9)); }), 1u);
    // A running action draws each of its frames, then nothing.
    EXPECT_EQ(drawnAfter([&] { sprite->runAction(MoveBy::create(0.5f, {100, 0})); }, 60), 30u);
    // Half a second at 60 frames a second is 30 frames, and the closing one makes 31; the other 29
    // of the 60 steps must draw nothing.
    EXPECT_EQ(drawnAfter([&] {
        auto next = Scene::create();
        dir().pushScene(std::move(next), Transition::moveInFromRight(0.5f));
    }, 60), 31u) << "a transition draws each of its frames and the one that ends it (the scene at its place)";
    // A pop comes without a transition and changes no node of the scene
    // below: its frame is drawn all the same, and only that one.
    EXPECT_EQ(drawnAfter([&] { dir().popScene(); }, 30), 1u) << "a pop shows the scene below at its frame";
    EXPECT_EQ(drawnAfter([&] { dir().pushScene(Scene::create()); }, 30), 1u) << "a push without a transition";
    // Both switches are set on the director that all tests in the process share, so they are
    // turned off for the tests that follow.
    dir().setDrawOnlyOnChange(false);
    dir().setDrawEachFrame(false);
}
