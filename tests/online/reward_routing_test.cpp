// Where the coins of a watched video go: the first of the puzzle, level and
// top screens that exists, and the store when none does. The ad network's
// amount is never used.
#include "app/Global.h"
#include "app/Keys.h"
#include "app/ScreenLinks.h"
#include "online/IMListener.h"
#include "online/Rewarded.h"
#include "online/ScriptedAds.h"
#include "online_fixture.h"

using namespace onlinetest;

namespace {

// Each screen pays as the real ones do: the coins, then its label.
struct FakeTop : TopView {
    int paid = 0;
    void onRewarded() override {
        ++paid;
        addCoins(kRewardCoins);
    }
};
struct FakeLevel : LevelView {
    int paid = 0;
    void onRewarded() override {
        ++paid;
        addCoins(kRewardCoins);
    }
    void updateAllQuestions() override {}
    void updateProgress() override {}
};
struct FakeGame : GameView {
    int paid = 0;
    void onRewarded() override {
        ++paid;
        addCoins(kRewardCoins);
    }
    void onSettingsClosed() override {}
    void pauseForBackground() override {}
};

class RewardRoutingTest : public OnlineTest {
protected:
    void TearDown() override {
        setAdsProvider(nullptr);
        OnlineTest::TearDown();
    }
};

} // namespace

TEST_F(RewardRoutingTest, FirstLiveScreenOfPuzzleLevelTopThenTheStore) {
    struct Case {
        bool game, level, top;
        const char* paidBy;
    } cases[] = {
        {true, true, true, "game"},  {true, false, true, "game"}, {false, true, true, "level"},
        {false, false, true, "top"}, {false, false, false, "store"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.paidBy);
        FakeTop top;
        FakeLevel level;
        FakeGame game;
        g.topLayer = c.top ? &top : nullptr;
        g.levelLayer = c.level ? &level : nullptr;
        g.gameLayer = c.game ? &game : nullptr;
        setCoins(10);
        imListener().reward(kRewardedAd, "gems", 100); // another amount: still 5 coins
        std::string who = game.paid ? "game" : level.paid ? "level" : top.paid ? "top" : "store";
        EXPECT_EQ(who, c.paidBy);
        EXPECT_EQ(game.paid + level.paid + top.paid, who == "store" ? 0 : 1);
        EXPECT_EQ(g.nCoin, 15);
        EXPECT_EQ(keys::nCoin.get(), 15) << "stored at once";
    }
    g.topLayer = nullptr;
    g.levelLayer = nullptr;
    g.gameLayer = nullptr;
}

TEST_F(RewardRoutingTest, ListenerPreparesItsSlotsAndReloadsAfterEachFullScreenAd) {
    auto owned = std::make_unique<ScriptedAds>();
    ScriptedAds& ads = *owned;
    setAdsProvider(std::move(owned));
    startAds();
    EXPECT_EQ(ads.log(), (std::vector<std::string>{"prepare home", "prepare gameover", "prepare rewarded"}));
    EXPECT_EQ(ads.listener(), &imListener());
    ads.clearLog();
    ads.load(kHomeBanner); // the banner shows as soon as it arrives
    EXPECT_TRUE(g.bannerShown);
    EXPECT_EQ(ads.log(), (std::vector<std::string>{"show home"}));
    ads.clearLog();
    ads.load(kInteAd);
    ads.show(kInteAd);
    ads.load(kRewardedAd);
    setCoins(0);
    ads.setRewardOnShow(true, 1);
    EXPECT_TRUE(watchRewardedVideo());
    EXPECT_EQ(g.nCoin, 5);
    // Each dismissal prepares its slot again; Yes also prepares the next video.
    EXPECT_EQ(ads.preparedCount(kInteAd), 1);
    EXPECT_EQ(ads.preparedCount(kRewardedAd), 2);
    EXPECT_FALSE(watchRewardedVideo()) << "no video ready: nothing shows and nothing is paid";
    EXPECT_EQ(g.nCoin, 5);
}
