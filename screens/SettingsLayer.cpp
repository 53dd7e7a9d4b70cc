/*
 * Shows stored settings as a stack of buttons and changes one with each tap. init builds the
 * entries with empty text and then calls the updateLabel methods, which read the stored keys. A
 * tap runs a menu callback that writes its key and calls the same updateLabel method, so the text
 * follows the stored value and no second copy of the state is kept. The text helpers at the top
 * serve both the labels and addTexts, which keeps the two in step. The back arrow and the Back key
 * both end in doBack.
 */
#include "screens/SettingsLayer.h"

#include "app/AppEvents.h"
#include "app/Global.h"
#include "app/Keys.h"
#include "app/Texts.h"
#include "app/Theme.h"
#include "engine/Audio.h"
#include "engine/Director.h"
#include "engine/Engine.h"
#include "engine/Sprite.h"
#include "screens/ScreenParts.h"

using namespace engine;

namespace {

bool japanese() { return keys::langJpn.get() != 0; }

// Flips an on/off setting: nonzero becomes 0, 0 becomes 1. Returns the old value.
int flip(const keys::IntSetting& key) {
    // The old value is kept because the key is overwritten next; any nonzero value counts as on,
    // so a stored 5 becomes 0.
    int v = key.get();
    key.set(v == 0 ? 1 : 0);
    return v;
}

constexpr float kEntrySize = 36;

const char* titleText(bool jpn) { return text(Text::SettingsTitle, jpn); }
const char* numHLText(bool on, bool jpn) {
    return text(on ? Text::NumberHighlightOn : Text::NumberHighlightOff, jpn);
}
const char* houseHLText(bool on, bool jpn) {
    return text(on ? Text::HouseHighlightOn : Text::HouseHighlightOff, jpn);
}
const char* numberBtn2Text(bool on, bool jpn) {
    return text(on ? Text::NumberTwiceClears : Text::NumberTwiceKeeps, jpn);
}
const char* themeText(int choice, bool jpn) {
    switch (choice) {
    case theme::kLight: return text(Text::ThemeLight, jpn);
    case theme::kDark: return text(Text::ThemeDark, jpn);
    // A stored value that is neither kLight nor kDark also reads as System.
    default: return text(Text::ThemeSystem, jpn);
    }
}
const char* bgmText(bool on) { return on ? "BGM ON" : "BGM OFF"; }
const char* soundEffectText(bool on, bool jpn) {
    return text(on ? Text::SoundEffectOn : Text::SoundEffectOff, jpn);
}

}  // namespace

void SettingsLayer::addTexts(screens::TextSet& set, bool jpn) {
    set.add(screens::kTitleSize, titleText(jpn));
    // Both states of each entry are added, since a tap can switch a label to its other text while
    // the screen is open.
    for (bool on : {true, false}) {
        set.add(kEntrySize, numHLText(on, jpn));
        set.add(kEntrySize, houseHLText(on, jpn));
        set.add(kEntrySize, numberBtn2Text(on, jpn));
        set.add(kEntrySize, bgmText(on));
        set.add(kEntrySize, soundEffectText(on, jpn));
    }
    for (int choice : {theme::kSystem, theme::kLight, theme::kDark}) set.add(kEntrySize, themeText(choice, jpn));
}

std::unique_ptr<Scene> SettingsLayer::createScene() {
    auto scene = Scene::create();
    // When the layer cannot be made the caller still gets a scene, only an empty one.
    if (auto layer = SettingsLayer::create()) scene->addChild(std::move(layer));
    return scene;
}

std::unique_ptr<SettingsLayer> SettingsLayer::create() {
    auto layer = std::make_unique<SettingsLayer>();
    if (!layer->init()) return nullptr;
    return layer;
}

bool SettingsLayer::init() {
    bool jpn = japanese();
    Size v = Engine::instance().platform().visibleSize();
    addChild(ColorLayer::create(Color4B(205, 237, 200, 255), 800, 1400), -2);
    if (auto shadow = Sprite::create("dropshadow2.png")) {
        Size s = shadow->contentSize();
        // Stretches the shadow to the 800 units of the title bar; the test avoids dividing by a
        // zero width.
        if (s.width > 0) shadow->setScale(800 / s.width);
        shadow->setPosition(400, 1330);
        addChild(std::move(shadow), 0);
    }
    auto* bar = addChild(ColorLayer::create(g_titleBarColor, 800, 80), 1);
    bar->setPosition(0, 1320);
    auto title = Label::createWithSystemFont(titleText(jpn), "Arial", screens::kTitleSize);
    title->setPosition(v.width / 2, 1360);
    addChild(std::move(title), 1);

    auto* backGroup = addChild(ButtonGroup::create(), 2);
    backGroup->setPosition(0, 0);
    if (auto b = ImageButton::create("arrow_back_black.png", "arrow_back_white.png",
                                     [this](Button*) { menuBackCallback(); })) {
        float w = b->contentSize().width;
        // The arrow shows 60 wide whatever its image size: an image 120 wide gets the scale 80 /
        // 120 * 0.75 = 0.5.
        if (w > 0) b->setScale(80 / w * 0.75f);
        b->setPosition(40, 1360);
        backGroup->addButton(std::move(b));
    }

    entries_ = addChild(ButtonGroup::create(), 0);
    struct Entry {
        // The address of the member that createMenuItem fills with the label it makes, so that the
        // matching updateLabel method can find it later.
        Label** label;
        void (SettingsLayer::*fn)();
    } entries[5] = {{&labelNumHL, &SettingsLayer::menuNumHLCallback},
                    {&labelHouseHL, &SettingsLayer::menuHouseHLCallback},
                    {&labelNumberBtn2, &SettingsLayer::menuNumberBtn2Callback},
                    {&labelBGM, &SettingsLayer::menuBGMCallback},
                    {&labelSoundEffect, &SettingsLayer::menuSoundEffectCallback}};
    for (const Entry& e : entries) {
        // Copied out of the entry because the button's callback runs long after this local array
        // is gone.
        auto fn = e.fn;
        createMenuItem("", e.label, [this, fn]() { (this->*fn)(); });
    }
    entries_->setPosition(v.width / 2, v.height / 2);
    // Stacks only the buttons added so far, so this has to come before the look's entry is made.
    entries_->alignItemsVertically(5);
    // The look comes under the five, which keep their places.
    if (ImageButton* last = createMenuItem("", &labelTheme, [this]() { menuThemeCallback(); })) {
        float h = last->contentSize().height * last->scaleY();
        // The new button is the last child, so size - 2 is the entry right above it. With both 90
        // high it is placed 95 lower, which leaves the same gap of 5.
        Vec2 above = entries_->children()[entries_->children().size() - 2]->position();
        last->setPosition(above.x, above.y - h - 5);
    }

    // The entries were made with empty text; from here on each label has its real text and the
    // position that goes with its width.
    updateLabelBGM();
    updateLabelNumberBtn2();
    updateLabelSoundEffect();
    updateLabelNumHL();
    updateLabelHouseHL();
    updateLabelTheme();

    KeyListener kl;
    kl.onReleased = [this](Key k) {
        if (k == Key::Back) doBack();
    };
    addKeyListener(std::move(kl));
    return true;
}

ImageButton* SettingsLayer::createMenuItem(const std::string& text, Label** label, std::function<void()> callback) {
    auto b = ImageButton::create("white-800x90.png", "white-800x90-pushed.png",
                                 [callback](Button*) { callback(); });
    // Without its images the entry is left out and *label is not written, so the member stays null
    // and setEntryText passes over it.
    if (!b) return nullptr;
    auto lb = Label::createWithSystemFont(text, "Arial", kEntrySize);
    lb->setColor(Color3B::black());
    Label* raw = b->addChild(std::move(lb), 1);
    if (label) *label = raw;
    // Done after the label has been added to the button, because the height used for centring is
    // read from the parent.
    setEntryText(raw, text);
    return entries_->addButton(std::move(b));
}

void SettingsLayer::setEntryText(Label* label, const std::string& text) {
    if (!label) return;
    label->setString(text);
    Node* button = label->parent();
    float h = button ? button->contentSize().height : 90;
    // The x is that of the label's middle, so half the width is added to keep the left edge at 42
    // for any text: a label 200 wide goes to 142. It must be worked out again after each
    // setString.
    label->setPosition(label->contentSize().width / 2 + 42, h / 2);
}

void SettingsLayer::updateLabelNumHL() { setEntryText(labelNumHL, numHLText(keys::numHighlight.get() != 0, japanese())); }

void SettingsLayer::updateLabelHouseHL() {
    setEntryText(labelHouseHL, houseHLText(keys::houseHighlight.get() != 0, japanese()));
}

void SettingsLayer::updateLabelNumberBtn2() {
    setEntryText(labelNumberBtn2, numberBtn2Text(keys::numberBtn2.get() != 0, japanese()));
}

void SettingsLayer::updateLabelBGM() { setEntryText(labelBGM, bgmText(keys::BGM.get() != 0)); }

void SettingsLayer::updateLabelSoundEffect() {
    setEntryText(labelSoundEffect, soundEffectText(keys::SoundEffect.get() != 0, japanese()));
}

void SettingsLayer::menuNumHLCallback() {
    flip(keys::numHighlight);
    updateLabelNumHL();
}

void SettingsLayer::menuHouseHLCallback() {
    flip(keys::houseHighlight);
    updateLabelHouseHL();
}

void SettingsLayer::menuNumberBtn2Callback() {
    flip(keys::numberBtn2);
    updateLabelNumberBtn2();
}

void SettingsLayer::menuBGMCallback() {
    // The value before the flip decides what to do: nonzero means the music was on and has to stop
    // now, 0 means it has to start.
    int was = flip(keys::BGM);
    updateLabelBGM();
    Audio& audio = Engine::instance().audio();
    if (was != 0)
        audio.stopBackgroundMusic();
    else
        audio.playBackgroundMusic("brain-exercise.mp3", true);
}

void SettingsLayer::menuSoundEffectCallback() {
    flip(keys::SoundEffect);
    updateLabelSoundEffect();
}

void SettingsLayer::updateLabelTheme() { setEntryText(labelTheme, themeText(keys::Theme.get(), japanese())); }

// System, Light, Dark and round again; the new look shows at once, on this
// screen and on those below it.
void SettingsLayer::menuThemeCallback() {
    // Steps 0, 1, 2 and back to 0: from 2, (2 + 1) % 3 gives 0.
    keys::Theme.set((keys::Theme.get() + 1) % 3);
    theme::apply();
    updateLabelTheme();
}

void SettingsLayer::menuBackCallback() { doBack(); }

void SettingsLayer::doBack() {
    // Published while this screen is still on the stack; the pop comes last, so nothing here
    // touches the layer after it.
    app::settingsClosed().publish();
    director().popScene();
}
