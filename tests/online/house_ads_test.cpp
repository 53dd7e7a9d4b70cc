// The house ads as a player meets them, with a listener that records every
// event: loads, the banner strip, the interstitial card and the rewarded clip.
#include <sys/stat.h>

#include "online_fixture.h"
#include "app/Global.h"
#include "engine/Label.h"
#include "online/HouseAds.h"
#include "tests/engine/label_ink.h"

using namespace onlinetest;
using engine::Vec2;

namespace {

// Turns each callback into one line of text, the event and then the slot, such as "received home".
// All kinds share one vector, so a test can compare both what came and in which order.
struct RecordingListener : AdKitListener {
    std::vector<std::string> events;
    void adViewDidReceiveAd(const std::string& s) override { events.push_back("received " + s); }
    // The error text is dropped, so a failure compares by slot alone.
    void adViewDidFailToReceiveAdWithError(const std::string& s, const std::string&) override { events.push_back("failed " + s); }
    void adViewWillPresentScreen(const std::string& s) override { events.push_back("present " + s); }
    void adViewDidDismissScreen(const std::string& s) override { events.push_back("did-dismiss " + s); }
    void adViewWillDismissScreen(const std::string& s) override { events.push_back("will-dismiss " + s); }
    void adViewWillLeaveApplication(const std::string& s) override { events.push_back("leave " + s); }
    void reward(const std::string& s, const std::string& currency, int amount) override {
        events.push_back("reward " + s + " " + currency + " " + std::to_string(amount));
    }
    // Swapping leaves events empty, so each check sees only what arrived since the last take().
    std::vector<std::string> take() {
        std::vector<std::string> out;
        out.swap(events);
        return out;
    }
};

using Events = std::vector<std::string>;

class HouseAdsTest : public OnlineTest {
protected:
    // The base class runs first, since it starts the engine and clears the overlay. The listener
    // is set before init(), so anything reported from there on is recorded.
    void SetUp() override {
        OnlineTest::SetUp();
        ads.setListener(&listener);
        ads.init();
    }
    // Prepares `slot` and waits until it has loaded.
    void load(const char* slot) {
        // The extra 0.05 s is three frames past the load time. The final take() drops the
        // "received" event, so the caller's next check starts with what show() sends. A failed
        // ASSERT leaves this helper only, not the test that called it.
        ads.prepare(slot);
        seconds(HouseAds::kLoadSeconds + 0.05);
        ASSERT_TRUE(ads.isReady(slot));
        listener.take();
    }
    // Counts the touches that reach the running scene.
    void countSceneTouches(int* n) {
        // The listener belongs to the scene running now: a scene pushed later is not counted, and
        // removeAllListeners() on this one ends the counting. The counter must outlive every touch
        // sent to the scene.
        engine::TouchListener l;
        l.onBegan = [n](const engine::Touch&) {
            ++*n;
            return true;
        };
        engine::director().runningScene()->addTouchListener(l);
    }
    // The ad has just closed by itself: a tap now was meant for it and
    // reaches nothing below; one a moment later reaches the screen.
    void tapJustAfterItClosedItself(const int& touches) {
        // The parameter is a reference so that it follows the caller's counter, while this copy
        // keeps the starting value. Call it right after the ad closes, because the first tap must
        // fall within kAfterCloseSeconds.
        const int before = touches;
        tap(Vec2(400, 700));
        EXPECT_EQ(touches, before) << "a tap just after the ad closed itself";
        seconds(HouseAds::kAfterCloseSeconds);
        tap(Vec2(400, 700));
        EXPECT_EQ(touches, before + 1);
    }
    bool shows(const std::string& text) { return engine::engine().findLabel(text) != nullptr; }
    void shot(const std::string& name) {
        // The result is ignored because the folder already exists from the second shot on. The
        // check on saveScreenshot() is what reports a picture that could not be written.
        mkdir(ONLINE_SHOT_DIR, 0755);
        EXPECT_TRUE(engine::engine().saveScreenshot(std::string(ONLINE_SHOT_DIR) + "/" + name + ".png"));
    }

    HouseAds ads;
    RecordingListener listener;
};

} // namespace

// Follows three slots from prepare() to ready. The unknown name "nothing" is accepted without any
// event, both when prepared and when shown.
TEST_F(HouseAdsTest, SlotsLoadInTheBackgroundAndReportIt) {
    for (const char* slot : {kHomeBanner, kInteAd, kRewardedAd}) EXPECT_FALSE(ads.isReady(slot));
    ads.prepare(kHomeBanner);
    ads.prepare(kInteAd);
    ads.prepare(kRewardedAd);
    ads.prepare("nothing");
    EXPECT_TRUE(listener.events.empty()) << "loading takes a while";
    seconds(HouseAds::kLoadSeconds + 0.05);
    // All three arrive within one wait, and gameover comes before home although home was prepared
    // first. The comparison is exact, so a change in reporting order fails here.
    EXPECT_EQ(listener.take(), (Events{"received gameover", "received home", "received rewarded"}));
    for (const char* slot : {kHomeBanner, kInteAd, kRewardedAd}) EXPECT_TRUE(ads.isReady(slot));
    ads.prepare(kInteAd); // already loaded: nothing more arrives
    seconds(1);
    EXPECT_TRUE(listener.events.empty());
    ads.show("nothing");
    ads.show(kHomeBanner);
    ads.show(kHomeBanner);
    EXPECT_TRUE(listener.events.empty()) << "a banner sends no screen events";
}

// No slot has been prepared, so each show() must be ignored silently, without even a failure
// event.
TEST_F(HouseAdsTest, NothingShowsWithoutALoadedAd) {
    ads.show(kHomeBanner);
    ads.show(kInteAd);
    ads.show(kRewardedAd);
    EXPECT_FALSE(ads.bannerShown());
    EXPECT_EQ(ads.fullScreenSlot(), "");
    EXPECT_TRUE(listener.events.empty());
}

TEST_F(HouseAdsTest, BannerStaysAlongTheBottomAcrossScenesAndTakesNoTouches) {
    int touches = 0;
    countSceneTouches(&touches);
    load(kHomeBanner);
    ads.show(kHomeBanner);
    ASSERT_TRUE(ads.bannerShown());
    EXPECT_TRUE(shows("Daily Questions"));
    EXPECT_TRUE(shows("AD"));
    // It lies in the bottom strip and nowhere else.
    float top = 0;
    // Finds the highest top edge among the overlay's nodes. The overlay itself is left out, as
    // only what lies inside it is measured.
    engine::engine().forEachShownNode([&](engine::Node* n, const engine::Rect& box) {
        if (n != engine::director().overlay() && n->scene() == engine::director().overlay())
            top = std::max(top, box.maxY());
    });
    EXPECT_LE(top, HouseAds::kBannerHeight);
    tap(Vec2(400, 50));
    EXPECT_EQ(touches, 1) << "a tap on the banner reaches the screen";
    shot("banner_en");

    // The banner hangs on the director's overlay and not on a scene, so a new scene on top must
    // leave it showing.
    engine::director().pushScene(engine::Scene::create());
    frames(1);
    EXPECT_TRUE(shows("Daily Questions"));
    seconds(HouseAds::kBannerTurnSeconds);
    EXPECT_TRUE(shows("Daily Challenge")) << "the banner turns to the next mode";
    // The language changes while the banner is up, and one frame must be enough for its texts to
    // follow.
    g.langJpn = true;
    frames(1);
    EXPECT_TRUE(shows("デイリー チャレンジ"));
    EXPECT_TRUE(shows("広告"));
    shot("banner_ja");
}

// The banner's three promotions in both languages, whole at window scales
// from 0.6x to 2x.
TEST_F(HouseAdsTest, BannerTextsAreWholeAtEveryWindowScale) {
    load(kHomeBanner);
    ads.show(kHomeBanner);
    ASSERT_TRUE(ads.bannerShown());
    for (bool jpn : {false, true}) {
        g.langJpn = jpn;
        // Each pass lasts one frame plus a full turn, so it begins just after the banner has moved
        // on. Three passes cover the three promotions, and the second language starts again at the
        // first.
        for (int promo = 0; promo < 3; ++promo) {
            SCOPED_TRACE(std::string(jpn ? "ja" : "en") + " promotion " + std::to_string(promo));
            frames(1);
            std::vector<engine::Label*> labels = labelink::shownLabels();
            EXPECT_GE(labels.size(), 3u); // title, line, badge
            for (float scale : labelink::kWindowScales) labelink::expectWholeAt(labels, scale);
            seconds(HouseAds::kBannerTurnSeconds);
        }
    }
}

// Runs the same ad twice, closed once by a tap and once by its own countdown. Each pass then shows
// the ad prepared meanwhile and closes that one with Back, so the next pass has to load again.
TEST_F(HouseAdsTest, InterstitialClosesOnATapOrByItself) {
    int touches = 0;
    countSceneTouches(&touches);
    for (bool byTap : {true, false}) {
        SCOPED_TRACE(byTap);
        load(kInteAd);
        ads.show(kInteAd);
        EXPECT_EQ(listener.take(), (Events{"present gameover"}));
        EXPECT_EQ(ads.fullScreenSlot(), kInteAd);
        EXPECT_FALSE(ads.isReady(kInteAd)) << "the shown ad is used up";
        EXPECT_TRUE(shows("Tap to close"));
        EXPECT_TRUE(shows("Closes in 5 s"));
        // The new ad arrives and is reported while the old one is up, but isReady() stays false
        // until that one closes. The check after closing finds it ready.
        ads.prepare(kInteAd); // the game prepares the next one at once
        seconds(1);
        EXPECT_TRUE(shows("Closes in 4 s"));
        EXPECT_EQ(listener.take(), (Events{"received gameover"}));
        EXPECT_FALSE(ads.isReady(kInteAd)) << "not while one is on screen";
        // Nothing of the keyboard reaches the screen below either.
        int presses = 0;
        engine::KeyPressListener kl;
        kl.onPressed = [&](const engine::KeyPress&) {
            ++presses;
            return true;
        };
        engine::director().runningScene()->addKeyPressListener(kl);
        engine::KeyPress five;
        five.code = engine::KeyCode::Digit;
        five.digit = 5;
        engine::director().queueKeyPress(five);
        frames(1);
        EXPECT_EQ(presses, 0);
        // This removes the touch counter along with the key listener, so the counter is added
        // again. Without the removal, the second pass would count each tap twice.
        engine::director().runningScene()->removeAllListeners();
        countSceneTouches(&touches);
        if (byTap) {
            shot("interstitial_en");
            tap(Vec2(400, 1300));
            EXPECT_EQ(touches, 0) << "the screen below hears nothing";
        } else {
            // One second and one frame have already passed since show(), so this ends one frame
            // after the countdown, early enough for the tap that must be swallowed.
            seconds(HouseAds::kInterstitialSeconds - 1);
            tapJustAfterItClosedItself(touches);
        }
        EXPECT_EQ(listener.take(), (Events{"will-dismiss gameover", "did-dismiss gameover"}));
        EXPECT_EQ(ads.fullScreenSlot(), "");
        EXPECT_FALSE(shows("Tap to close"));
        EXPECT_TRUE(ads.isReady(kInteAd));
        ads.show(kInteAd);
        engine::director().queueKeyRelease(engine::Key::Back);
        frames(1);
        EXPECT_EQ(listener.take(), (Events{"present gameover", "will-dismiss gameover", "did-dismiss gameover"}));
    }
}

TEST_F(HouseAdsTest, ClipWatchedToTheEndRewardsOnce) {
    load(kRewardedAd);
    // The interstitial is loaded too, so when show(kInteAd) does nothing below, the running clip
    // is the reason and not a missing ad.
    load(kInteAd);
    ads.show(kRewardedAd);
    EXPECT_EQ(listener.take(), (Events{"present rewarded"}));
    EXPECT_TRUE(shows("5"));
    EXPECT_TRUE(shows("Watch to the end for 5 coins"));
    ads.show(kInteAd); // one full-screen ad at a time
    EXPECT_TRUE(listener.events.empty());
    seconds(2);
    EXPECT_TRUE(shows("3"));
    shot("clip_en");
    tap(Vec2(400, 700)); // a tap on the clip itself does not close it, nor does Enter
    engine::KeyPress enter;
    enter.code = engine::KeyCode::Enter;
    engine::director().queueKeyPress(enter);
    frames(1);
    // So far 120 frames, two for the tap, one for Enter and now 174 make 297, or 4.95 s: the clip
    // still shows 1 and has paid nothing. The next 12 frames reach 5.15 s and bring the reward.
    seconds(2.9);
    EXPECT_TRUE(shows("1"));
    EXPECT_TRUE(listener.events.empty());
    seconds(0.2);
    EXPECT_EQ(listener.take(), (Events{"reward rewarded coins 5"}));
    EXPECT_TRUE(shows("You got 5 coins!"));
    shot("clip_end_en");
    seconds(1);
    EXPECT_TRUE(listener.events.empty()) << "the reward comes once";
    engine::director().queueKeyPress(enter); // the thank-you card closes like a tap
    frames(1);
    EXPECT_EQ(listener.take(), (Events{"will-dismiss rewarded", "did-dismiss rewarded"}));

    // Left alone, the thank-you card closes by itself.
    load(kRewardedAd);
    ads.show(kRewardedAd);
    int touches = 0;
    countSceneTouches(&touches);
    // Covers the clip, the thank-you card and six frames more, so the whole sequence is recorded
    // without any input.
    seconds(HouseAds::kClipSeconds + HouseAds::kEndCardSeconds + 0.1);
    EXPECT_EQ(listener.take(),
              (Events{"present rewarded", "reward rewarded coins 5", "will-dismiss rewarded", "did-dismiss rewarded"}));
    tapJustAfterItClosedItself(touches);
}

// Leaves the clip after 4.5 s, half a second before the reward would come, by the button in the
// top right corner or by Back.
TEST_F(HouseAdsTest, ClipClosedEarlyPaysNothing) {
    enum How { CloseButton, BackKey };
    for (How how : {CloseButton, BackKey}) {
        SCOPED_TRACE(how);
        load(kRewardedAd);
        ads.show(kRewardedAd);
        seconds(4.5);
        if (how == CloseButton) {
            tap(Vec2(740, 1340));
        } else {
            engine::director().queueKeyRelease(engine::Key::Back);
            frames(1);
        }
        // Waits for another whole clip length, so a reward still running on after the close would
        // appear in the list.
        seconds(HouseAds::kClipSeconds);
        EXPECT_EQ(listener.take(), (Events{"present rewarded", "will-dismiss rewarded", "did-dismiss rewarded"}));
        EXPECT_EQ(ads.fullScreenSlot(), "");
    }
}

TEST_F(HouseAdsTest, JapaneseTexts) {
    g.langJpn = true;
    load(kInteAd);
    ads.show(kInteAd);
    EXPECT_TRUE(shows("Puzzora Sudoku"));
    EXPECT_TRUE(shows("タップして閉じる"));
    EXPECT_TRUE(shows("5秒後に閉じます"));
    shot("interstitial_ja");
    // The interstitial has to be closed first, as the clip would not show while another
    // full-screen ad is up.
    tap(Vec2(400, 700));
    load(kRewardedAd);
    ads.show(kRewardedAd);
    EXPECT_TRUE(shows("最後まで見るとコイン5枚"));
    seconds(2);
    shot("clip_ja");
    // With the 2 s before, this makes 5.1 s, just past the end of the clip.
    seconds(3.1);
    EXPECT_TRUE(shows("コイン5枚ゲット！"));
    shot("clip_end_ja");
}
