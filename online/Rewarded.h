// The rewarded-video offer that the top, level and puzzle screens open from
// their coin buttons and coin shortages: a Yes/No message box titled with the
// game's name, an optional reason, then the offer. Yes shows the "rewarded"
// slot when an ad is ready and prepares the next one; coins are paid only
// when the ad network reports the reward: the listener publishes
// rewardEarned(), and the screen that takes it adds kRewardCoins, whatever
// amount the network names.
#pragma once

#include <memory>
#include <string>

#include "app/Signal.h"

class CMessageBox;
namespace engine {
class Label;
}

constexpr int kRewardCoins = 5;

// A watched video's reward. It goes to one screen only, the newest of those
// subscribed (the screen on show that offers videos: the puzzle screen over
// the level screen over the top screen), which adds kRewardCoins and shows
// them; with none subscribed the listener adds them to the store itself.
app::Signal<>& rewardEarned();

// "動画広告をみて、コインを5枚ゲット\nしますか？" / "Would you like to watch video ads\nand get 5 coins ?"
const char* rewardedOfferText(bool jpn);
// The offer box; the caller sets its closeCallback, adds it and keeps its
// dialog-open flag. nullptr when it cannot be built.
std::unique_ptr<CMessageBox> createRewardedOffer(const std::string& reason, bool jpn);
// The answer Yes: shows the video when one is ready (then prepares the next).
// True when a video was shown.
bool watchRewardedVideo();
// The end of a screen's reward, once it has added the coins: its coin
// label shows g.nCoin, at scale 3 shrinking back to 1 within 0.3 s.
void popCoinLabel(engine::Label* coinLabel);
