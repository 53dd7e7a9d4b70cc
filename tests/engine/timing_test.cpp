// Frame order, frame times, the virtual clock and background/foreground.
#include "engine_fixture.h"

using namespace engine;
using namespace enginetest;

// Steps the engine frame by frame and checks what a frame runs, in which order, and how much time
// it reports. Callbacks write into locals captured by reference, and the checks read those locals
// once frames() has returned. The calendar test needs no engine: it moves a VirtualClock of its
// own. The last test reads the platform object that the engine instance hands out.
class TimingTest : public EngineTest {};

TEST_F(TimingTest, OneFrameRunsInputThenUpdatesInScheduleOrderThenActions) {
    std::vector<std::string> order;
    auto* a = scene()->addChild(Node::create(), 5);
    auto* b = scene()->addChild(Node::create(), 1);
    // b is drawn below a, but a was scheduled later: schedule order wins.
    b->scheduleUpdate([&](float) { order.push_back("b"); });
    a->scheduleUpdate([&](float) { order.push_back("a"); });
    a->runAction(CallFunc::create([&] { order.push_back("action"); }));
    TouchListener l;
    l.onBegan = [&](const Touch&) {
        order.push_back("touch");
        return false;
    };
    scene()->addTouchListener(l);
    // The touch is only queued here and delivered inside frames(1), so "touch" comes first
    // although it was set up last.
    dir().queueTouchDown(0, {1, 1});
    frames(1);
    EXPECT_EQ(order, (std::vector<std::string>{"touch", "b", "a", "action"}));
    // Rescheduling keeps the place; an update added by an update waits a frame.
    order.clear();
    // This replaces b's first callback: "b" is not seen again, and "b2" runs in the old place
    // before a.
    b->scheduleUpdate([&](float) {
        order.push_back("b2");
        // The name check adds the node once; without it the second frame would add another.
        if (!scene()->childByName("late")) {
            auto* late = scene()->addChild(Node::create());
            late->setName("late");
            late->scheduleUpdate([&](float) { order.push_back("late"); });
        }
    });
    frames(2);
    // Frame one gives b2, a and adds the node; frame two gives b2, a, late.
    EXPECT_EQ(order, (std::vector<std::string>{"b2", "a", "b2", "a", "late"}));
}

TEST_F(TimingTest, FrameTimesComeFromTheClock) {
    float got = -1;
    scene()->scheduleUpdate([&](float dt) { got = dt; });
    frames(1);
    EXPECT_NEAR(got, 1.0 / 60, 1e-6);
    // The advance comes on top of the frame's own step: 0.25 + 0.0167 = 0.2667 seconds.
    clock().advanceMicros(250000); // a long frame
    frames(1);
    EXPECT_NEAR(got, 0.25 + 1.0 / 60, 1e-5);
}

TEST_F(TimingTest, BackgroundStopsFramesAndForegroundResumes) {
    int ticks = 0;
    float lastDt = 0;
    scene()->scheduleUpdate([&](float dt) {
        ++ticks;
        lastDt = dt;
    });
    frames(2);
    EXPECT_EQ(ticks, 2);
    Engine& e = Engine::instance();
    int bg = app().backgroundCalls;
    e.enterBackground();
    EXPECT_EQ(app().backgroundCalls, bg + 1);
    EXPECT_FALSE(dir().isAnimating());
    // If updates still ran, ticks would reach 122.
    frames(120); // two minutes... of frames that do nothing
    EXPECT_EQ(ticks, 2);
    e.enterBackground(); // no second callback while already away
    EXPECT_EQ(app().backgroundCalls, bg + 1);
    e.enterForeground();
    EXPECT_TRUE(dir().isAnimating());
    frames(1);
    EXPECT_EQ(ticks, 3);
    EXPECT_EQ(lastDt, 0) << "the first frame back does not jump by the time away";
    // Only one frame reports zero; the next is measured as usual.
    frames(1);
    EXPECT_NEAR(lastDt, 1.0 / 60, 1e-6);
    // Wall time went on meanwhile (the puzzle timer reads it).
}

TEST(VirtualClockTest, LocalCalendarAndDaysAgo) {
    VirtualClock c;
    CalendarTime t = c.localNow();
    EXPECT_EQ(t.year, 2025);
    EXPECT_EQ(t.month, 1);
    EXPECT_EQ(t.day, 15);
    EXPECT_EQ(t.hour, 10);
    EXPECT_EQ(t.weekday, 3); // a Wednesday
    // A start date, the days to go back and the expected date: year ends, leap days in 2024 and
    // 2000, none in 2023.
    struct Case {
        int y, m, d, daysBack, ey, em, ed;
    } cases[] = {
        {2025, 1, 5, 0, 2025, 1, 5},   {2025, 1, 1, 1, 2024, 12, 31}, {2024, 3, 1, 1, 2024, 2, 29},
        {2023, 3, 1, 1, 2023, 2, 28},  {2000, 3, 1, 1, 2000, 2, 29},  {2025, 12, 31, 365, 2024, 12, 31},
    };
    for (const Case& k : cases) {
        c.setLocal(k.y, k.m, k.d, 0, 0, 30);
        // Going back by whole days of 86,400 seconds must leave the 30 seconds unchanged.
        CalendarTime r = c.localTime(c.nowSeconds() - k.daysBack * 86400LL);
        EXPECT_EQ(r.year, k.ey);
        EXPECT_EQ(r.month, k.em);
        EXPECT_EQ(r.day, k.ed);
        EXPECT_EQ(r.second, 30);
    }
    c.setLocal(2025, 1, 15, 23, 59, 59);
    c.advanceMicros(1000000);
    EXPECT_EQ(c.localNow().day, 16);
    EXPECT_EQ(c.localNow().hour, 0);
}

TEST_F(TimingTest, PlatformRecordsUrlsAndReportsTheChosenLanguage) {
    Platform& p = Engine::instance().platform();
    // Reading empties the record, so URLs left from earlier calls cannot spoil the comparison.
    p.takeOpenedUrls();
    p.openURL("https://velvane.example/sudoku/ranking");
    p.openURL("market://details?id=x");
    // Headless runs record and open nothing in a browser.
    EXPECT_EQ(p.takeOpenedUrls(), (std::vector<std::string>{"https://velvane.example/sudoku/ranking", "market://details?id=x"}));
    EXPECT_TRUE(p.takeOpenedUrls().empty());
    p.setLanguage("ja");
    EXPECT_EQ(p.deviceLanguage(), "ja");
    p.setLanguage("");
    EXPECT_FALSE(p.deviceLanguage().empty());
    EXPECT_EQ(p.visibleSize(), Size(800, 1400));
    EXPECT_EQ(p.visibleOrigin(), Vec2(0, 0));
}
