// Touch dispatch (order, refusal, swallowing, all-at-once listeners), button
// tracking and keys.
#include <string>
#include <vector>

#include "engine_fixture.h"

using namespace engine;
using namespace enginetest;

class InputTest : public EngineTest {
protected:
    // A full-screen layer whose listener logs began/moved/ended with its name.
    Node* listening(const std::string& name, int z, bool accept, bool swallow) {
        // The scene takes the layer and hands back a plain pointer, which tests use to change the
        // node later.
        auto* n = scene()->addChild(Layer::create(), z);
        TouchListener l;
        // Copies `name` and `accept`, because the listener outlives this call; `log` is reached
        // through the fixture, which lives until the scene has been replaced in TearDown.
        l.onBegan = [=](const Touch&) {
            log.push_back(name + " began");
            return accept;
        };
        l.onMoved = [=](const Touch&) { log.push_back(name + " moved"); };
        l.onEnded = [=](const Touch&) { log.push_back(name + " ended"); };
        l.swallow = swallow;
        n->addTouchListener(l);
        return n;
    }
    std::vector<std::string> log;
};

// All three events are queued before a single frame, so this also checks that one frame delivers a
// whole gesture in order. "top" returns false and is dropped after its began; "middle" accepts and
// swallows, so "bottom" logs nothing although it would accept.
TEST_F(InputTest, TopmostFirstRefusalPassesOnSwallowStops) {
    listening("bottom", 0, true, false);
    listening("middle", 5, true, true);
    listening("top", 9, false, false); // refuses at its start
    dir().queueTouchDown(0, {10, 10});
    dir().queueTouchMove(0, {20, 10});
    dir().queueTouchUp(0, {30, 10});
    frames(1);
    // The refused listener hears nothing more of the touch; the swallowing
    // one keeps it from the listener below.
    EXPECT_EQ(log, (std::vector<std::string>{"top began", "middle began", "middle moved", "middle ended"}));
}

// "high" is added first yet has the greater z, so the order in the log comes from z and not from
// the latest insertion. Neither listener swallows, which leaves the touch for the all-at-once
// listener as well.
TEST_F(InputTest, NonSwallowingListenersShareATouchAndZBeatsInsertion) {
    listening("high", 3, true, false);
    listening("low", 1, true, false);
    MultiTouchListener m;
    int multiBegan = 0, multiEnded = 0;
    // Adds the number of touches handed over, not the number of calls, so one finger has to give
    // exactly 1.
    m.onBegan = [&](const std::vector<Touch>& t) { multiBegan += static_cast<int>(t.size()); };
    m.onEnded = [&](const std::vector<Touch>& t) { multiEnded += static_cast<int>(t.size()); };
    scene()->addMultiTouchListener(m);
    tap({5, 5});
    EXPECT_EQ(log, (std::vector<std::string>{"high began", "low began", "high ended", "low ended"}));
    EXPECT_EQ(multiBegan, 1);
    EXPECT_EQ(multiEnded, 1);
    // A swallowed touch does not reach the all-at-once listener.
    listening("swallower", 7, true, true);
    log.clear();
    tap({5, 5});
    // Still the 1 from the first tap: a second delivery would have made it 2.
    EXPECT_EQ(multiBegan, 1);
}

// The hidden listener would accept and swallow, so a single offer to it would silence "shown". The
// second finger goes down and up while finger 1 is still held; had it been offered, the log would
// hold a second began and ended.
TEST_F(InputTest, HiddenNodesAndSecondFingersAreNotOffered) {
    Node* hidden = listening("hidden", 5, true, true);
    hidden->setVisible(false);
    listening("shown", 1, true, false);
    dir().queueTouchDown(1, {5, 5});
    dir().queueTouchDown(2, {50, 50}); // a second finger while the first is followed
    dir().queueTouchUp(2, {50, 50});
    dir().queueTouchUp(1, {5, 5});
    frames(1);
    EXPECT_EQ(log, (std::vector<std::string>{"shown began", "shown ended"}));
}

TEST_F(InputTest, ButtonsTrackTheFinger) {
    auto* group = scene()->addChild(ButtonGroup::create());
    // With the group at the origin, the button's position is also its place on the screen, so the
    // touches below can use the same numbers.
    group->setPosition(0, 0);
    int pressed = 0;
    auto* b = group->addButton(
        ImageButton::create("btn_normal.png", "btn_pushed.png", "btn_disabled.png", [&](Button*) { ++pressed; }));
    ASSERT_NE(b, nullptr);
    b->setPosition(100, 100); // box 80..120 x 90..110
    bool below = false;
    TouchListener l;
    // The assignment is also the return value: it records the touch and accepts it.
    l.onBegan = [&](const Touch&) { return below = true; };
    scene()->addTouchListener(l);

    dir().queueTouchDown(0, {100, 100});
    frames(1);
    EXPECT_TRUE(b->isPushed());
    EXPECT_EQ(b->currentImage(), "btn_pushed.png");
    EXPECT_FALSE(below) << "the group swallows the touches it follows";
    dir().queueTouchMove(0, {200, 100});
    frames(1);
    EXPECT_FALSE(b->isPushed()) << "moved off";
    // (110, 95) is inside the box but away from its centre, so the whole box counts and not only
    // the point first touched.
    dir().queueTouchMove(0, {110, 95});
    frames(1);
    EXPECT_TRUE(b->isPushed()) << "moved back on";
    dir().queueTouchUp(0, {110, 95});
    frames(1);
    EXPECT_EQ(pressed, 1);
    EXPECT_FALSE(b->isPushed());

    // Lifted elsewhere: no press.
    dir().queueTouchDown(0, {100, 100});
    // Down, move and up arrive in one frame here; the move off the button must still count before
    // the lift.
    dir().queueTouchMove(0, {300, 300});
    dir().queueTouchUp(0, {300, 300});
    frames(1);
    EXPECT_EQ(pressed, 1);

    // Disabled: shows its disabled image, refuses, the touch goes below.
    b->setEnabled(false);
    EXPECT_EQ(b->currentImage(), "btn_disabled.png");
    tap({100, 100});
    EXPECT_EQ(pressed, 1);
    EXPECT_TRUE(below);
}

TEST_F(InputTest, ToggleCyclesItsStates) {
    auto* group = scene()->addChild(ButtonGroup::create());
    group->setPosition(0, 0);
    std::vector<int> seen;
    // The call-back reads the index from the button itself, so `seen` shows whether the state has
    // already changed when it runs.
    auto* t = group->addButton(ToggleButton::create({{"btn_normal.png", "btn_pushed.png", ""}, {"btn_disabled.png", "btn_pushed.png", ""}},
                                                    [&](Button* b) { seen.push_back(static_cast<ToggleButton*>(b)->selectedIndex()); }));
    ASSERT_NE(t, nullptr);
    t->setPosition(400, 400);
    EXPECT_EQ(t->debugImage(), "btn_normal.png");
    tap({400, 400});
    tap({400, 400});
    // Two states starting at 0: the first tap goes to 1 and the second wraps to 0.
    EXPECT_EQ(seen, (std::vector<int>{1, 0}));
    t->setSelectedIndex(1);
    EXPECT_EQ(t->debugImage(), "btn_disabled.png");
}

TEST_F(InputTest, ButtonGroupAlignsVerticallyWithSpacing) {
    auto* group = scene()->addChild(ButtonGroup::create());
    EXPECT_EQ(group->position(), Vec2(400, 700)) << "a group starts at the screen centre";
    std::vector<ImageButton*> bs;
    for (int i = 0; i < 3; ++i) bs.push_back(group->addButton(ImageButton::create("btn_normal.png", "", nullptr)));
    // Three heights of 20 and two gaps of 10 make 80, so the top edge is at 40 and the first
    // centre at 30. The first button added ends up highest.
    group->alignItemsVertically(10);
    // Heights 20, spacing 10: centres at 30, 0, -30 from the group's origin.
    EXPECT_FLOAT_EQ(bs[0]->position().y, 30);
    EXPECT_FLOAT_EQ(bs[1]->position().y, 0);
    EXPECT_FLOAT_EQ(bs[2]->position().y, -30);
    // The group stays at y 700 in this test, so the local 30 becomes 730 in the world.
    EXPECT_FLOAT_EQ(bs[0]->worldBox().midY(), 730);
}

TEST_F(InputTest, KeysReachTheRunningSceneTopFirst) {
    std::vector<std::string> got;
    auto* low = scene()->addChild(Layer::create(), 1);
    auto* high = scene()->addChild(Layer::create(), 2);
    low->addKeyListener({[&](Key k) { got.push_back(k == Key::Back ? "low back" : "low menu"); }, false});
    high->addKeyListener({[&](Key k) { got.push_back(k == Key::Back ? "high back" : "high menu"); }, false});
    dir().queueKeyRelease(Key::Back);
    dir().queueKeyRelease(Key::Menu);
    frames(1);
    // Back goes through both layers before Menu starts: the order is key by key, and by z within
    // each key.
    EXPECT_EQ(got, (std::vector<std::string>{"high back", "low back", "high menu", "low menu"}));
    // A pushed scene takes the keys; the one below is paused.
    got.clear();
    dir().pushScene(Scene::create());
    // A frame runs before the key is queued, so that the pushed scene is the running one when the
    // key arrives.
    frames(1);
    dir().queueKeyRelease(Key::Back);
    frames(1);
    EXPECT_TRUE(got.empty());
}
