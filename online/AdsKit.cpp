/*
 * Holds the active ads and analytics providers in two owning slots, each filled with a default on
 * first use. Installing a provider destroys the one before it, so a reference obtained earlier
 * must not be kept across the change.
 */
#include "online/AdsKit.h"

#include "engine/Engine.h"

void LocalLogAnalytics::reportScreen(const std::string& screenName) { queued_.push_back(screenName); }

void LocalLogAnalytics::dispatch() {
    for (const std::string& s : queued_) {
        engine::engine().platform().log("analytics: screen " + s);
        sent_.push_back(s);
    }
    queued_.clear();
}

namespace {
std::unique_ptr<AdsProvider>& adsSlot() {
    static std::unique_ptr<AdsProvider> p;
    return p;
}
std::unique_ptr<AnalyticsService>& analyticsSlot() {
    static std::unique_ptr<AnalyticsService> p;
    return p;
}
} // namespace

AdsProvider& adsKit() {
    auto& p = adsSlot();
    // After a nullptr install the slot is empty, so the next call builds a new NoAds without a
    // listener.
    if (!p) p = std::make_unique<NoAds>();
    return *p;
}

AnalyticsService& analytics() {
    auto& p = analyticsSlot();
    if (!p) p = std::make_unique<LocalLogAnalytics>();
    return *p;
}

void setAdsProvider(std::unique_ptr<AdsProvider> provider) { adsSlot() = std::move(provider); }
void setAnalytics(std::unique_ptr<AnalyticsService> service) { analyticsSlot() = std::move(service); }
