/*
 * Holds the active ads and analytics providers and queues screen reports until they are
 * dispatched. Each provider lives in a static slot that its accessor fills with a default when
 * empty and its setter replaces. Reports pass from the queue to an optional log file, then to a
 * bounded list of sent ones.
 */
#include "online/AdsKit.h"

#include <cstdio>
#include <cstdlib>

#include "engine/Engine.h"
#include "online/HouseAds.h"
#include "online/ScriptedAds.h"

void LocalLogAnalytics::reportScreen(const std::string& screenName) { queued_.push_back(screenName); }

void LocalLogAnalytics::dispatch() {
    if (queued_.empty()) return;
    const char* file = std::getenv("VELVANE_ANALYTICS_LOG");
    if (file && *file) {
        if (std::FILE* f = std::fopen(file, "a")) {
            engine::CalendarTime t = engine::engine().clock().localNow();
            for (const std::string& s : queued_)
                std::fprintf(f, "%04d-%02d-%02d %02d:%02d:%02d\t%s\n", t.year, t.month, t.day, t.hour, t.minute,
                             t.second, s.c_str());
            std::fclose(f);
        }
    }
    for (std::string& s : queued_) sent_.push_back(std::move(s));
    queued_.clear();
    // Drops the oldest first: with 300 kept, 44 go and 256 stay.
    if (sent_.size() > kKeptReports) sent_.erase(sent_.begin(), sent_.end() - kKeptReports);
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
    // Tested on every call, so a slot reset to nullptr gets a fresh default next time.
    if (!p) p = std::make_unique<NoAds>();
    return *p;
}

AnalyticsService& analytics() {
    auto& p = analyticsSlot();
    if (!p) p = std::make_unique<LocalLogAnalytics>();
    return *p;
}

// The old provider is destroyed here, so references from earlier adsKit() calls become invalid.
void setAdsProvider(std::unique_ptr<AdsProvider> provider) { adsSlot() = std::move(provider); }
void setAnalytics(std::unique_ptr<AnalyticsService> service) { analyticsSlot() = std::move(service); }

std::unique_ptr<AdsProvider> makeAdsProvider(const std::string& name) {
    if (name == "none") return std::make_unique<NoAds>();
    if (name == "house") return std::make_unique<HouseAds>();
    if (name == "scripted") return std::make_unique<ScriptedAds>();
    return nullptr;
}
