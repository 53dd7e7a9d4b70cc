#include "online/IMListener.h"

#include "app/Global.h"
#include "online/Rewarded.h"

void IMListener::adViewDidReceiveAd(const std::string& slot) {
    if (slot != kHomeBanner) return;
    adsKit().show(kHomeBanner);
    g.bannerShown = true;
}

void showBannerWhenReady() {
    if (g.bannerShown || !adsKit().isReady(kHomeBanner)) return;
    adsKit().show(kHomeBanner);
    g.bannerShown = true;
}

void IMListener::adViewWillDismissScreen(const std::string& slot) {
    if (slot == kInteAd || slot == kRewardedAd) adsKit().prepare(slot);
}

void IMListener::reward(const std::string&, const std::string&, int) {
    // The screen that takes it pays and shows the coins. With none, they go
    // to the store all the same, and the next screen that shows coins shows them.
    if (!rewardEarned().publishToNewest()) addCoins(kRewardCoins);
}

IMListener& imListener() {
    static IMListener listener;
    return listener;
}

void startAds() {
    AdsProvider& ads = adsKit();
    ads.setListener(&imListener());
    ads.prepare(kHomeBanner);
    ads.prepare(kInteAd);
    ads.prepare(kRewardedAd);
}
