// The pack list: the 100 packs as ten horizontally scrolled pages of ten
// buttons, each showing how many of its puzzles are solved and the pack's
// average and best times. Tapping a pack opens its level screen on the
// pack's choice. Pushed by the top screen.
#pragma once

#include <array>
#include <functional>
#include <memory>
#include <string>

#include "app/Signal.h"
#include "engine/Button.h"
#include "engine/Label.h"
#include "engine/Node.h"
#include "engine/ScrollView.h"
#include "puzzles/Packs.h"

namespace screens {
class TextSet;
}

class PackLayer : public engine::Layer {
public:
    static constexpr int kPages = 10;
    static constexpr float kPagePercent = 11.111111f; // 100 / 9: one page of the scroll position

    static std::unique_ptr<engine::Scene> createScene();
    static std::unique_ptr<PackLayer> create();
    // Adds the texts this screen shows in that language, at their sizes.
    static void addTexts(screens::TextSet& set, bool jpn);
    ~PackLayer() override;

    std::unique_ptr<engine::ImageButton> createMenuItem(const std::string& label, std::function<void()> callback);
    void updateTitleString();
    // The labels of the buttons built so far (when the level screen is left),
    // and of pack i's button if it is built.
    void updateProgress();
    void updateProgress(int i);
    void updateProgress(engine::ImageButton* item, engine::Label*& countLabel, engine::Label*& timeLabel,
                        const std::string& recKey, const std::string& statSuffix, int total);
    void toLevelScene(int packIndex);
    void menuBackCallback();
    void menuSettingsCallback();
    void menuPrevCallback();
    void menuNextCallback();
    void update(float dt);

    // The page nearest to the scroll position (0..9).

    engine::Label* titleLabel = nullptr;
    engine::Label* pageLabel = nullptr;
    engine::ScrollView* scrollView = nullptr;
    engine::ImageButton* prevBtn = nullptr;
    engine::ImageButton* nextBtn = nullptr;
    std::array<engine::ImageButton*, kNumPacks> packButtons{};
    std::array<engine::Label*, kNumPacks> countLabels{};
    std::array<engine::Label*, kNumPacks> timeLabels{};

private:
    bool init();
    // Builds page p's buttons with their labels, unless built already.
    void buildPage(int p);
    int shownPage_ = -1;
    app::LifeToken life_;  // ended by its Back: a pack fetched later opens nothing
    std::array<engine::Node*, kPages> pageMenus_{};
};
