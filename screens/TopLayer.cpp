#include "screens/TopLayer.h"

#include "app/Builders.h"
#include "app/Global.h"
#include "app/Keys.h"
#include "app/TextUtil.h"
#include "engine/Engine.h"
#include "engine/Store.h"
#include "online/IMListener.h"
#include "puzzles/DailyChallenge.h"

using engine::Color3B;
using engine::Color4B;
using engine::Vec2;

namespace {
constexpr Color4B kBackground{220, 237, 200, 255};
constexpr Color3B kTitleColor{66, 0, 0};
constexpr float kTitleY = 1200;
constexpr float kTitleBoxWidth = 600;
constexpr float kTitleBoxMargin = 20; // the box is this much higher than the title

const char* titleText() { return g.langJpn ? "Puzzora Sudoku" : "Velvane Sudoku"; }

// Between the last mode button and the bottom row of icons.
constexpr float kSaveNoticeY = 320;
constexpr Color3B kSaveNoticeColor{183, 28, 28};
} // namespace

std::unique_ptr<engine::Scene> TopLayer::createScene() {
    auto scene = engine::Scene::create();
    scene->addChild(create());
    return scene;
}

std::unique_ptr<TopLayer> TopLayer::create() {
    std::unique_ptr<TopLayer> layer(new TopLayer());
    layer->init();
    return layer;
}

TopLayer::~TopLayer() {
    if (g.topLayer == this) g.topLayer = nullptr;
}

bool TopLayer::init() {
    dialogOpen = false;
    entered = false;
    g.topLayer = this;
    g.title = "basicPack";

    keys::nStart.set(keys::nStart.get() + 1);

    updateNCoins();

    chooseLanguage();

    buildLayout();
    chooseTodaysChallenge();
    updateTitleString();

    // The ad listener and the three slots, once per launch.
    startAds();
    updateSaveNotice();
    return true;
}

void TopLayer::updateNCoins() {
    loadCoins();
    std::string today = todayStr("/");
    if (today != keys::lastDay.get()) {
        addCoins(2);
        keys::lastDay.set(today);
        keys::store().flush();
    }
}

void TopLayer::chooseLanguage() {
    int32_t lang = keys::langJpnAtTop.get();
    if (lang < 0) {
        // First run: follow the device language.
        std::string device = engine::engine().platform().deviceLanguage();
        setLangJpn(device.compare(0, 2, "ja") == 0);
        keys::store().flush();
    } else {
        g.langJpn = lang != 0;
    }
}

void TopLayer::buildLayout() {
    engine::Size visible = engine::engine().platform().visibleSize();
    float midX = visible.width / 2;

    addChild(engine::ColorLayer::create(kBackground), -1);

    titleLabel = addLabel(this, titleText(), Vec2(midX, kTitleY), kTitleColor, 64, 1);
    float titleH = titleLabel->contentSize().height;
    titleBox = addRectSprite(this, Color3B::white(), Vec2(midX, kTitleY), kTitleBoxWidth, titleH + kTitleBoxMargin, 0);

    float y0 = kTitleY - titleH;
    versionLabel = addLabel(this, std::string("version ") + kVersion, Vec2(midX, y0), Color3B::black(), 32, 1);
}

void TopLayer::updateTitleString() {
    if (!titleLabel) return;
    titleLabel->setString(titleText());
    float titleH = titleLabel->contentSize().height;
    if (titleBox) {
        engine::Size s = titleBox->contentSize();
        if (s.width > 0 && s.height > 0)
            titleBox->setScale(kTitleBoxWidth / s.width, (titleH + kTitleBoxMargin) / s.height);
    }
}

void TopLayer::updateSaveNotice() {
    if (keys::store().canSave()) {
        if (saveNotice) saveNotice->setVisible(false);
        return;
    }
    const char* text = g.langJpn ? "今回の進み具合は保存できません" : "Progress cannot be saved in this run";
    if (!saveNotice) {
        float midX = engine::engine().platform().visibleSize().width / 2;
        saveNotice = addLabel(this, text, Vec2(midX, kSaveNoticeY), kSaveNoticeColor, 28, 1);
    } else {
        saveNotice->setString(text);
    }
    saveNotice->setVisible(true);
}

void TopLayer::onEntranceFinished() { entered = true; }
