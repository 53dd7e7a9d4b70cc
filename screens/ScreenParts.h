// Pieces that several navigation screens build the same way: the light
// green background, the drop shadow and coloured title bar at the top with a
// white title, and the scaled header icons.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/Button.h"
#include "engine/Label.h"
#include "engine/Node.h"

namespace screens {

// The size of a title bar's title.
constexpr float kTitleSize = 48;

// The digits and signs that numbers, times and counts add to a text.
constexpr const char* kNumberChars = "0123456789:/- ";

// The texts the screens draw, by text size, gathered so that their glyphs
// can be rendered ahead of the screens' opening (preloadScreens). Each screen
// adds what its labels show, from the same functions and at the same sizes.
// Only texts with a character outside ASCII are kept: ASCII is drawn in the
// Latin font, whose glyphs are preloaded at every size anyway; the others are
// drawn in the Japanese font.
class TextSet {
public:
    void add(float size, const std::string& text);
    // The characters of each size, each once, in the order first added.
    const std::vector<std::pair<float, std::string>>& sizes() const { return sizes_; }

private:
    std::vector<std::pair<float, std::string>> sizes_;
};

// Background colour layer, 800 x 1400, at z-order `z`.
void addBackground(engine::Node* layer, engine::Color4B colour, int z);
// "dropshadow2.png" 800 wide at (400, 1330), the 800 x 80 bar at (0, 1320)
// (z-order barZ) and, unless `title` is empty, the title in "Arial" kTitleSize,
// white, centred at (visible width / 2, 1360) (z-order barZ). Returns the title.
engine::Label* addTitleBar(engine::Node* layer, engine::Color4B barColour, const std::string& title, int barZ);
// An image button scaled to `width` points wide and centred on (x, y).
std::unique_ptr<engine::ImageButton> iconButton(const std::string& normal, const std::string& pushed, float x,
                                                float y, float width, std::function<void()> onPress);
// The same at a uniform scale of the image.
std::unique_ptr<engine::ImageButton> scaledButton(const std::string& normal, const std::string& pushed,
                                                  const std::string& disabled, float x, float y, float scale,
                                                  std::function<void()> onPress);
// A header menu (one button group at (0, 0), z-order `z`) with the back
// button at (40, 1360) and the settings button at (760, 1360), both 60 wide.
engine::ButtonGroup* addHeaderMenu(engine::Node* layer, int z, std::function<void()> onBack,
                                   std::function<void()> onSettings);

// The button that opens the statistics screen (statisticsButtonText at
// kStatisticsButtonSize on a white 240 x 70 card, kStatisticsCard, centred on
// `at`), added to `into`; pressing it calls `onPress`, which should check the
// screen is idle and call openStatistics.
constexpr float kStatisticsButtonSize = 30;
inline constexpr const char* kStatisticsCard = "button-white.png";
inline constexpr const char* kStatisticsCardPushed = "button-gray.png";
const char* statisticsButtonText(bool jpn);
engine::ImageButton* addStatisticsButton(engine::ButtonGroup* into, engine::Vec2 at, bool jpn,
                                         std::function<void()> onPress);
// Pushes the statistics screen (moved in from the right).
void openStatistics();

// The scene a screen class lives in: a new scene holding T::create(args...).
template <class T, class... Args>
std::unique_ptr<engine::Scene> sceneWith(Args&&... args) {
    auto scene = engine::Scene::create();
    if (auto layer = T::create(std::forward<Args>(args)...)) scene->addChild(std::move(layer));
    return scene;
}

// The Back key (on release) runs `fn`.
void onBackKey(engine::Node* layer, std::function<void()> fn);

// Ctrl+V: the clipboard's puzzle opens as a custom game over the screen
// while `idle()` says the screen takes commands; a refused puzzle changes
// nothing and its message goes to `tell` (the screen's message box).
void onPasteKey(engine::Node* layer, std::function<bool()> idle, std::function<void(const std::string&)> tell);

// Starts getting the other screens ready in the background (the top screen
// calls it once it is built): every picture is decoded, and the letters of
// every text size the screens and their dialogs use are rendered, so the
// frame that opens a screen or a dialog only builds and draws it. The
// characters of the screens' texts in the language shown are rendered too
// (preloadTexts).
void preloadScreens();
// The pictures preloadScreens decodes before all others: the title bar's and
// the daily screen's.
std::vector<std::string> firstPictures();
// Renders ahead the characters of the texts the pushed screens show in that
// language (TextSet) that are not ASCII; the top screen calls it again when
// the player changes the language.
void preloadTexts(bool jpn);
// What preloadTexts renders: the texts of every pushed screen.
TextSet screenTexts(bool jpn);

}  // namespace screens
