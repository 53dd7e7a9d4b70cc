// An ads provider whose behaviour the test decides: which slots have an ad
// loaded, whether preparing a slot loads it at once, and whether a shown
// rewarded video pays. Every call is recorded so tests can see what the game
// asked for. Events reach the listener synchronously, as the main thread
// would deliver them.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "online/AdsKit.h"

class ScriptedAds : public AdsProvider {
public:
    const char* name() const override { return "scripted"; }
    void initFront() override { log_.push_back("initFront"); }
    void init() override { log_.push_back("init"); }
    void setListener(AdKitListener* listener) override { listener_ = listener; }
    void prepare(const std::string& slot) override;
    bool isReady(const std::string& slot) const override;
    void show(const std::string& slot) override;

    // ---- script ----
    // An ad arrives for `slot` now (adViewDidReceiveAd is sent).
    void load(const std::string& slot);
    // prepare(slot) loads at once when on (default off: nothing loads).
    void setLoadOnPrepare(const std::string& slot, bool on) { loadOnPrepare_[slot] = on; }
    // A shown rewarded video pays `amount` of `currency` (default: pays 5 "coins").
    void setRewardOnShow(bool on, int amount = 5) { rewardOnShow_ = on; rewardAmount_ = amount; }

    // ---- record ----
    // "prepare <slot>", "show <slot>", "initFront", "init" in call order.
    const std::vector<std::string>& log() const { return log_; }
    int shownCount(const std::string& slot) const;
    int preparedCount(const std::string& slot) const;
    void clearLog() { log_.clear(); }
    AdKitListener* listener() const { return listener_; }

private:
    AdKitListener* listener_ = nullptr;
    std::map<std::string, bool> ready_;
    std::map<std::string, bool> loadOnPrepare_;
    bool rewardOnShow_ = true;
    int rewardAmount_ = 5;
    std::vector<std::string> log_;
};
