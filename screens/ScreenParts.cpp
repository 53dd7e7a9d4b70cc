#include "screens/ScreenParts.h"

#include "app/Builders.h"
#include "app/Global.h"
#include "app/Texts.h"
#include "engine/Backend.h"
#include "engine/Director.h"
#include "engine/Engine.h"
#include "engine/Files.h"
#include "engine/Label.h"
#include "engine/Sprite.h"
#include "play/CustomPuzzle.h"
#include "screens/DailyLayer.h"
#include "screens/HelpLayer.h"
#include "screens/LevelLayer.h"
#include "screens/PackLayer.h"
#include "screens/PuzzleLinks.h"
#include "screens/RandomLayer.h"
#include "screens/SettingsLayer.h"
#include "screens/StatsLayer.h"

using namespace engine;

namespace screens {

namespace {
constexpr const char* kTitleShadow = "dropshadow2.png";
}  // namespace

std::vector<std::string> firstPictures() {
    std::vector<std::string> names{kTitleShadow};
    DailyLayer::addPictures(names);
    return names;
}

void preloadScreens() {
    // The daily screen's pictures are decoded first: the top screen's first
    // button opens it, and a player can tap it as soon as the game shows.
    Engine& e = Engine::instance();
    if (e.backend()) {
        std::vector<std::string> paths;
        for (const std::string& n : firstPictures())
            if (std::string p = e.files().fullPathFor(n); !p.empty()) paths.push_back(std::move(p));
        e.backend()->preloadImages(paths);
    }
    // The pictures of the game's screens; the help pages' screenshots are
    // decoded when the help opens (HelpLayer).
    engine::preloadImages("images");
    // The printable ASCII characters, in which every English text is written.
    std::string latin;
    for (char c = ' '; c <= '~'; ++c) latin += c;
    // The text sizes of the pack list (36, 24, 32), the help pages (30), the
    // level screen (24, 32), the daily screen (32, 28), the random screen
    // (36, 27, 37.5), the message boxes (34, 28, 24, 40, 48) and the settings
    // (48, 36), then the top screen's own (44, 20, 64, and 31, a size the
    // challenge text is fitted to), in about the order a player meets them.
    const float sizes[] = {36, 24, 32, 30, 28, 27, 37.5f, 34, 40, 48, 44, 20, 64, 31};
    for (float size : sizes) engine::preloadText("Arial", size, latin);
    preloadTexts(g.langJpn);
}

void TextSet::add(float size, const std::string& text) {
    bool ascii = true;
    for (char c : text) ascii = ascii && static_cast<unsigned char>(c) < 0x80;
    if (ascii) return;
    auto it = sizes_.begin();
    while (it != sizes_.end() && it->first != size) ++it;
    if (it == sizes_.end()) it = sizes_.insert(sizes_.end(), {size, std::string()});
    std::string& chars = it->second;
    for (const std::string& one : utf8Characters(text))
        if (one != "\n" && chars.find(one) == std::string::npos) chars += one;
}

TextSet screenTexts(bool jpn) {
    // In about the order a player meets the screens.
    TextSet set;
    DailyLayer::addTexts(set, jpn);
    PackLayer::addTexts(set, jpn);
    LevelLayer::addTexts(set, jpn);
    RandomLayer::addTexts(set, jpn);
    HelpLayer::addTexts(set, jpn);
    SettingsLayer::addTexts(set, jpn);
    StatsLayer::addTexts(set, jpn);
    return set;
}

void preloadTexts(bool jpn) {
    // The glyph cache of a font size keeps one glyph for each glyph index
    // modulo 256: of two characters that meet there, the one drawn last
    // stays. The characters are drawn last met first, so the screens a player
    // opens first keep theirs (at 36, "初" of the pack names and "回" of
    // the settings share a place).
    TextSet set = screenTexts(jpn);
    for (const auto& s : set.sizes()) {
        std::vector<std::string> chars = utf8Characters(s.second);
        std::string reversed;
        for (auto it = chars.rbegin(); it != chars.rend(); ++it) reversed += *it;
        engine::preloadText("Arial", s.first, reversed);
    }
}

void addBackground(Node* layer, Color4B colour, int z) { layer->addChild(ColorLayer::create(colour, 800, 1400), z); }

Label* addTitleBar(Node* layer, Color4B barColour, const std::string& title, int barZ) {
    addSprite(layer, kTitleShadow, Vec2(400, 1330), 800, 0, barZ - 1);
    auto* bar = layer->addChild(ColorLayer::create(barColour, 800, 80), barZ);
    bar->setPosition(0, 1320);
    if (title.empty()) return nullptr;
    float midX = engine::engine().platform().visibleSize().width / 2;
    return addLabel(layer, title, Vec2(midX, 1360), Color3B::white(), kTitleSize, barZ);
}

std::unique_ptr<ImageButton> iconButton(const std::string& normal, const std::string& pushed, float x, float y,
                                        float width, std::function<void()> onPress) {
    auto b = ImageButton::create(normal, pushed, [fn = std::move(onPress)](Button*) {
        if (fn) fn();
    });
    if (!b) return nullptr;
    float w = b->contentSize().width;
    if (w > 0) b->setScale(width / w);
    b->setPosition(x, y);
    return b;
}

std::unique_ptr<ImageButton> scaledButton(const std::string& normal, const std::string& pushed,
                                          const std::string& disabled, float x, float y, float scale,
                                          std::function<void()> onPress) {
    auto b = ImageButton::create(normal, pushed, disabled, [fn = std::move(onPress)](Button*) {
        if (fn) fn();
    });
    if (!b) return nullptr;
    b->setScale(scale);
    b->setPosition(x, y);
    return b;
}

ButtonGroup* addHeaderMenu(Node* layer, int z, std::function<void()> onBack, std::function<void()> onSettings) {
    auto* menu = layer->addChild(ButtonGroup::create(), z);
    menu->setPosition(0, 0);
    if (auto b = iconButton("arrow_back_black.png", "arrow_back_white.png", 40, 1360, 80 * 0.75f, std::move(onBack)))
        menu->addButton(std::move(b));
    if (auto b = iconButton("settings_black.png", "settings_white.png", 760, 1360, 80 * 0.75f, std::move(onSettings)))
        menu->addButton(std::move(b));
    return menu;
}

void onBackKey(Node* layer, std::function<void()> fn) {
    KeyListener kl;
    kl.onReleased = [fn = std::move(fn)](Key k) {
        if (k == Key::Back && fn) fn();
    };
    layer->addKeyListener(std::move(kl));
}

void onPasteKey(Node* layer, std::function<bool()> idle, std::function<void(const std::string&)> tell) {
    layer->addKeyPressListener({[idle = std::move(idle), tell = std::move(tell)](const KeyPress& k) {
        if (!k.ctrl || k.code != KeyCode::Letter || k.letter != 'v') return false;
        if (idle && !idle()) return true;
        std::string message = play::openCustomPuzzle(engine::engine().platform().clipboardText(), g.langJpn, puzzleLinks());
        if (!message.empty() && tell) tell(message);
        return true;
    }});
}

}  // namespace screens

namespace screens {

const char* statisticsButtonText(bool jpn) { return text(Text::StatisticsTitle, jpn); }

engine::ImageButton* addStatisticsButton(engine::ButtonGroup* into, engine::Vec2 at, bool jpn,
                                         std::function<void()> onPress) {
    auto b = engine::ImageButton::create(kStatisticsCard, kStatisticsCardPushed,
                                         [onPress](engine::Button*) { onPress(); });
    if (!b) return nullptr;
    engine::Size s = b->contentSize();
    b->setScale(240 / s.width, 70 / s.height);
    b->setPosition(at);
    engine::ImageButton* raw = into->addButton(std::move(b));
    // The label is the screen's, not the card's: it keeps its own size.
    engine::Node* parent = into->parent();
    addLabel(parent, statisticsButtonText(jpn), at, engine::Color3B::black(), kStatisticsButtonSize,
             into->localZOrder() + 1);
    return raw;
}

void openStatistics() {
    engine::director().pushScene(StatsLayer::createScene(), engine::Transition::moveInFromRight(0.5f));
}

} // namespace screens
