/*
 * Backs the coin offer from question to payout: the box asks, a Yes starts the video, and the
 * reward comes back later through the shared signal, separately from the value
 * watchRewardedVideo() returns.
 */
#include "online/Rewarded.h"

#include "app/Global.h"
#include "app/Texts.h"
#include "engine/Actions.h"
#include "engine/Label.h"
#include "online/AdsKit.h"
#include "ui/CMessageBox.h"

const char* rewardedOfferText(bool jpn) {
    return text(Text::RewardedOffer, jpn);
}

std::unique_ptr<CMessageBox> createRewardedOffer(const std::string& reason, bool jpn) {
    return CMessageBox::createWithMessage("Puzzora Sudoku", reason + rewardedOfferText(jpn), CMessageBox::kYesNo);
}

bool watchRewardedVideo() {
    AdsProvider& ads = adsKit();
    if (!ads.isReady(kRewardedAd)) return false;
    ads.show(kRewardedAd);
    // Must follow show(): HouseAds ignores prepare() while the slot still holds a loaded ad.
    ads.prepare(kRewardedAd);
    return true;
}

void popCoinLabel(engine::Label* coinLabel) {
    if (!coinLabel) return;
    coinLabel->setString(std::to_string(g.nCoin));
    // A pop still running would go on scaling the label alongside the new one.
    coinLabel->stopAllActions();
    coinLabel->setScale(3);
    coinLabel->runAction(engine::ScaleTo::create(0.3f, 1));
}

app::Signal<>& rewardEarned() {
    static app::Signal<> signal;
    return signal;
}
