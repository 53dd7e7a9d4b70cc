// The top screen: the first scene and the root of the scene stack. It is
// created once per launch and stays alive below every other screen.
//
// Its creation does the once-per-launch work the other screens rely on:
// counting launches, the daily login bonus, the music, the language on the
// first run, today's challenge, the rating request every tenth launch, the
// launch report and the ad slots. It offers the four modes, the daily
// challenge with its shuffle, the sound and music switches, the language
// switch, the help pages, the web links, the coin offer and the exit.
#pragma once

#include <array>
#include <functional>
#include <memory>

#include "app/Signal.h"
#include "engine/Button.h"
#include "engine/DrawNode.h"
#include "engine/Label.h"
#include "engine/Node.h"
#include "engine/Sprite.h"

class CMessageBox;

class TopLayer : public engine::Layer {
public:
    // The scene holding a new top screen.
    static std::unique_ptr<engine::Scene> createScene();
    static std::unique_ptr<TopLayer> create();
    ~TopLayer() override;

    // The daily challenge block: title, text, reward or check mark, shuffle.
    void updateDailyChallenge();
    // The coin button: the rewarded-video offer.
    void showRewardedDlg();
    // The ad listener's payout: 5 coins.
    void onRewarded();
    // The exit confirmation.
    void doBack();
    // Shows one line under the mode buttons while the store cannot keep
    // this run's progress (read-only, newer format, full disk...); hides it
    // when it can. Called at creation, after the launch's writes, on a
    // language change, and by the per-frame update when the store's state
    // changes (a write that failed later in the run).
    void updateSaveNotice();
    // Shows "Continue" while a game is left half-done, hides it otherwise.
    // Called at creation, on a language change and each time the screen
    // shows again.
    void updateContinueButton();
    // A store that could not be read was set aside at this launch: says so
    // in a box, with the name the damaged file was kept under. Once per
    // file set aside.
    void showDamagedStoreNotice();

    void onEntranceFinished() override;

    bool dialogOpen = false; // a message box of this screen is showing

    engine::Label* titleLabel = nullptr;
    engine::Sprite* titleBox = nullptr; // the white box behind the title
    engine::Label* saveNotice = nullptr; // null while progress is saved
    // Between the last mode button and the bottom row: opens the last game
    // left half-done.
    engine::ImageButton* continueBtn = nullptr;
    engine::Label* continueLabel = nullptr;
    engine::ToggleButton* langSwitch = nullptr;
    engine::Label* coinLabel = nullptr;
    engine::Label* dcTitleLabel = nullptr;
    engine::Label* dcText = nullptr;
    engine::Label* dcReward = nullptr;
    engine::Sprite* dcCircle = nullptr;
    engine::Sprite* dcCheck = nullptr;
    engine::ImageButton* shuffleBtn = nullptr;
    std::array<engine::ImageButton*, 4> modeBtns{};
    std::array<engine::Label*, 4> modeLabels{};
    engine::ImageButton* soundOnBtn = nullptr;
    engine::ImageButton* soundOffBtn = nullptr;
    engine::ImageButton* musicOnBtn = nullptr;
    engine::ImageButton* musicOffBtn = nullptr;
    CMessageBox* messageBox() const { return msgBox_; }

private:
    bool init();
    void update(float dt);
    // Loads "nCoin" into g.nCoin and grants the daily login bonus of 2 coins
    // once per calendar day ("lastDay").
    void updateNCoins();
    // "Puzzora Sudoku" when Japanese is on, else "Velvane Sudoku".
    void updateTitleString();
    // The four mode labels in the current language.
    void updateMenuString();
    // The icons of the sound and music switches; starts or stops the music.
    void updateSoundIcon();
    // The shuffle button: another challenge for one coin.
    void doSkipDC();
    void onRewardedMBClosed(int result);
    void chooseLanguage();
    void buildLayout();
    void buildDailyChallenge(engine::ButtonGroup* menu, float y0);
    void buildModeButtons(engine::ButtonGroup* menu);
    void buildSwitches(engine::ButtonGroup* menu);
    void buildBottomRow(engine::ButtonGroup* menu);
    void buildContinueButton(engine::ButtonGroup* menu);
    void askForRating();
    // Opens `box` as this screen's one dialog; `onClose` gets its answer
    // after the box is removed and the flag cleared.
    void openDialog(std::unique_ptr<CMessageBox> box, std::function<void(int)> onClose);
    void closeDialog();
    void menuDailyCallback();
    void menuPackCallback();
    void menuRandomCallback();
    void menuContinueCallback();
    void menuHelpCallback(int page);
    void menuLanguageCallback();
    void menuSoundCallback(bool turnOn);
    void menuMusicCallback(bool turnOn);
    void menuWebCallback();
    void menuEvalCallback();
    void menuHowToPlayCallback();

    CMessageBox* msgBox_ = nullptr;
    float dcRowY_ = 0;
    bool entered_ = false; // the entrance transition has finished once
    engine::Label* versionLabel_ = nullptr;
    engine::Sprite* dcTitlePatch_ = nullptr; // hides the frame line behind the title
    // The rewards of watched videos (while no screen above takes them) and
    // the coin label, for the screen's whole life.
    app::Subscription onReward_, onCoins_;
    app::LifeToken life_;  // for a pack fetched after the screen went
};
