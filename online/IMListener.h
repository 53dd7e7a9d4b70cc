// The game's listener for ad events: one instance for the whole run,
// registered with the active ads provider when the top screen is created.
//
//   "home" received          -> the banner is shown at once
//   "gameover" / "rewarded" about to be dismissed -> that slot is prepared again
//   reward                   -> published as rewardEarned() (online/Rewarded.h):
//                               kRewardCoins to the newest screen subscribed
//                               (the network's amount and currency are not used);
//                               with none, straight to the store, so a reward
//                               is never lost
// Every other event has no effect.
#pragma once

#include <string>

#include "online/AdsKit.h"

class IMListener : public AdKitListener {
public:
    void adViewDidReceiveAd(const std::string& slot) override;
    void adViewWillDismissScreen(const std::string& slot) override;
    void reward(const std::string& slot, const std::string& currency, int amount) override;
};

// The run's one listener.
IMListener& imListener();

// The screens' per-frame banner rule: while g.bannerShown is false and the
// "home" slot has an ad ready, show it and set g.bannerShown.
void showBannerWhenReady();

// The top screen's ad start: registers imListener() with the active provider,
// then prepares "home", "gameover" and "rewarded", in this order.
void startAds();
