// The level screen: the puzzles of the active pack as pages of twenty
// thumbnails with their numbers, padlocks and check marks. A swipe or a tap
// on a page dot changes the page, a tap on an open puzzle plays it, a tap on
// a locked one offers to unlock it for a coin; ten coins unlock the pack.
// Pushed by the pack list after enterPack(), so g holds the pack's list,
// keys and title.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "app/ScreenLinks.h"
#include "engine/Button.h"
#include "engine/Label.h"
#include "engine/Node.h"
#include "engine/Sprite.h"
#include "screens/QListLayer.h"

class CMessageBox;

namespace screens {
class TextSet;
}

class LevelLayer : public engine::Layer, public LevelView {
public:
    static constexpr float kTapRadius = QListLayer::kCellW / 8; // 20 points
    static constexpr float kDotRadius = 16;
    static constexpr float kDotY = 210;

    static std::unique_ptr<engine::Scene> createScene();
    static std::unique_ptr<LevelLayer> create();
    // Adds the texts this screen shows in that language, at their sizes.
    static void addTexts(screens::TextSet& set, bool jpn);
    ~LevelLayer() override;

    void updateProgress() override;
    // Locks and checks of every question from g.packRec (after a solve).
    void updateAllQuestions() override;
    void addDots();
    void doScroll(bool next);
    void doUnlockAll();
    void onUnlockMBClosed(int result);
    void onUnlockAllMBClosed(int result);
    void doCoin();
    // The rewarded-video offer, after `reason` (may be empty).
    void offerCoins(const std::string& reason);
    void onRewarded() override;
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

    CMessageBox* msgBox_ = nullptr;
};
