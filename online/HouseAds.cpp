#include "online/HouseAds.h"

#include <cmath>

#include "app/Builders.h"
#include "app/Global.h"
#include "app/Texts.h"
#include "engine/Actions.h"
#include "engine/DrawNode.h"
#include "engine/Engine.h"
#include "engine/Label.h"

using engine::Color3B;
using engine::Color4B;
using engine::Vec2;

namespace {

// More of the game's palette (the background and title bar colours come from
// app/Global.h): a darker bar green, the board's shading and the title ink.
constexpr Color3B kBarDark{0, 120, 96};
constexpr Color3B kShade{224, 224, 224};
constexpr Color3B kInk{66, 0, 0};

constexpr float kProgressWidth = 560; // the clip's progress bar
// The overlay's z-orders: the banner below the full-screen ads.
constexpr int kBannerZ = 1;
constexpr int kFullScreenZ = 2;

// One promotion of the game's own modes.
struct Promo {
    Text title;
    Text line;
};
constexpr Promo kPromos[] = {
    {Text::DailyTitle, Text::PromoDailyLine},
    {Text::DailyChallengeTitle, Text::PromoChallengeLine},
    {Text::ModePacks, Text::PromoPacksLine},
};
constexpr int kPromoCount = static_cast<int>(sizeof kPromos / sizeof kPromos[0]);

const char* promoTitle(const Promo& p) { return text(p.title); }
const char* promoLine(const Promo& p) { return text(p.line); }
const char* adBadge() { return text(Text::AdBadge); }
const char* gameName() { return text(Text::AppTitle); }

// The digits of the block drawn in the ads, read left to right, top down.
constexpr int kBlockDigits[9] = {5, 3, 4, 6, 7, 2, 1, 9, 8};

engine::Label* addBoldLabel(engine::Node* parent, const std::string& text, Vec2 pos, Color3B colour, float size,
                            int z, Vec2 anchor = Vec2(0.5f, 0.5f)) {
    auto label = engine::Label::createWithTTF(text, "Arial Bold.ttf", size);
    label->setTextColor(Color4B(colour));
    label->setAnchorPoint(anchor);
    label->setPosition(pos);
    return parent->addChild(std::move(label), z);
}

// A 3 x 3 block of a Sudoku board, `side` points wide, centred on `centre`,
// showing its first `digits` digits. Returns the block's node; digit k is
// its child named "d<k>".
engine::Node* addBlock(engine::Node* parent, Vec2 centre, float side, int digits, int z) {
    auto blockNode = engine::Node::create();
    engine::Node* block = parent->addChild(std::move(blockNode), z);
    block->setPosition(centre);
    addRectSprite(block, Color3B::white(), Vec2(0, 0), side, side, 0);
    float cell = side / 3;
    auto grid = engine::DrawNode::create();
    engine::Color4F black(Color4B(0, 0, 0, 255));
    for (int i = 0; i <= 3; ++i) {
        float w = (i == 0 || i == 3) ? 3.f : 1.f;
        float t = -side / 2 + cell * i;
        grid->drawSegment(Vec2(-side / 2, t), Vec2(side / 2, t), w, black);
        grid->drawSegment(Vec2(t, -side / 2), Vec2(t, side / 2), w, black);
    }
    block->addChild(std::move(grid), 2);
    for (int k = 0; k < 9; ++k) {
        Vec2 p(-side / 2 + cell * (k % 3 + 0.5f), side / 2 - cell * (k / 3 + 0.5f));
        auto* l = addLabel(block, std::to_string(kBlockDigits[k]), p, g_lightBlue400.rgb(), cell * 0.7f, 1);
        l->setName("d" + std::to_string(k));
        l->setVisible(k < digits);
    }
    return block;
}

bool isFullScreenSlot(const std::string& slot) { return slot == kInteAd || slot == kRewardedAd; }

} // namespace

HouseAds::~HouseAds() {
    // The overlay belongs to the director; take our node out when it is
    // still there (the provider can be replaced while the engine runs).
    if (overlay_ && engine::director().overlay() == overlay_ && root_) root_->removeFromParent();
}

int64_t HouseAds::now() const { return engine::engine().clock().nowMicros(); }

void HouseAds::init() { overlayRoot(); }

engine::Node* HouseAds::overlayRoot() {
    engine::Director& d = engine::director();
    if (overlay_ && d.overlay() == overlay_ && root_) return root_;
    // First use, or someone replaced the overlay: everything we drew is gone.
    banner_ = nullptr;
    full_ = nullptr;
    fullSlot_.clear();
    if (!d.overlay()) d.setOverlay(engine::Scene::create());
    overlay_ = d.overlay();
    root_ = overlay_->addChild(engine::Node::create());
    root_->scheduleUpdate([this](float) { tick(); });
    // Just after a full-screen ad closed by itself, touches end here.
    engine::TouchListener late;
    late.swallow = true;
    late.onBegan = [this](const engine::Touch&) { return !full_ && now() < takeTouchesUntilMicros_; };
    root_->addTouchListener(late);
    return root_;
}

void HouseAds::prepare(const std::string& slot) {
    if (slot != kHomeBanner && !isFullScreenSlot(slot)) return;
    overlayRoot(); // its update finishes the load
    SlotState& s = slots_[slot];
    if (s.loaded || s.loadDoneMicros >= 0) return; // ready, or on its way
    s.loadDoneMicros = now() + static_cast<int64_t>(kLoadSeconds * 1e6);
}

bool HouseAds::isReady(const std::string& slot) const {
    auto it = slots_.find(slot);
    if (it == slots_.end() || !it->second.loaded) return false;
    if (slot == kHomeBanner) return banner_ == nullptr;
    return full_ == nullptr;
}

void HouseAds::show(const std::string& slot) {
    if (!isReady(slot)) return;
    slots_[slot].loaded = false;
    if (slot == kHomeBanner) showBanner();
    else if (slot == kInteAd) showInterstitial();
    else if (slot == kRewardedAd) showClip();
}

// ----- per frame -----

void HouseAds::tick() {
    int64_t t = now();
    engine::Director& d = engine::director();
    for (auto& [slot, s] : slots_) {
        if (s.loadDoneMicros >= 0 && t < s.loadDoneMicros) d.wakeBy(s.loadDoneMicros);
        if (s.loadDoneMicros < 0 || t < s.loadDoneMicros) continue;
        s.loadDoneMicros = -1;
        s.loaded = true;
        std::string name = slot; // the listener may prepare or show at once
        if (listener_) listener_->adViewDidReceiveAd(name);
    }
    if (banner_ && (t >= bannerTurnMicros_ || bannerJpn_ != g.langJpn)) {
        if (t >= bannerTurnMicros_) bannerPromo_ = (bannerPromo_ + 1) % kPromoCount;
        drawBannerPromo();
    }
    if (banner_) d.wakeBy(bannerTurnMicros_);
    if (!full_) return;
    d.stayAwake(); // a full-screen ad counts down
    if (fullSlot_ == kInteAd) updateInterstitial(t);
    else updateClip(t);
}

void HouseAds::updateInterstitial(int64_t t) {
    double shown = static_cast<double>(t - fullShownMicros_) / 1e6;
    if (shown >= kInterstitialSeconds) {
        closeFullScreen(true);
        return;
    }
    int left = static_cast<int>(std::ceil(kInterstitialSeconds - shown));
    if (closesIn_)
        closesIn_->setString(textf(Text::AdClosesIn, {std::to_string(left)}));
}

// ----- banner -----

void HouseAds::showBanner() {
    engine::Node* root = overlayRoot();
    banner_ = root->addChild(engine::Node::create(), kBannerZ);
    bannerPromo_ = 0;
    drawBannerPromo();
}

void HouseAds::drawBannerPromo() {
    banner_->removeAllChildren();
    bannerJpn_ = g.langJpn;
    bannerTurnMicros_ = now() + static_cast<int64_t>(kBannerTurnSeconds * 1e6);
    const Promo& p = kPromos[bannerPromo_];
    banner_->addChild(engine::ColorLayer::create(g_titleBarColor, 800, HouseAds::kBannerHeight), 0);
    banner_->addChild(engine::ColorLayer::create(g_bgColor, 800, 3), 1)->setPosition(0, HouseAds::kBannerHeight - 3);
    addBlock(banner_, Vec2(60, 39), 60, 9, 1);
    addBoldLabel(banner_, promoTitle(p), Vec2(110, 53), Color3B::white(), 30, 1, Vec2(0, 0.5f));
    addLabelLeft(banner_, promoLine(p), Vec2(110, 22), g_bgColor.rgb(), 22, 1);
    // The badge that tells an ad from the game.
    addRectSprite(banner_, g_bgColor.rgb(), Vec2(760, 58), 56, 26, 1);
    addLabel(banner_, adBadge(), Vec2(760, 58), kBarDark, 18, 2);
    // Dots: which of the promotions this is.
    for (int i = 0; i < kPromoCount; ++i)
        addRectSprite(banner_, i == bannerPromo_ ? Color3B::white() : kBarDark, Vec2(736 + 24 * i, 22), 12, 12, 1);
}

// ----- full-screen ads -----

engine::Node* HouseAds::openFullScreen(const std::string& slot) {
    engine::Node* root = overlayRoot();
    fullSlot_ = slot;
    full_ = root->addChild(engine::Node::create(), kFullScreenZ);
    full_->setContentSize(engine::Size(800, 1400));
    fullShownMicros_ = now();
    closesIn_ = nullptr;
    countdown_ = nullptr;
    clipBlock_ = nullptr;
    clipProgress_ = nullptr;
    // Everything under a full-screen ad is out of reach while it shows.
    engine::TouchListener touch;
    touch.swallow = true;
    touch.onBegan = [](const engine::Touch&) { return true; };
    touch.onEnded = [this](const engine::Touch& t) { onFullScreenTap(t.location.x, t.location.y); };
    full_->addTouchListener(touch);
    engine::KeyListener keys;
    keys.swallow = true;
    keys.onReleased = [this](engine::Key k) {
        if (k == engine::Key::Back) closeFullScreen();
    };
    full_->addKeyListener(keys);
    // The desktop keys (digits, arrows, editing) do not reach the game either;
    // Enter or Space does what a tap anywhere does (closes the interstitial
    // and the clip's thank-you card, not the clip itself).
    engine::KeyPressListener presses;
    presses.onPressed = [this](const engine::KeyPress& k) {
        if (k.code == engine::KeyCode::Enter || k.code == engine::KeyCode::Space) onFullScreenTap(400, 700);
        return true;
    };
    full_->addKeyPressListener(presses);
    if (listener_) listener_->adViewWillPresentScreen(slot);
    return full_;
}

void HouseAds::closeFullScreen(bool byItself) {
    if (!full_) return;
    if (byItself) takeTouchesUntilMicros_ = now() + static_cast<int64_t>(kAfterCloseSeconds * 1e6);
    std::string slot = fullSlot_;
    if (listener_) listener_->adViewWillDismissScreen(slot);
    if (full_) full_->removeFromParent();
    full_ = nullptr;
    closesIn_ = countdown_ = nullptr;
    clipBlock_ = nullptr;
    clipProgress_ = nullptr;
    fullSlot_.clear();
    if (listener_) listener_->adViewDidDismissScreen(slot);
}

void HouseAds::onFullScreenTap(float x, float y) {
    if (fullSlot_ == kInteAd) {
        closeFullScreen();
        return;
    }
    // The clip: only its close button until the end, anywhere afterwards.
    bool onClose = x >= 680 && y >= 1280;
    if (clipPaid_ || onClose) closeFullScreen();
}

void HouseAds::showInterstitial() {
    engine::Node* n = openFullScreen(kInteAd);
    const Promo& p = kPromos[interstitialPromo_];
    interstitialPromo_ = (interstitialPromo_ + 1) % kPromoCount;
    n->addChild(engine::ColorLayer::create(Color4B(0, 0, 0, 185), 800, 1400), 0);
    // The card: 640 x 860, centred, in the screens' colours.
    constexpr float kCardW = 640, kCardH = 860, kCardY = 720;
    float top = kCardY + kCardH / 2;
    addRectSprite(n, Color3B::white(), Vec2(400, kCardY), kCardW + 8, kCardH + 8, 1);
    addRectSprite(n, g_bgColor.rgb(), Vec2(400, kCardY), kCardW, kCardH, 1);
    addRectSprite(n, g_titleBarColor.rgb(), Vec2(400, top - 50), kCardW, 100, 2);
    addLabel(n, gameName(), Vec2(400, top - 50), Color3B::white(), 44, 3);
    addRectSprite(n, Color3B::white(), Vec2(400 + kCardW / 2 - 44, top - 120), 56, 26, 2);
    addLabel(n, adBadge(), Vec2(400 + kCardW / 2 - 44, top - 120), kBarDark, 18, 3);
    addBlock(n, Vec2(400, kCardY + 90), 300, 9, 2);
    addBoldLabel(n, promoTitle(p), Vec2(400, kCardY - 140), kInk, 48, 2);
    addLabel(n, promoLine(p), Vec2(400, kCardY - 200), Color3B::black(), 30, 2);
    addRectSprite(n, g_titleBarColor.rgb(), Vec2(400, kCardY - kCardH / 2 + 70), 400, 80, 2);
    addLabel(n, text(Text::AdTapToClose), Vec2(400, kCardY - kCardH / 2 + 70), Color3B::white(),
             32, 3);
    closesIn_ = addLabel(n, "", Vec2(400, kCardY - kCardH / 2 - 40), Color3B::white(), 26, 2);
    updateInterstitial(now());
}

void HouseAds::showClip() {
    engine::Node* n = openFullScreen(kRewardedAd);
    clipPaid_ = false;
    clipDigitsShown_ = 0;
    n->addChild(engine::ColorLayer::create(g_bgColor, 800, 1400), 0);
    n->addChild(engine::ColorLayer::create(g_titleBarColor, 800, 120), 1)->setPosition(0, 1280);
    addLabel(n, gameName(), Vec2(400, 1340), Color3B::white(), 44, 2);
    addRectSprite(n, g_bgColor.rgb(), Vec2(60, 1340), 56, 26, 2);
    addLabel(n, adBadge(), Vec2(60, 1340), kBarDark, 18, 3);
    // The close button, top right: closing before the end pays nothing.
    addSprite(n, "close_outline_gray.png", Vec2(740, 1340), 64, 64, 2);
    addBoldLabel(n, text(Text::AdWatchForCoins), Vec2(400, 1170), kInk, 40, 2);
    clipBlock_ = addBlock(n, Vec2(400, 760), 420, 0, 2);
    // The countdown, in a circle like the coin buttons'.
    addSprite(n, "circle_outline_black.png", Vec2(400, 330), 150, 150, 2);
    countdown_ = addBoldLabel(n, std::to_string(kClipSeconds), Vec2(400, 330), Color3B::black(), 64, 3);
    // A bar that fills as the clip plays.
    n->addChild(engine::ColorLayer::create(Color4B(kShade), kProgressWidth, 12), 2)->setPosition(400 - kProgressWidth / 2, 180);
    clipProgress_ = n->addChild(engine::ColorLayer::create(g_titleBarColor, kProgressWidth, 12), 3); // sized by updateClip
    clipProgress_->setPosition(400 - kProgressWidth / 2, 180);
    updateClip(now());
}

void HouseAds::updateClip(int64_t t) {
    if (clipPaid_) {
        if (static_cast<double>(t - clipPaidMicros_) / 1e6 >= kEndCardSeconds) closeFullScreen(true);
        return;
    }
    double shown = static_cast<double>(t - fullShownMicros_) / 1e6;
    if (shown >= kClipSeconds) {
        finishClip();
        return;
    }
    int left = static_cast<int>(std::ceil(kClipSeconds - shown));
    if (countdown_) countdown_->setString(std::to_string(left));
    if (clipProgress_)
        clipProgress_->setContentSize(engine::Size(static_cast<float>(kProgressWidth * shown / kClipSeconds), 12));
    // The block fills in, one digit every half second; each pops in.
    int digits = std::min(9, static_cast<int>(shown / 0.5) + 1);
    for (; clipBlock_ && clipDigitsShown_ < digits; ++clipDigitsShown_) {
        engine::Node* d = clipBlock_->childByName("d" + std::to_string(clipDigitsShown_));
        if (!d) continue;
        d->setVisible(true);
        d->setScale(1.5f);
        d->runAction(engine::ScaleTo::create(0.25f, 1));
    }
}

void HouseAds::finishClip() {
    clipPaid_ = true;
    clipPaidMicros_ = now();
    // The end card, then the reward: the listener may pay at once.
    engine::Node* n = full_;
    n->addChild(engine::ColorLayer::create(Color4B(0, 0, 0, 150), 800, 1400), 10);
    addRectSprite(n, Color3B::white(), Vec2(400, 760), 568, 428, 11);
    addRectSprite(n, g_bgColor.rgb(), Vec2(400, 760), 560, 420, 11);
    addSprite(n, "circle_outline_black.png", Vec2(400, 840), 150, 150, 12);
    addBoldLabel(n, "+5", Vec2(400, 840), Color3B::black(), 56, 13);
    addBoldLabel(n, text(Text::AdGotCoins), Vec2(400, 700), kInk, 44, 12);
    addLabel(n, text(Text::AdTapToClose), Vec2(400, 620), Color3B::black(), 28, 12);
    if (countdown_) countdown_->setString("0");
    if (clipProgress_) clipProgress_->setContentSize(engine::Size(kProgressWidth, 12));
    std::string slot = kRewardedAd;
    if (listener_) listener_->reward(slot, "coins", 5);
}
