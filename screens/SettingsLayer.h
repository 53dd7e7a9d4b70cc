// The settings screen: five entries that each flip one setting at once and
// show its state in their text, and under them the look (System, Light,
// Dark). Pushed over the pack list, level, random and puzzle screens;
// leaving it hands the new settings to the puzzle screen when that is the
// screen below.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/Button.h"
#include "engine/Label.h"
#include "engine/Node.h"

namespace screens {
class TextSet;
}

class SettingsLayer : public engine::Layer {
public:
    static std::unique_ptr<engine::Scene> createScene();
    static std::unique_ptr<SettingsLayer> create();
    // Adds the texts this screen shows in that language, at their sizes.
    static void addTexts(screens::TextSet& set, bool jpn);

    engine::ImageButton* createMenuItem(const std::string& text, engine::Label** label,
                                        std::function<void()> callback);
    void updateLabelNumHL();
    void updateLabelHouseHL();
    void updateLabelNumberBtn2();
    void updateLabelBGM();
    void updateLabelSoundEffect();
    void updateLabelTheme();
    void menuNumHLCallback();
    void menuHouseHLCallback();
    void menuNumberBtn2Callback();
    void menuBGMCallback();
    void menuSoundEffectCallback();
    void menuThemeCallback();
    void menuBackCallback();
    void doBack();

    engine::Label* labelNumHL = nullptr;
    engine::Label* labelHouseHL = nullptr;
    engine::Label* labelNumberBtn2 = nullptr;
    engine::Label* labelBGM = nullptr;
    engine::Label* labelSoundEffect = nullptr;
    engine::Label* labelTheme = nullptr;

private:
    bool init();
    void setEntryText(engine::Label* label, const std::string& text);
    engine::ButtonGroup* entries_ = nullptr;  // the five entries, stacked
};
