// The ads and analytics kit, as the game sees it.
//
// Ads: three slots named by kHomeBanner ("home", banner), kInteAd
// ("gameover", interstitial) and kRewardedAd ("rewarded", rewarded video).
// The game prepares a slot, asks whether it is ready, shows it, and hears
// what happened through one AdKitListener. Every event reaches the listener
// on the main thread.
//
// Analytics: screen views reported by name and sent in a batch.
//
// One provider of each is active at a time (adsKit(), analytics()). The
// defaults are NoAds (no ad is ever ready) and LocalLogAnalytics (below).
// The game and the driver choose the ads provider with --ads (makeAdsProvider
// in online/HouseAds.h); tests install their own before the app launches.
#pragma once

#include <memory>
#include <string>
#include <vector>

// Receives the ad events of every slot, on the main thread. A game relies on
// three of them: adViewDidReceiveAd after each successful load,
// adViewWillDismissScreen when a full-screen ad closes, and reward exactly
// once for a rewarded video watched to its end (before it closes).
class AdKitListener {
public:
    virtual ~AdKitListener() = default;
    virtual void adViewDidReceiveAd(const std::string& slot) { (void)slot; }
    virtual void adViewDidFailToReceiveAdWithError(const std::string& slot, const std::string& message) {
        (void)slot;
        (void)message;
    }
    virtual void adViewWillPresentScreen(const std::string& slot) { (void)slot; }
    virtual void adViewDidDismissScreen(const std::string& slot) { (void)slot; }
    virtual void adViewWillDismissScreen(const std::string& slot) { (void)slot; }
    virtual void adViewWillLeaveApplication(const std::string& slot) { (void)slot; }
    // A rewarded video was watched to the end: exactly once per video.
    virtual void reward(const std::string& slot, const std::string& currency, int amount) {
        (void)slot;
        (void)currency;
        (void)amount;
    }
};

class AdsProvider {
public:
    virtual ~AdsProvider() = default;
    virtual const char* name() const = 0;
    // Start-up, in this order: the front, then the kit's own ad layer.
    virtual void initFront() = 0;
    virtual void init() = 0;
    // The one listener (not owned; nullptr to stop hearing).
    virtual void setListener(AdKitListener* listener) = 0;
    // Starts loading the slot's ad; completion arrives as an event.
    virtual void prepare(const std::string& slot) = 0;
    // True only when show(slot) would succeed now.
    virtual bool isReady(const std::string& slot) const = 0;
    virtual void show(const std::string& slot) = 0;
};

// No ads at all: nothing is ever ready, show() does nothing, no events.
class NoAds : public AdsProvider {
public:
    const char* name() const override { return "none"; }
    void initFront() override {}
    void init() override {}
    void setListener(AdKitListener* listener) override { listener_ = listener; }
    void prepare(const std::string&) override {}
    bool isReady(const std::string&) const override { return false; }
    void show(const std::string&) override {}

    AdKitListener* listener() const { return listener_; }

private:
    AdKitListener* listener_ = nullptr;
};

class AnalyticsService {
public:
    virtual ~AnalyticsService() = default;
    virtual const char* name() const = 0;
    virtual void init() = 0;
    virtual void reportScreen(const std::string& screenName) = 0;
    // Sends the queued reports.
    virtual void dispatch() = 0;
};

// Analytics that stay on the machine. Reports queue until dispatch(); then,
// when the environment variable VELVANE_ANALYTICS_LOG names a file, each is
// appended to it as one line "YYYY-MM-DD HH:MM:SS<TAB>screen name" (local
// time of the engine's clock). Without the variable nothing is written.
// The last kKeptReports sent stay readable in sent() (tests, the driver).
class LocalLogAnalytics : public AnalyticsService {
public:
    static constexpr std::size_t kKeptReports = 256;

    const char* name() const override { return "local-log"; }
    void init() override {}
    void reportScreen(const std::string& screenName) override;
    void dispatch() override;

    const std::vector<std::string>& queued() const { return queued_; }
    const std::vector<std::string>& sent() const { return sent_; }

private:
    std::vector<std::string> queued_;
    std::vector<std::string> sent_;
};

// A new ads provider by its name: "none" (NoAds), "house" (HouseAds, the
// game's own ads) or "scripted" (ScriptedAds, events decided by tests);
// nullptr for any other name.
std::unique_ptr<AdsProvider> makeAdsProvider(const std::string& name);
inline constexpr const char kAdsChoices[] = "none|house|scripted";

// The active providers (made on first use: NoAds, LocalLogAnalytics).
AdsProvider& adsKit();
AnalyticsService& analytics();
// Replaces the active provider (nullptr: back to the default). Install
// before the app launches; a listener set on the old provider is not moved.
void setAdsProvider(std::unique_ptr<AdsProvider> provider);
void setAnalytics(std::unique_ptr<AnalyticsService> service);
