/*
 * Puts message boxes and the pause cover over the puzzle screen and takes them away again. Each
 * kind of box is created with its own close callback and handed to put, which shows it and reports
 * true; close removes it and reports false. The cover is separate from the boxes and reports
 * nothing through changed_. attach must have supplied the screen before anything is shown.
 */
#include "play/PuzzleDialogs.h"

#include <utility>

#include "app/Builders.h"
#include "engine/Label.h"
#include "engine/Node.h"
#include "online/Rewarded.h"
#include "play/GameTexts.h"
#include "play/SolvedCard.h"
#include "ui/CMessageBox.h"

using namespace engine;

namespace play {

void PuzzleDialogs::put(std::unique_ptr<CMessageBox> box) {
    // Z-order 27 lies above the pause cover (19) and its label (23).
    box_ = screen_->addChild(std::move(box), 27);
    if (changed_) changed_(true);
}

void PuzzleDialogs::message(const std::string& text) {
    auto box = CMessageBox::createWithMessage(appTitle(), text, CMessageBox::kOK);
    if (!box) return;
    // Closing only removes the box: the check's red digits stay until the
    // next view refresh (the next touch).
    box->closeCallback = [this](int) { close(); };
    put(std::move(box));
}

void PuzzleDialogs::ask(const std::string& question, std::function<void()> onYes) {
    auto box = CMessageBox::createWithMessage(appTitle(), question, CMessageBox::kYesNo);
    if (!box) return;
    // Kept in a member rather than in the closure below, which is gone by the time the answer is
    // acted on.
    onYes_ = std::move(onYes);
    box->closeCallback = [this](int result) {
        PuzzleDialogs* self = this;  // the box, and this closure with it, goes first
        self->close();
        if (result == CMessageBox::kResultYes && self->onYes_) self->onYes_();
    };
    put(std::move(box));
}

void PuzzleDialogs::offerReward(const std::string& reason, bool jpn) {
    auto box = createRewardedOffer(reason, jpn);
    if (!box) return;
    box->closeCallback = [this](int result) {
        close();
        if (result == CMessageBox::kResultYes) watchRewardedVideo();
    };
    put(std::move(box));
}

void PuzzleDialogs::close() {
    // Without a box nothing happens, and changed_ is not told a second time.
    if (!box_) return;
    box_->removeFromParent();
    // Cleared before changed_ runs, so open() already answers false inside that callback.
    box_ = nullptr;
    if (changed_) changed_(false);
}

void PuzzleDialogs::cover(std::function<void()> onTouch) {
    onCoverTouch_ = std::move(onTouch);
    auto layer = ColorLayer::create(Color4B(0, 0, 0, 128), 800, 1400);
    // The cover takes every touch, on the buttons too: a touch while
    // paused only resumes.
    TouchListener tl;
    tl.swallow = true;
    // Returning true claims the touch, so that its end reaches onEnded.
    tl.onBegan = [](const Touch&) { return true; };
    tl.onEnded = [this](const Touch&) { onCoverTouch_(); };
    layer->addTouchListener(std::move(tl));
    cover_ = screen_->addChild(std::move(layer), 19);
    coverLabel_ = addLabel(screen_, touchToPlayText(), Vec2(400, 1226.67f), Color3B::white(), 32, 23);
    putOnCard(coverLabel_);
}

void PuzzleDialogs::uncover() {
    if (cover_) cover_->removeFromParent();
    if (coverLabel_) coverLabel_->removeFromParent();
    cover_ = nullptr;
    coverLabel_ = nullptr;
}

}  // namespace play
