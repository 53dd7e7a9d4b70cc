// Where the coins of a watched video go: to the newest of the screens
// subscribed to rewardEarned() (the puzzle screen over the level screen over
// the top screen), to the store when none is. The ad network's amount is
// never used.
#include <map>

#include "app/Global.h"
#include "app/Keys.h"
#include "online/IMListener.h"
#include "online/Rewarded.h"
#include "online/ScriptedAds.h"
#include "online_fixture.h"

using namespace onlinetest;

namespace {

class RewardRoutingTest : public OnlineTest {
protected:
    void TearDown() override {
        setAdsProvider(nullptr);
        OnlineTest::TearDown();
    }
};

} // namespace

TEST_F(RewardRoutingTest, NewestSubscribedScreenThenTheStore) {
    struct Case {
        std::vector<std::string> built; // subscribed in this order, as the screens are pushed
        std::vector<std::string> left;  // unsubscribed again (Back, or the screen gone)
        const char* paidBy;
    } cases[] = {
        {{"top", "level", "game"}, {}, "game"},
        {{"top", "game"}, {}, "game"},
        {{"top", "level", "game"}, {"game"}, "level"}, // the puzzle screen left: the level screen under it
        {{"top", "level"}, {"level"}, "top"},
        {{"top", "level", "game"}, {"level", "game"}, "top"},
        {{}, {}, "store"},
        {{"top"}, {"top"}, "store"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.paidBy);
        std::vector<std::string> paid;
        std::map<std::string, app::Subscription> screens;
        // Each screen pays as the real ones do: the coins, then its label.
        for (const std::string& name : c.built)
            screens[name] = rewardEarned().subscribe([&paid, name] {
                paid.push_back(name);
                addCoins(kRewardCoins);
            });
        for (const std::string& name : c.left) screens[name].reset();
        setCoins(10);
        imListener().reward(kRewardedAd, "gems", 100); // another amount: still 5 coins
        EXPECT_EQ(paid, c.paidBy == std::string("store") ? std::vector<std::string>{}
                                                         : std::vector<std::string>{c.paidBy});
        EXPECT_EQ(g.nCoin, 15);
        EXPECT_EQ(keys::nCoin.get(), 15) << "stored at once";
    }
    EXPECT_EQ(rewardEarned().subscriberCount(), 0u) << "every subscription went with its screen";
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
