/*
 * Turns ad events into game actions: shows the banner on arrival, reloads a full-screen slot as it
 * closes, and passes a reward to one screen. startAds() sets the listener before preparing,
 * because a provider may load at once and report it inside prepare().
 */
#include "online/IMListener.h"

#include "app/Global.h"
#include "play/GameLayer.h"
#include "screens/TopLayer.h"
#if __has_include("screens/LevelLayer.h")
#include "screens/LevelLayer.h"
#define VELVANE_HAVE_LEVEL_LAYER 1
#endif

namespace {

// Calls screen->onRewarded() when the screen's class has one; false when it
// has none (a screen still without its coin counter).
template <class T>
auto payTo(T* screen, int) -> decltype(screen->onRewarded(), bool()) {
    screen->onRewarded();
    return true;
}
// The literal 0 passed by callers is an int, so the other overload wins when T has onRewarded();
// otherwise it drops out and 0 converts to long.
template <class T>
bool payTo(T*, long) {
    return false;
}

}  // namespace

void IMListener::onAdReceived(const std::string& slot) {
    if (slot != kHomeBanner) return;
    adsKit().show(kHomeBanner);
    g.bannerShown = true;
}

void IMListener::onScreenWillDismiss(const std::string& slot) {
    if (slot == kInteAd || slot == kRewardedAd) adsKit().prepare(slot);
}

void IMListener::onReward(const std::string&, const std::string&, int) {
    if (g.gameLayer) {
        g.gameLayer->onRewarded();
        return;
    }
#ifdef VELVANE_HAVE_LEVEL_LAYER
    if (g.levelLayer) {
        payTo(g.levelLayer, 0);
        return;
    }
#endif
    if (g.topLayer) payTo(g.topLayer, 0);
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
