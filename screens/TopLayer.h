// The top screen: the first scene and the root of the scene stack. It is
// created once per launch and stays alive below every other screen.
//
// Its creation does the once-per-launch work the other screens rely on:
// counting launches, loading the coin balance with the daily login bonus,
// choosing the language on the first run, choosing today's challenge.
#pragma once

#include <memory>

#include "app/ScreenLinks.h"
#include "engine/Label.h"
#include "engine/Node.h"
#include "engine/Sprite.h"

class TopLayer : public engine::Layer, public TopView {
public:
    // The scene holding a new top screen.
    static std::unique_ptr<engine::Scene> createScene();
    static std::unique_ptr<TopLayer> create();
    ~TopLayer() override;

    // Loads "nCoin" into g.nCoin and grants the daily login bonus of 2 coins
    // once per calendar day ("lastDay").
    void updateNCoins();
    // "Puzzora Sudoku" when Japanese is on, else "Velvane Sudoku".
    void updateTitleString();

    // Shows one line under the mode buttons while the store cannot keep
    // this run's progress (read-only, in use, newer format, full disk...);
    // hides it when it can. Called at creation, after the launch's writes.
    void updateSaveNotice();

    void onEntranceFinished() override;
    // The top screen has no coin counter yet: a reward paid to it changes nothing.
    void onRewarded() override {}

    bool dialogOpen = false; // a message box of this screen is showing
    bool entered = false;    // the entrance transition has finished once

    engine::Label* titleLabel = nullptr;
    engine::Sprite* titleBox = nullptr; // the white box behind the title
    engine::Label* versionLabel = nullptr;
    engine::Label* saveNotice = nullptr; // null while progress is saved

private:
    bool init();
    void chooseLanguage();
    void buildLayout();
};
