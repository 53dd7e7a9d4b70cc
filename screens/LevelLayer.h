// The level screen: the puzzles of the active pack as pages of twenty
// thumbnails with their numbers, padlocks and check marks. A swipe or a tap
// on a page dot changes the page, a tap on an open puzzle plays it, a tap on
// a locked one offers to unlock it for a coin; ten coins unlock the pack.
// Pushed by the pack list with the pack's choice (packChoice): its list,
// keys and title; the screen keeps the pack's record and its last question,
// and hears them back from the puzzle screen it opens. While it is on show
// it hears the puzzle screen's solves and returns (play/GameLinks.h) and
// takes the rewards of watched videos.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/PuzzleChoice.h"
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
    static std::unique_ptr<engine::Scene> createScene(PuzzleChoice pack, std::function<void()> onLeft = {});
    static std::unique_ptr<LevelLayer> create(PuzzleChoice pack);
    // Adds the texts this screen shows in that language, at their sizes.
    static void addTexts(screens::TextSet& set, bool jpn);
    ~LevelLayer() override;

    // The pack as the screen holds it: its record, its last question.
    const PuzzleChoice& pack() const { return *pack_; }
    // The progress line.
    void updateProgress();
    // Locks and checks of every question from the pack's record (after a solve).
    void updateAllQuestions();
    void doScroll(bool next);
    void doUnlockAll();
    void doCoin();
    // The ad listener's payout: 5 coins.
    void onRewarded();
    void doBack();
    void menuSettingsCallback();

    void onEntranceFinished() override;

    // The question under a design point of the current page, -1 when none.
    int questionAt(engine::Vec2 p) const;
    // The page dot within kDotRadius of a point, -1 when none.
    int dotAt(engine::Vec2 p) const;
    static engine::Vec2 dotPosition(int i, int pages);

    int page = 0;
    bool scrolling = false;
    bool dialogOpen = false;

    QListLayer* qList = nullptr;
    engine::Label* titleLabel = nullptr;
    engine::Label* progressLabel = nullptr;
    engine::Label* coinLabel = nullptr;
    std::vector<engine::Sprite*> dots;
    CMessageBox* messageBox() const { return msgBox_; }

private:
    void describeQuestions();
    bool init(PuzzleChoice pack);
    void addDots();
    bool onTouchBegan(engine::Vec2 p);
    void onTouchMoved(engine::Vec2 p);
    void onTouchEnded(engine::Vec2 p);
    void update(float dt);
    void openDialog(std::unique_ptr<CMessageBox> box, void (LevelLayer::*onClose)(int));
    void closeDialog();
    void onUnlockMBClosed(int result);
    void onUnlockAllMBClosed(int result);
    // The rewarded-video offer, after `reason` (may be empty).
    void offerCoins(const std::string& reason);
    void putListBack();
    void startQuestion(int q);
    void changeCoins(int delta);
    // Back: deaf to the events it took while on show.
    void unlink();

    // Shared with the change handler of the puzzle screen opened from here,
    // which may outlive this screen.
    std::shared_ptr<PuzzleChoice> pack_;
    CMessageBox* msgBox_ = nullptr;
    std::function<void()> onLeft_;
    app::Subscription onSolved_, onPuzzleLeft_, onReward_;
    app::Subscription onCoins_;  // the coin label, for the screen's whole life
    // The touch in progress.
    int pressedQ_ = -1;
    engine::Vec2 touchStart_;
    float dragOffset_ = 0;
    engine::Vec2 listStart_;
    int startDot_ = -1;
    int revealedPage_ = -1;
    bool tracking_ = false;
    int unlockTarget_ = -1;
};
