// The events that go up from a lower folder to the screens above it: who
// hears a publication, and that a subscription ends with its owner, even
// while a publication is under way.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/Signal.h"

namespace {

using app::LifeToken;
using app::Signal;
using app::Subscription;

TEST(Signal, EverySubscriberOldestFirstUntilItsSubscriptionGoes) {
    Signal<int> s;
    std::vector<std::string> heard;
    Subscription a = s.subscribe([&](int v) { heard.push_back("a" + std::to_string(v)); });
    auto b = std::make_unique<Subscription>(s.subscribe([&](int v) { heard.push_back("b" + std::to_string(v)); }));
    Subscription c = s.subscribe([&](int v) { heard.push_back("c" + std::to_string(v)); });
    s.publish(1);
    b.reset();  // its owner destroyed
    a.reset();  // its owner left
    Subscription moved = std::move(c);  // still subscribed under its new owner
    c.reset();                          // the moved-from one ends nothing
    s.publish(2);
    EXPECT_EQ(heard, (std::vector<std::string>{"a1", "b1", "c1", "c2"}));
    EXPECT_EQ(s.subscriberCount(), 1u);
    EXPECT_TRUE(moved.active());
    EXPECT_FALSE(a.active());
}

// A callback may end subscriptions (its own screen leaving, another one
// going with it) or start one (a screen built in answer) while the
// publication runs: the ended ones are not called again, the new one
// waits for the next publication.
TEST(Signal, SubscriptionsEndedOrMadeDuringAPublication) {
    Signal<> s;
    std::vector<std::string> heard;
    Subscription first, second, third, late;
    first = s.subscribe([&] {
        heard.push_back("first");
        first.reset();   // itself
        second.reset();  // one not yet called
        if (!late.active()) late = s.subscribe([&] { heard.push_back("late"); });
    });
    second = s.subscribe([&] { heard.push_back("second"); });
    third = s.subscribe([&] { heard.push_back("third"); });
    s.publish();
    EXPECT_EQ(heard, (std::vector<std::string>{"first", "third"}));
    heard.clear();
    s.publish();
    EXPECT_EQ(heard, (std::vector<std::string>{"third", "late"}));
    EXPECT_EQ(s.subscriberCount(), 2u);
}

TEST(Signal, NewestSubscriberAloneTakesWhatOnlyOneMayTake) {
    Signal<> s;
    std::vector<std::string> took;
    EXPECT_FALSE(s.publishToNewest()) << "nobody subscribed";
    Subscription top = s.subscribe([&] { took.push_back("top"); });
    Subscription level = s.subscribe([&] { took.push_back("level"); });
    Subscription game = s.subscribe([&] {
        took.push_back("game");
        game.reset();  // left as it is paid
    });
    EXPECT_TRUE(s.publishToNewest());
    EXPECT_TRUE(s.publishToNewest());
    level.reset();
    EXPECT_TRUE(s.publishToNewest());
    top.reset();
    EXPECT_FALSE(s.publishToNewest());
    EXPECT_EQ(took, (std::vector<std::string>{"game", "level", "top"}));
}

TEST(Signal, SubscriptionAndWatchOutliveWhatTheyWatch) {
    Subscription sub;
    LifeToken::Watch watch;
    {
        Signal<int> s;
        sub = s.subscribe([](int) {});
        LifeToken life;
        watch = life.watch();
        EXPECT_TRUE(LifeToken::alive(watch));
    }
    EXPECT_FALSE(LifeToken::alive(watch));
    sub.reset();  // its signal is gone: nothing to do, nothing touched
    EXPECT_FALSE(sub.active());

    LifeToken left;
    LifeToken::Watch w = left.watch();
    left.end();  // left, but still drawn on its way out
    EXPECT_FALSE(LifeToken::alive(w));
}

}  // namespace
