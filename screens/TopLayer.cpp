/*
 * Builds the main menu and keeps it current. init loads coins and language first, since the layout
 * reads them, then builds the controls, runs the refreshers and only then opens a notice or starts
 * the online parts. The refreshers (the update methods) read g and the stored keys anew and change
 * existing nodes, so they can run again after a language change or a return from another screen.
 * openDialog raises dialogOpen and closeDialog lowers it; the callbacks that open a screen, a page
 * or a box do nothing while it is up, which keeps it to one box at a time.
 */
#include "screens/TopLayer.h"

#include <algorithm>

#include "app/AppEvents.h"
#include "app/Builders.h"
#include "app/Global.h"
#include "app/Keys.h"
#include "app/TextUtil.h"
#include "app/Texts.h"
#include "engine/Actions.h"
#include "engine/Audio.h"
#include "engine/Director.h"
#include "engine/Engine.h"
#include "engine/Store.h"
#include "online/AdsKit.h"
#include "online/IMListener.h"
#include "online/Rewarded.h"
#include "online/WebServices.h"
#include "play/Progress.h"
#include "puzzles/DailyChallenge.h"
#include "ui/CMessageBox.h"
#include "screens/ContinueGame.h"
#include "screens/DailyLayer.h"
#include "screens/HelpLayer.h"
#include "screens/PackLayer.h"
#include "screens/RandomLayer.h"
#include "screens/ScreenParts.h"

using engine::Color3B;
using engine::Color4B;
using engine::Vec2;

namespace {
constexpr Color3B kTitleColor{66, 0, 0};
constexpr Color3B kGrey{128, 128, 128};
constexpr float kTitleY = 1200;
constexpr float kTitleBoxWidth = 600;
constexpr float kTitleBoxMargin = 20; // the box is this much higher than the title
constexpr float kModeY[4] = {800, 675, 550, 425};
constexpr float kHelpX = 750;
constexpr float kBottomY = 200, kBottomLabelY = 123.3f, kBottomIcon = 121.7f;
constexpr float kBottomX[5] = {116.7f, 258.3f, 400, 541.7f, 683.3f};
constexpr float kSwitchIcon = 66.7f;
constexpr float kSoundX = 53.3f, kMusicX = 746.7f, kSwitchY = 1346.7f, kSwitchLabelY = 1296.7f;
constexpr const char kMusic[] = "brain-exercise.mp3";
// Between the last mode button (its foot at 369) and the bottom row of icons
// (their top at 261): "Continue", a mode button at 0.6 of its size, and
// under it the notice that progress is not saved.
constexpr float kContinueY = 322, kContinueScale = 0.6f, kContinueFont = 36;
constexpr float kSaveNoticeY = 275;
constexpr Color3B kSaveNoticeColor{183, 28, 28};

const char* titleText() { return text(Text::AppTitle); }

const char* modeText(int i, bool jpn) {
    return text(textAfter(Text::ModeDaily, i, Text::ModeTechniques), jpn);
}

const char* continueText(bool jpn) { return text(Text::Continue, jpn); }

const char* ratingText(bool jpn) {
    return text(Text::Rating, jpn);
}

std::string damagedStoreText(const std::string& keptAs, bool jpn) {
    return textf(Text::DamagedStore, jpn, {keptAs});
}

const char* exitText(bool jpn) { return text(Text::Exit, jpn); }

void push(std::unique_ptr<engine::Scene> scene) {
    // A scene that could not be made is ignored and the player stays on this screen.
    if (scene) engine::director().pushScene(std::move(scene), engine::Transition::moveInFromRight(0.5f));
}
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

TopLayer::~TopLayer() = default;

bool TopLayer::init() {
    dialogOpen = false;
    entered_ = false;
    onReward_ = rewardEarned().subscribe([this] { onRewarded(); });
    onCoins_ = app::coinsChanged().subscribe([this](int32_t coins) {
        // The label does not exist until buildLayout has run, and the day's coins are added before
        // that, hence the test.
        if (coinLabel) coinLabel->setString(std::to_string(coins));
    });

    // Counted before the rating test below, which therefore sees the number of the present start.
    keys::nStart.add(1);

    updateNCoins();

    engine::Audio& audio = engine::engine().audio();
    audio.preloadBackgroundMusic(kMusic);
    if (keys::BGM.get() != 0) {
        // The volume is set before playing, so the music does not begin at another level.
        audio.setBackgroundMusicVolume(0.3f);
        audio.playBackgroundMusic(kMusic, true);
    }

    // Has to come before buildLayout, whose labels and language switch read g.langJpn.
    chooseLanguage();

    screens::onBackKey(this, [this] { doBack(); });
    // The second argument is asked whether a paste may be taken; it says no while a dialog is up.
    screens::onPasteKey(this, [this] { return !dialogOpen; }, [this](const std::string& message) {
        openDialog(CMessageBox::createWithMessage("Puzzora Sudoku", message, CMessageBox::kOK), nullptr);
    });

    buildLayout();
    chooseTodaysChallenge();
    updateMenuString();
    updateTitleString();
    updateSoundIcon();

    showDamagedStoreNotice();
    // Asks on every tenth start (10, 20, 30) until NeverEval is set. The damaged store notice goes
    // first, and if it has opened, the question is left out this time.
    if (!dialogOpen && keys::nStart.get() % 10 == 0 && keys::NeverEval.get() == 0) askForRating();

    online::getInfoTxt();
    updateDailyChallenge();
    // The ad listener and the three slots, once per launch.
    startAds();
    updateSaveNotice();
    updateContinueButton();
    scheduleUpdate([this](float dt) { update(dt); });
    online::reportScreen("Sudoku.TopLayer");
    screens::preloadScreens();
    return true;
}

void TopLayer::updateNCoins() {
    // The stored balance is loaded first, so the day's two coins are added to it.
    loadCoins();
    std::string today = todayStr("/");
    if (today != keys::lastDay.get()) {
        addCoins(2);
        // Storing the date with the gift makes a second start on the same day find equal dates and
        // add nothing.
        keys::lastDay.set(today);
        keys::store().flush();
    }
}

void TopLayer::chooseLanguage() {
    // A negative value means no language has been chosen yet; otherwise 0 is English and anything
    // else Japanese.
    int32_t lang = keys::langJpnAtTop.get();
    if (lang < 0) {
        // First run: follow the device language.
        std::string device = engine::engine().platform().deviceLanguage();
        // Only the first two letters count, so "ja" and "ja-JP" both match; a shorter or empty
        // string does not.
        setLangJpn(device.compare(0, 2, "ja") == 0);
        keys::store().flush();
    } else {
        g.langJpn = lang != 0;
    }
}

// ----- layout ------------------------------------------------------------------

void TopLayer::buildLayout() {
    engine::Size visible = engine::engine().platform().visibleSize();
    float midX = visible.width / 2;
    // The text buttons built after this (the confirmation's Yes and No) use it.
    engine::TextButton::setDefaultFontSize(36.0f / 400 * visible.width);

    addChild(engine::ColorLayer::create(g_bgColor), -1);

    titleLabel = addLabel(this, titleText(), Vec2(midX, kTitleY), kTitleColor, 64, 1);
    float titleH = titleLabel->contentSize().height;
    titleBox = addRectSprite(this, Color3B::white(), Vec2(midX, kTitleY), kTitleBoxWidth, titleH + kTitleBoxMargin, 0);

    // The daily challenge block hangs from this height too. A title 75 high gives 1125, which puts
    // the block's frame between 925 and 1025 and its row at 975.
    float y0 = kTitleY - titleH;
    versionLabel_ = addLabel(this, std::string("version ") + kVersion, Vec2(midX, y0), Color3B::black(), 32, 1);

    auto* menu = addChild(engine::ButtonGroup::create(), 2);
    menu->setPosition(0, 0);

    auto lang = engine::ToggleButton::create({{"Japanese.png", "JapaneseEnglish.png", ""},
                                              {"English.png", "JapaneseEnglish.png", ""}},
                                             [this](engine::Button*) { menuLanguageCallback(); });
    if (lang) {
        lang->setPosition(400, 1360);
        // Index 0 is the Japanese face of the switch and 1 the English one, in the order given to
        // create.
        lang->setSelectedIndex(g.langJpn ? 0 : 1);
        langSwitch = menu->addButton(std::move(lang));
    }

    // Must come before the help buttons, because it sets dcRowY_, the height of the second of
    // them.
    buildDailyChallenge(menu, y0);
    buildModeButtons(menu);

    // Help beside the title, the daily challenge row and the first three modes.
    const float helpY[5] = {kTitleY, dcRowY_, kModeY[0], kModeY[1], kModeY[2]};
    // Page numbers do not simply follow the rows: the last button here opens page 5.
    const int helpPage[5] = {0, 1, 2, 3, 5};
    for (int i = 0; i < 5; ++i) {
        int page = helpPage[i];
        if (auto b = screens::scaledButton("help_outline_gray.png", "help_outline_white.png", "", kHelpX, helpY[i], 0.5f,
                                           [this, page] { menuHelpCallback(page); }))
            menu->addButton(std::move(b));
    }

    buildSwitches(menu);
    buildBottomRow(menu);
    buildContinueButton(menu);
}

void TopLayer::buildDailyChallenge(engine::ButtonGroup* menu, float y0) {
    float top = y0 - 100, bottom = y0 - 200;
    dcRowY_ = y0 - 150;
    auto frame = engine::DrawNode::create();
    frame->drawRect(Vec2(100, bottom), Vec2(700, top), engine::Color4F(0, 0, 0, 1));
    addChild(std::move(frame), 1);

    // Centred on the frame's upper line. updateDailyChallenge lays a patch in the background
    // colour between the two, so the line does not run through the letters.
    dcTitleLabel = addLabel(this, dailyChallengeTitle(g.langJpn), Vec2(400, top), Color3B::black(), 32, 3);

    auto shuffle = screens::scaledButton("shuffle_black.png", "shuffle_gray.png", "shuffle_gray.png", 50, dcRowY_, 0.5f,
                                         [this] { doSkipDC(); });
    if (shuffle) shuffleBtn = menu->addButton(std::move(shuffle));
    dcCircle = addSprite(this, "circle_outline_black.png", Vec2(156.25f, dcRowY_), 75, 75, 1);
    dcReward = addLabel(this, std::to_string(dailyChallengeCoins(g.dcIX)), Vec2(156.25f, dcRowY_), Color3B::black(), 32,
                        2);
    dcCheck = addSprite(this, "check_black.png", Vec2(156.25f, dcRowY_), 75, 75, 1);
    // Left empty here; updateDailyChallenge fills it in and fits its font.
    dcText = addLabel(this, "", Vec2(437.5f, dcRowY_), Color3B::black(), 32, 1);
}

void TopLayer::buildModeButtons(engine::ButtonGroup* menu) {
    // The fourth, the solving-technique challenge, does not exist yet: it does nothing.
    const std::function<void()> actions[4] = {[this] { menuDailyCallback(); }, [this] { menuPackCallback(); },
                                              [this] { menuRandomCallback(); }, [] {}};
    for (int i = 0; i < 4; ++i) {
        auto b = engine::ImageButton::create("menuBG2.png", "menuBG2-pushed.png",
                                             [fn = actions[i]](engine::Button*) { fn(); });
        // Leaves the label and button entries of this mode null, which updateMenuString checks
        // for.
        if (!b) continue;
        b->setPosition(400, kModeY[i]);
        engine::Size s = b->contentSize();
        // A child of the button, so its place is given in the button's own space and it moves and
        // scales with it.
        engine::Label* label = addLabel(b.get(), "", Vec2(s.width / 2, s.height / 2), Color3B::white(), 44, 1);
        if (i == 3) label->setTextColor(Color4B(kGrey));
        // The arrow's x is converted from the screen: a button 600 wide centred at 400 begins at
        // 100, so 156.25 becomes 56.25 inside it.
        if (i < 3) {
            // 156.25 on the screen, in the button's own space.
            addSprite(b.get(), "arrow_forward_white.png", Vec2(156.25f - (400 - s.width / 2), s.height / 2), 48, 48, 1);
        }
        modeLabels[i] = label;
        modeBtns[i] = menu->addButton(std::move(b));
    }
}

void TopLayer::buildSwitches(engine::ButtonGroup* menu) {
    addLabel(this, "Sound", Vec2(kSoundX, kSwitchLabelY), Color3B::black(), 20, 1);
    addLabel(this, "BGM", Vec2(kMusicX, kSwitchLabelY), Color3B::black(), 20, 1);
    // Gives null when the icon cannot be made; updateSoundIcon tests each pointer for that.
    auto icon = [&](const char* normal, const char* pushed, float x, std::function<void()> fn) {
        auto b = setupCmdIcon(normal, pushed, Vec2(x, kSwitchY), kSwitchIcon, kSwitchIcon, std::move(fn));
        return b ? menu->addButton(std::move(b)) : nullptr;
    };
    // Each on and off pair shares one place and updateSoundIcon shows one of the two. A button
    // stands for the present state, so tapping the "on" icon asks for off, and the other way
    // round.
    soundOnBtn = icon("volume_up_black.png", "volume_up_gray.png", kSoundX, [this] { menuSoundCallback(false); });
    soundOffBtn = icon("volume_off_black.png", "volume_off_gray.png", kSoundX, [this] { menuSoundCallback(true); });
    musicOnBtn = icon("music_black.png", "music_gray.png", kMusicX, [this] { menuMusicCallback(false); });
    musicOffBtn = icon("music_off_black.png", "music_off_gray.png", kMusicX, [this] { menuMusicCallback(true); });
}

void TopLayer::buildBottomRow(engine::ButtonGroup* menu) {
    struct Entry {
        const char* normal;
        const char* pushed;
        const char* caption;
        std::function<void()> action;
    } const entries[5] = {{"menuHome.png", "menuHome-pushed.png", "web", [this] { menuWebCallback(); }},
                          {"menuStar.png", "menuStar-pushed.png", "eval", [this] { menuEvalCallback(); }},
                          {"question.png", "question-pushed.png", "help", [this] { menuHowToPlayCallback(); }},
                          {"circle_outline_black.png", "circle_outline_gray.png", "#coins",
                           [this] { showRewardedDlg(); }},
                          {"power_black.png", "power_gray.png", "Exit", [this] { doBack(); }}};
    for (int i = 0; i < 5; ++i) {
        auto b = setupCmdIcon(entries[i].normal, entries[i].pushed, Vec2(kBottomX[i], kBottomY), kBottomIcon,
                              kBottomIcon, entries[i].action);
        // A missing icon is skipped, but its caption is still added below.
        if (b) menu->addButton(std::move(b));
        addLabel(this, entries[i].caption, Vec2(kBottomX[i], kBottomLabelY), Color3B::black(), 28, 1);
    }
    // Lies over the circle icon of the fourth entry; its layer, 3, is above that of the menu, 2.
    coinLabel = addLabel(this, std::to_string(g.nCoin), Vec2(kBottomX[3], kBottomY), Color3B::black(), 32, 3);
}

void TopLayer::buildContinueButton(engine::ButtonGroup* menu) {
    float midX = engine::engine().platform().visibleSize().width / 2;
    auto b = screens::scaledButton("menuBG2.png", "menuBG2-pushed.png", "", midX, kContinueY, kContinueScale,
                                   [this] { menuContinueCallback(); });
    if (!b) return;
    b->setName("Continue");
    // The size is the unscaled one, as the label is placed in the button's own space. For the same
    // reason its font is 36 / 0.6 = 60, which shows as 36.
    engine::Size s = b->contentSize();
    // Drawn at the button's scale: the font is set so the text shows at kContinueFont.
    continueLabel = addLabel(b.get(), continueText(g.langJpn), Vec2(s.width / 2, s.height / 2), Color3B::white(),
                             kContinueFont / kContinueScale, 1);
    continueBtn = menu->addButton(std::move(b));
}

// ----- refreshers --------------------------------------------------------------

void TopLayer::updateTitleString() {
    if (!titleLabel) return;
    titleLabel->setString(titleText());
    // Measured again after the new text is set, since the box follows the title's height.
    float titleH = titleLabel->contentSize().height;
    if (titleBox) {
        engine::Size s = titleBox->contentSize();
        // The box is resized by its scale, relative to its unscaled size: for a title 75 high it
        // is scaled to show 600 by 95. The test avoids dividing by zero.
        if (s.width > 0 && s.height > 0)
            titleBox->setScale(kTitleBoxWidth / s.width, (titleH + kTitleBoxMargin) / s.height);
    }
}

void TopLayer::updateMenuString() {
    // A mode whose button could not be made has no label and is passed over.
    for (int i = 0; i < 4; ++i)
        if (modeLabels[i]) modeLabels[i]->setString(modeText(i, g.langJpn));
}

// Does more than swap icons: it also starts or stops the music to match the stored setting, so
// callers only have to store the setting first.
void TopLayer::updateSoundIcon() {
    bool sound = keys::SoundEffect.get() != 0;
    bool music = keys::BGM.get() != 0;
    if (soundOnBtn) soundOnBtn->setVisible(sound);
    if (soundOffBtn) soundOffBtn->setVisible(!sound);
    if (musicOnBtn) musicOnBtn->setVisible(music);
    if (musicOffBtn) musicOffBtn->setVisible(!music);
    engine::Audio& audio = engine::engine().audio();
    if (music) {
        // Already playing (a return from another screen): let it go on.
        if (!audio.isBackgroundMusicPlaying()) audio.playBackgroundMusic(kMusic, true);
    } else {
        audio.stopBackgroundMusic();
    }
}

void TopLayer::updateDailyChallenge() {
    // Stands for the whole block: the labels used below without a test are made together with this
    // one.
    if (!dcTitleLabel) return;
    dcTitleLabel->setString(dailyChallengeTitle(g.langJpn));
    dcText->setString(dailyChallengeText(g.dcIX, g.langJpn));
    // Centred between the reward circle and the block's right edge: the
    // longest tasks take a smaller font rather than touching the circle.
    constexpr float kGap = 8;
    const float circleRight = 156.25f + 75.f / 2, frameRight = 700;
    const float x = dcText->position().x;
    // The text is centred on x, so the narrower side counts twice. With the circle ending at
    // 193.75 and x at 437.5 there are 235.75 free on the left and 254.5 on the right, so the text
    // may be 471.5 wide.
    fitFontToWidth(dcText, 32, 2 * std::min(x - circleRight - kGap, frameRight - kGap - x), 24);
    // Built before today's challenge is chosen, so set here as well.
    dcReward->setString(std::to_string(dailyChallengeCoins(g.dcIX)));
    // Made anew each time, because the title's width changes with its text; the old patch must go
    // or a wider one would stay behind a shorter title.
    if (dcTitlePatch_) dcTitlePatch_->removeFromParent();
    engine::Size ts = dcTitleLabel->contentSize();
    dcTitlePatch_ = addRectSprite(this, g_bgColor.rgb(), dcTitleLabel->position(),
                                 ts.width + 20, ts.height, 2);
    // A cleared challenge shows the check in place of the circle and its reward, greys the text
    // and can no longer be shuffled.
    bool cleared = g.dcCleared;
    dcText->setTextColor(cleared ? Color4B(kGrey) : Color4B(0, 0, 0, 255));
    dcReward->setVisible(!cleared);
    if (dcCircle) dcCircle->setVisible(!cleared);
    if (dcCheck) dcCheck->setVisible(cleared);
    if (shuffleBtn) shuffleBtn->setEnabled(!cleared);
}

void TopLayer::updateContinueButton() {
    if (!continueBtn) return;
    play::KeptGame kept;
    // Stays -1 unless lastKeptGame names a pack that still has to arrive.
    int waitPack = -1;
    continueBtn->setVisible(play::lastKeptGame(&kept, &waitPack));
    // The last game's pack is not in yet (the browser build): asked again
    // when it is.
    if (waitPack >= 0)
        whenPackLoaded(
            waitPack,
            [this, life = life_.watch()] {
                // The pack may arrive after this layer is gone, so the token is tested before
                // anything of the layer is touched.
                if (app::LifeToken::alive(life)) updateContinueButton();
            },
            false);
    if (continueLabel) continueLabel->setString(continueText(g.langJpn));
}

void TopLayer::updateSaveNotice() {
    // Saving works: an existing notice is only hidden, so it can be shown again without being
    // rebuilt.
    if (keys::store().canSave()) {
        if (saveNotice) saveNotice->setVisible(false);
        return;
    }
    const char* notice = text(Text::ProgressNotSaved);
    if (!saveNotice) {
        float midX = engine::engine().platform().visibleSize().width / 2;
        saveNotice = addLabel(this, notice, Vec2(midX, kSaveNoticeY), kSaveNoticeColor, 28, 1);
    } else {
        // The notice may have been made in the other language, so its text is set again.
        saveNotice->setString(notice);
    }
    saveNotice->setVisible(true);
}

// ----- dialogs -----------------------------------------------------------------

void TopLayer::openDialog(std::unique_ptr<CMessageBox> box, std::function<void(int)> onClose) {
    // Without a box dialogOpen stays down; raising it would block the menu with nothing to close.
    if (!box) return;
    box->closeCallback = [this, onClose = std::move(onClose)](int result) {
        // Closed before onClose runs, so dialogOpen is already down and the handler can open a
        // dialog of its own.
        closeDialog();
        if (onClose) onClose(result);
    };
    // Layer 10 puts the box over everything else built here. The layer owns it, and msgBox_ only
    // points at it until closeDialog.
    msgBox_ = addChild(std::move(box), 10);
    dialogOpen = true;
}

void TopLayer::closeDialog() {
    if (msgBox_) msgBox_->removeFromParent();
    msgBox_ = nullptr;
    dialogOpen = false;
}

void TopLayer::askForRating() {
    openDialog(CMessageBox::createWithMessage("Puzzora Sudoku", ratingText(g.langJpn), CMessageBox::kYesNoAfter),
               [](int result) {
                   // Yes and No both end the question for good. The third answer stores nothing,
                   // so it comes back at a later tenth start.
                   if (result == CMessageBox::kResultYes) {
                       keys::NeverEval.set(1);
                       online::openStorePage();
                   } else if (result == CMessageBox::kResultNo) {
                       keys::NeverEval.set(1);
                   }
               });
}

void TopLayer::doSkipDC() {
    if (dialogOpen) return;
    // Acts on the outcome only: a shuffle refreshes the block, too few coins open a message, and
    // Ignored changes nothing.
    switch (skipDailyChallenge()) {
    case SkipResult::Ignored: return;
    case SkipResult::Shuffled:  // the coin label follows app::coinsChanged()
        updateDailyChallenge();
        return;
    case SkipResult::NoCoins:
        openDialog(CMessageBox::createWithMessage("Puzzora Sudoku", noCoinsToShuffleText(g.langJpn), CMessageBox::kOK),
                   nullptr);
        return;
    }
}

void TopLayer::showRewardedDlg() {
    if (dialogOpen) return;
    openDialog(createRewardedOffer("", g.langJpn), [this](int result) { onRewardedMBClosed(result); });
}

void TopLayer::onRewardedMBClosed(int result) {
    // No coins are given here; they come through the rewardEarned subscription, which calls
    // onRewarded.
    if (result == CMessageBox::kResultYes) watchRewardedVideo();
}

void TopLayer::onRewarded() {
    // The label's text follows from the coinsChanged subscription, so only its animation is
    // started here.
    addCoins(kRewardCoins);
    popCoinLabel(coinLabel);
}

void TopLayer::doBack() {
    // Back pressed while a box is open does not stack a second one on top.
    if (dialogOpen) return;
    openDialog(CMessageBox::createWithMessage(titleText(), exitText(g.langJpn), CMessageBox::kYesNo), [](int result) {
        if (result != CMessageBox::kResultYes) return;
        // Everything is on disk already; close the file before the engine ends.
        engine::engine().store().flush();
        engine::engine().store().close();
        engine::engine().audio().stopBackgroundMusic();
        engine::engine().platform().exit();
    });
}

// ----- controls ----------------------------------------------------------------

void TopLayer::menuDailyCallback() {
    if (!dialogOpen) push(DailyLayer::createScene());
}

void TopLayer::menuPackCallback() {
    if (dialogOpen) return;
    push(PackLayer::createScene());
}

void TopLayer::menuRandomCallback() {
    if (dialogOpen) return;
    push(RandomLayer::createScene());
}

void TopLayer::menuContinueCallback() {
    if (dialogOpen) return;
    // Nothing left to continue (the game was solved in another way): the
    // button goes.
    if (!screens::continueLastGame()) updateContinueButton();
}

void TopLayer::menuHelpCallback(int page) {
    if (dialogOpen) return;
    // createScene takes no argument, so the page is handed over in g and has to be set before the
    // scene is made.
    g.helpIndex = page;
    push(HelpLayer::createScene());
}

void TopLayer::menuLanguageCallback() {
    if (dialogOpen) {
        // The toggle moved on its own; put it back to the language shown.
        if (langSwitch) langSwitch->setSelectedIndex(g.langJpn ? 0 : 1);
        return;
    }
    // Comes before the refreshers below, which take the language from g.langJpn.
    setLangJpn(!g.langJpn);
    keys::store().flush();
    // The other screens will open in the new language: their letters too.
    screens::preloadTexts(g.langJpn);
    if (langSwitch) langSwitch->setSelectedIndex(g.langJpn ? 0 : 1);
    updateMenuString();
    updateTitleString();
    updateDailyChallenge();
    updateSaveNotice();
    // Called for its caption, though it also looks again whether there is a game to continue.
    updateContinueButton();
}

// Takes the state wanted, not the present one, and works while a dialog is open too.
void TopLayer::menuSoundCallback(bool turnOn) {
    keys::SoundEffect.set(turnOn ? 1 : 0);
    updateSoundIcon();
}

void TopLayer::menuMusicCallback(bool turnOn) {
    // Stored first: updateSoundIcon reads the key and starts or stops the music itself.
    keys::BGM.set(turnOn ? 1 : 0);
    updateSoundIcon();
}

void TopLayer::menuWebCallback() {
    if (!dialogOpen) online::openWebSite();
}

void TopLayer::menuEvalCallback() {
    if (!dialogOpen) online::openStorePage();
}
void TopLayer::showDamagedStoreNotice() {
    static std::string shownFor; // the top screen of a later launch in the same process says nothing new
    const std::string& keptAs = keys::store().setAsideFile();
    // Left before shownFor is set, so a notice held back by an open dialog does not count as
    // shown.
    if (keptAs.empty() || keptAs == shownFor || dialogOpen) return;
    shownFor = keptAs;
    openDialog(CMessageBox::createWithMessage("Puzzora Sudoku", damagedStoreText(keptAs, g.langJpn), CMessageBox::kOK),
               nullptr);
}

void TopLayer::menuHowToPlayCallback() {
    if (!dialogOpen) online::openHowToPlay();
}

// ----- life cycle --------------------------------------------------------------

void TopLayer::onEntranceFinished() {
    // Lets update begin asking for the banner, which it does not do while the screen is still
    // coming in.
    entered_ = true;
    // Other screens may have changed the coins, the challenge, the sound settings or the last
    // game, so all four are read again here.
    if (coinLabel) coinLabel->setString(std::to_string(g.nCoin));
    updateDailyChallenge();
    updateSoundIcon();
    updateContinueButton();
}

void TopLayer::update(float) {
    if (entered_) showBannerWhenReady();
    // A write that failed during the run (a full disk) shows the notice once
    // the player is back on this screen.
    const bool shown = saveNotice && saveNotice->isVisible();
    // Equal means the screen is out of step: the notice is up though saving works, or it is
    // missing though saving fails. In the other frames nothing is done.
    if (shown == keys::store().canSave()) updateSaveNotice();
}
