// The level screen: the puzzles of the active pack as pages of twenty
// thumbnails with their numbers, padlocks and check marks. A swipe or a tap
// on a page dot changes the page, a tap on an open puzzle plays it, a tap on
// a locked one offers to unlock it for a coin; ten coins unlock the pack.
// Pushed by the pack list after enterPack(), so g holds the pack's list,
// keys and title. While it is on show it hears the puzzle screen's solves
// and returns (play/GameLinks.h) and takes the rewards of watched videos.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/Signal.h"
#include "engine/Button.h"
#include "engine/Label.h"
#include "engine/Node.h"
#include "engine/Sprite.h"
#include "screens/QListLayer.h"

class CMessageBox;

namespace screens {
class TextSet;
}

class LevelLayer : public engine::Layer {
public:
    static constexpr float kTapRadius = QListLayer::kCellW / 8; // 20 points
    static constexpr float kDotRadius = 16;
    static constexpr float kDotY = 210;

    // `onLeft` runs when Back leaves it (the pack list refreshes its labels).
    static std::unique_ptr<engine::Scene> createScene(std::function<void()> onLeft = {});
    static std::unique_ptr<LevelLayer> create();
    // Adds the texts this screen shows in that language, at their sizes.
    static void addTexts(screens::TextSet& set, bool jpn);
    ~LevelLayer() override;

    // The progress line.
    void updateProgress();
    // Locks and checks of every question from g.packRec (after a solve).
    void updateAllQuestions();
    void addDots();
    void doScroll(bool next);
    void doUnlockAll();
    void onUnlockMBClosed(int result);
    void onUnlockAllMBClosed(int result);
    void doCoin();
    // The rewarded-video offer, after `reason` (may be empty).
    void offerCoins(const std::string& reason);
    // The ad listener's payout: 5 coins.
    void onRewarded();
    void doBack();
    void menuSettingsCallback();

    bool onTouchBegan(engine::Vec2 p);
    void onTouchMoved(engine::Vec2 p);
    void onTouchEnded(engine::Vec2 p);

    void onEntranceFinished() override;
    void update(float dt);

    // The question under a design point of the current page, -1 when none.
    int questionAt(engine::Vec2 p) const;
    // The page dot within kDotRadius of a point, -1 when none.
    int dotAt(engine::Vec2 p) const;
    static engine::Vec2 dotPosition(int i, int pages);

    int page = 0;
    int pressedQ = -1;
    engine::Vec2 touchStart;
    float dragOffset = 0;
    engine::Vec2 listStart;
    int startDot = -1;
    int revealedPage = -1;
    bool tracking = false;
    bool scrolling = false;
    int unlockTarget = -1;
    bool dialogOpen = false;

    QListLayer* qList = nullptr;
    engine::Label* titleLabel = nullptr;
    engine::Label* progressLabel = nullptr;
    engine::Label* coinLabel = nullptr;
    std::vector<engine::Sprite*> dots;
    CMessageBox* messageBox() const { return msgBox_; }

private:
    void describeQuestions();
    bool init();
    void openDialog(std::unique_ptr<CMessageBox> box, void (LevelLayer::*onClose)(int));
    void closeDialog();
    void putListBack();
    void startQuestion(int q);
    void changeCoins(int delta);
    // Back: deaf to the events it took while on show.
    void unlink();

    CMessageBox* msgBox_ = nullptr;
    std::function<void()> onLeft_;
    app::Subscription onSolved_, onPuzzleLeft_, onReward_;
    app::Subscription onCoins_;  // the coin label, for the screen's whole life
};
