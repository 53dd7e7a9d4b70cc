// The game's own ads: nothing is fetched, everything is drawn here with the
// engine's nodes in the game's colours, on the director's overlay (above
// every scene, as a phone shows ads in views of their own).
//
//   "home"      a banner strip 800 x kBannerHeight along the bottom edge, where the
//               screens keep no controls. It promotes the game's own modes
//               (the daily questions, the daily challenge, the packs), a new
//               one every kBannerTurnSeconds. It takes no touches; once shown
//               it stays for the run.
//   "gameover"  an interstitial card over a dimmed screen, closed by a tap,
//               the Back key, or by itself after kInterstitialSeconds.
//   "rewarded"  a clip of kClipSeconds with a countdown and a board block
//               filling in; at its end the reward is sent once and a thank-you
//               card shows until a tap (or kEndCardSeconds). The close button
//               or the Back key before the end closes it with no reward.
// An ad that closes by itself goes on taking the touches that begin within
// kAfterCloseSeconds, so the tap meant for it presses nothing below.
//
// Events reach the listener on the main thread (from show() or the overlay's
// per-frame update), in the order the phone kits send them:
//   prepare(slot)  ... kLoadSeconds later: adViewDidReceiveAd(slot)
//   show(full-screen slot): adViewWillPresentScreen, [reward once, for a clip
//   watched to its end], adViewWillDismissScreen, adViewDidDismissScreen.
// A full-screen ad uses up its loaded ad; prepare() loads the next one, also
// while the ad is still on screen. show() of a slot with nothing loaded, or
// of a full-screen ad while another is showing, does nothing.
#pragma once

#include <cstdint>
#include <map>
#include <string>

#include "online/AdsKit.h"

namespace engine {
class Label;
class Node;
class Scene;
} // namespace engine

class HouseAds : public AdsProvider {
public:
    static constexpr double kLoadSeconds = 0.5;
    // Low enough to leave the lowest text of the screens readable: the
    // puzzle screen's hint panel runs down to y = 86 with four lines.
    static constexpr float kBannerHeight = 80;
    static constexpr double kBannerTurnSeconds = 8;
    static constexpr double kInterstitialSeconds = 5;
    static constexpr int kClipSeconds = 5;
    static constexpr double kEndCardSeconds = 2;
    // A full-screen ad that closes by itself still takes the touches that
    // begin this soon after: a tap meant to close it that lands just after it
    // went does not press the button under it.
    static constexpr double kAfterCloseSeconds = 0.5;

    ~HouseAds() override;

    const char* name() const override { return "house"; }
    void initFront() override {}
    void init() override;
    void setListener(AdKitListener* listener) override { listener_ = listener; }
    void prepare(const std::string& slot) override;
    bool isReady(const std::string& slot) const override;
    void show(const std::string& slot) override;

    // What is on screen (tests, the driver).
    bool bannerShown() const { return banner_ != nullptr; }
    // kInteAd or kRewardedAd while a full-screen ad shows, else empty.
    const std::string& fullScreenSlot() const { return fullSlot_; }

private:
    struct SlotState {
        bool loaded = false;
        int64_t loadDoneMicros = -1; // a load in progress ends then; -1: none
    };

    void tick();
    engine::Node* overlayRoot();
    void showBanner();
    void drawBannerPromo();
    void showInterstitial();
    void showClip();
    engine::Node* openFullScreen(const std::string& slot);
    void closeFullScreen(bool byItself = false);
    void onFullScreenTap(float x, float y);
    void updateInterstitial(int64_t now);
    void updateClip(int64_t now);
    void finishClip();
    int64_t now() const;

    AdKitListener* listener_ = nullptr;
    std::map<std::string, SlotState> slots_;

    engine::Scene* overlay_ = nullptr; // the director's overlay, made on first use
    engine::Node* root_ = nullptr;     // our node in it; its update drives every timer

    engine::Node* banner_ = nullptr;
    int bannerPromo_ = 0;
    bool bannerJpn_ = false;
    int64_t bannerTurnMicros_ = 0;

    std::string fullSlot_;
    engine::Node* full_ = nullptr;
    int64_t fullShownMicros_ = 0;
    int64_t takeTouchesUntilMicros_ = 0; // after a close by itself
    int interstitialPromo_ = 0;
    engine::Label* closesIn_ = nullptr;

    // The clip.
    engine::Label* countdown_ = nullptr;
    engine::Node* clipBlock_ = nullptr;
    engine::Node* clipProgress_ = nullptr;
    int clipDigitsShown_ = 0;
    bool clipPaid_ = false;
    int64_t clipPaidMicros_ = 0;
};
