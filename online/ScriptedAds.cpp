/*
 * Plays an ad network in memory: load() marks a slot ready, show() uses that ad up and sends its
 * whole event sequence before returning, and the log keeps the requests for the counters to
 * search.
 */
#include "online/ScriptedAds.h"

void ScriptedAds::prepare(const std::string& slot) {
    log_.push_back("prepare " + slot);
    auto it = loadOnPrepare_.find(slot);
    if (it != loadOnPrepare_.end() && it->second) load(slot);
}

bool ScriptedAds::isReady(const std::string& slot) const {
    auto it = ready_.find(slot);
    return it != ready_.end() && it->second;
}

void ScriptedAds::show(const std::string& slot) {
    // Logged before the readiness check, so shownCount() also counts requests that found nothing
    // loaded.
    log_.push_back("show " + slot);
    if (!isReady(slot)) return;
    // Cleared before the events: a listener that prepares again on dismissal may load at once, and
    // clearing later would wipe that new ad.
    ready_[slot] = false;
    if (!listener_) return;
    listener_->adViewWillPresentScreen(slot);
    if (slot == "rewarded" && rewardOnShow_) listener_->reward(slot, "coins", rewardAmount_);
    listener_->adViewWillDismissScreen(slot);
    listener_->adViewDidDismissScreen(slot);
}

void ScriptedAds::load(const std::string& slot) {
    ready_[slot] = true;
    if (listener_) listener_->adViewDidReceiveAd(slot);
}

int ScriptedAds::shownCount(const std::string& slot) const {
    int n = 0;
    for (const auto& l : log_) n += l == "show " + slot;
    return n;
}

int ScriptedAds::preparedCount(const std::string& slot) const {
    int n = 0;
    for (const auto& l : log_) n += l == "prepare " + slot;
    return n;
}
