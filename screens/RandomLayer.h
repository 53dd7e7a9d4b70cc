// The random puzzles screen: five difficulties and the rank game, each line
// with the player's statistics (the rank line with the current grade), and
// Clear All Statistics behind a confirmation. Pushed by the top screen; a
// chosen line pushes the puzzle screen on its choice, and the puzzle screen
// generates the puzzle; the screen hears its solves and returns
// (play/GameLinks.h).
#pragma once

#include <array>
#include <functional>
#include <memory>
#include <string>

#include "app/Signal.h"
#include "engine/Button.h"
#include "engine/Label.h"
#include "engine/Node.h"

class CMessageBox;
class ConfirmLayer;

namespace screens {
class TextSet;
}

class RandomLayer : public engine::Layer {
public:
    enum Entry { kBeginner, kEasy, kNormal, kHard, kExtreme, kRank, kClearStat, kEntries };

    static std::unique_ptr<engine::Scene> createScene();
    static std::unique_ptr<RandomLayer> create();
    // Adds the texts this screen shows in that language, at their sizes.
    static void addTexts(screens::TextSet& set, bool jpn);
    ~RandomLayer() override;

    engine::ImageButton* createMenuItem(const std::string& text, engine::Label** infoLabel,
                                        std::function<void()> callback);
    // The four statistics lines (Beginner .. Hard).
    void updateStatistics();
    void updateStatistics(engine::ImageButton* item, engine::Label** infoLabel, const std::string& suffix);
    // The rank line.
    void updateRank();
    void menuStartCallback(int entry);
    void menuClearStatCallback();
    void confirmClosed(int value);
    void menuBackCallback();
    void doBack();
    void doEscape();
    void menuSettingsCallback();

    void update(float dt);

    std::array<engine::ImageButton*, kEntries> items{};
    std::array<engine::Label*, kEntries> infoLabels{};
    engine::Label* titleLabel = nullptr;
    ConfirmLayer* confirm = nullptr; // open confirmation, or null
    CMessageBox* notice = nullptr;   // open message box (a refused pasted puzzle), or null

private:
    bool init();
    void placeInfo(engine::ImageButton* item, engine::Label* info);
    engine::ButtonGroup* entries_ = nullptr;
    app::Subscription onSolved_, onPuzzleLeft_;  // until its Back
};
