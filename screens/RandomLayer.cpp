/*
 * Offers the random puzzles and the rank game as a column of buttons and fills their info labels
 * from stored values. Two subscriptions keep the labels current: a solve that promotes the rank
 * rewrites the rank line, and leaving a puzzle rewrites the statistics. The confirm and notice
 * pointers double as the screen's busy state, and the button handlers return at once while either
 * is set. Each must therefore be nulled when its box is removed, or the screen would stop
 * responding.
 */
#include "screens/RandomLayer.h"

#include "app/Builders.h"
#include "app/Global.h"
#include "app/Keys.h"
#include "app/TextUtil.h"
#include "app/Texts.h"
#include "engine/Director.h"
#include "engine/Engine.h"
#include "play/GameLinks.h"
#include "play/GameTexts.h"
#include "play/OpenPuzzle.h"
#include "play/Statistics.h"
#include "ui/CMessageBox.h"
#include "online/WebServices.h"
#include "online/IMListener.h"
#include "screens/PuzzleLinks.h"
#include "screens/ScreenParts.h"
#include "screens/SettingsLayer.h"

using namespace engine;

namespace {
constexpr Color3B kGrey{128, 128, 128};
// The suffixes of the random sets and the rank, as Clear All Statistics resets them.
const char* const kClearedSuffixes[] = {"RB", "RE", "RN", "RH", "RR"};
// Indexed by Entry from kBeginner to kHard, so the order must follow the enum.
const char* const kStatSuffix[4] = {"RB", "RE", "RN", "RH"};

const char* entryText(int entry, bool jpn) {
    // The entry serves as an offset from Text::SetBeginner, which ties the order of the Entry enum
    // to that of the texts.
    return text(textAfter(Text::SetBeginner, entry, Text::ClearAllStatistics), jpn);
}

constexpr float kEntrySize = 36, kInfoSize = 27, kClearSize = 37.5f;

const char* titleText(bool jpn) { return text(Text::RandomTitle, jpn); }
// Expects r from 0 to 25: 0 gives the letter A and 25 gives Z.
std::string rankInfoText(int r, bool jpn) {
    return std::string("Rank-") + static_cast<char>('A' + r) + play::rankString(r, jpn);
}
} // namespace

void RandomLayer::addTexts(screens::TextSet& set, bool jpn) {
    set.add(screens::kTitleSize, titleText(jpn));
    for (int e = kBeginner; e <= kRank; ++e) set.add(kEntrySize, entryText(e, jpn));
    set.add(kClearSize, entryText(kClearStat, jpn));
    set.add(screens::kStatisticsButtonSize, screens::statisticsButtonText(jpn));
    // The rank line can come to show any of the 26 grades, so the characters of all of them are
    // gathered.
    for (int r = 0; r <= 25; ++r) set.add(kInfoSize, rankInfoText(r, jpn));
}

std::unique_ptr<Scene> RandomLayer::createScene() { return screens::sceneWith<RandomLayer>(); }

std::unique_ptr<RandomLayer> RandomLayer::create() {
    auto layer = std::make_unique<RandomLayer>();
    layer->init();
    return layer;
}

RandomLayer::~RandomLayer() = default;

bool RandomLayer::init() {
    // A new rank shows at the solve; the statistics when the puzzle screen is left.
    onSolved_ = play::puzzleSolved().subscribe([this](const play::PuzzleSolved& e) {
        if (e.rankPromoted) updateRank();
    });
    onPuzzleLeft_ = play::puzzleLeft().subscribe([this](const play::PuzzleLeft& e) {
        // Leaving a pack puzzle skips the refresh unless whileMaking is set.
        if (e.whileMaking || e.mode != GameMode::Pack) updateStatistics();
    });
    confirm = nullptr;
    bool jpn = g.langJpn;

    screens::addBackground(this, g_bgColor, -2);
    titleLabel = screens::addTitleBar(this, g_titleBarColor, titleText(jpn), 1);

    ButtonGroup* header =
        screens::addHeaderMenu(this, 2, [this] { menuBackCallback(); }, [this] { menuSettingsCallback(); });
    screens::addStatisticsButton(header, Vec2(400, 1235), jpn, [this] {
        if (!confirm && !notice) screens::openStatistics();
    });

    entries_ = addChild(ButtonGroup::create(), 0);
    // Each callback captures its own copy of e. The kExtreme line also gets an info label, but it
    // stays empty because updateStatistics stops at kHard.
    for (int e = kBeginner; e <= kRank; ++e)
        items[e] = createMenuItem(entryText(e, jpn), &infoLabels[e], [this, e] { menuStartCallback(e); });

    // Clear All Statistics: the text right-aligned, no info label.
    auto clear = ImageButton::create("white-800x90.png", "white-800x90-pushed.png",
                                     [this](Button*) { menuClearStatCallback(); });
    if (clear) {
        Size s = clear->contentSize();
        Label* text = addLabel(clear.get(), entryText(kClearStat, jpn), Vec2(0, s.height / 2), Color3B::black(), kClearSize, 1);
        text->setPositionX(s.width - text->contentSize().width / 2 - 30);
        items[kClearStat] = entries_->addButton(std::move(clear));
    }
    Size v = engine::engine().platform().visibleSize();
    entries_->setPosition(v.width / 2, v.height / 2);
    // Done once the Clear All Statistics button has joined the group, so that it is arranged with
    // the rest.
    entries_->alignItemsVertically(10);

    updateStatistics();
    updateRank();

    screens::onBackKey(this, [this] { doEscape(); });
    screens::onPasteKey(this, [this] { return !confirm && !notice; }, [this](const std::string& message) {
        auto box = CMessageBox::createWithMessage("Puzzora Sudoku", message, CMessageBox::kOK);
        if (!box) return;
        box->closeCallback = [this](int) {
            // Nulling the pointer is what lets the buttons, Back and paste work again.
            if (notice) notice->removeFromParent();
            notice = nullptr;
        };
        notice = addChild(std::move(box), 10);
    });
    scheduleUpdate([this](float dt) { update(dt); });
    online::reportScreen("Sudoku.RandomLayer");
    return true;
}

// Needs entries_ to exist, as the button is handed to that group and the returned pointer only
// refers to it. If the button can't be created, the result is null and *infoLabel is left as it
// was.
ImageButton* RandomLayer::createMenuItem(const std::string& text, Label** infoLabel, std::function<void()> callback) {
    auto b = ImageButton::create("white-800x90.png", "white-800x90-pushed.png", [cb = std::move(callback)](Button*) {
        if (cb) cb();
    });
    if (!b) return nullptr;
    Size s = b->contentSize();
    Label* label = addLabel(b.get(), text, Vec2(0, s.height / 2), Color3B::black(), kEntrySize, 1);
    label->setPositionX(label->contentSize().width / 2 + 42);
    Label* info = addLabel(b.get(), "", Vec2(0, s.height / 2), kGrey, kInfoSize, 1);
    if (infoLabel) *infoLabel = info;
    return entries_->addButton(std::move(b));
}

// The position is that of the label's centre, so it depends on the text's width and has to be set
// again after each setString. On an 800-wide button a 200-wide label goes to x = 800 - 100 - 30 =
// 670, leaving a margin of 30 on the right.
void RandomLayer::placeInfo(ImageButton* item, Label* info) {
    if (!item || !info) return;
    Size s = item->contentSize();
    info->setPosition(s.width - info->contentSize().width / 2 - 30, s.height / 2);
}

void RandomLayer::updateStatistics() {
    for (int e = kBeginner; e <= kHard; ++e) updateStatistics(items[e], &infoLabels[e], kStatSuffix[e]);
}

void RandomLayer::updateStatistics(ImageButton* item, Label** infoLabel, const std::string& suffix) {
    if (!infoLabel || !*infoLabel) return;
    int n = 0, total = 0, best = 0;
    getStatistics(suffix, n, total, best);
    std::string text = "N: " + std::to_string(n);
    // With no games counted the times are left out, which also avoids dividing by zero. Four games
    // totalling 500 seconds give an average of 125; the integer division drops any fraction.
    if (n != 0) text += ", ave: " + secToMinSecString(total / n) + ", best: " + secToMinSecString(best);
    (*infoLabel)->setString(text);
    placeInfo(item, *infoLabel);
}

void RandomLayer::updateRank() {
    Label* info = infoLabels[kRank];
    if (!info) return;
    int r = keys::rank.get();
    // Clamping keeps a stored value outside 0 to 25 from producing a character that is not a
    // letter from A to Z.
    if (r < 0) r = 0;
    if (r > 25) r = 25;
    info->setString(rankInfoText(r, keys::langJpn.get() != 0));
    placeInfo(items[kRank], info);
}

void RandomLayer::menuStartCallback(int entry) {
    if (confirm || notice) return;
    // Random choices count from 1: kBeginner (0) asks for 1 and kExtreme (4) for 5.
    play::pushPuzzleScreen(screens::puzzleLinks(), entry == kRank ? play::rankChoice() : play::randomChoice(entry + 1));
}

void RandomLayer::menuClearStatCallback() {
    if (confirm || notice) return;
    auto layer = ConfirmLayer::create();
    if (!layer) return;
    layer->setTitle(text(Text::ClearAllStatistics));
    layer->closeCallback = [this](int value) { confirmClosed(value); };
    // The dialog hangs from the scene when there is one, so it isn't always this layer's child; it
    // is removed through the confirm pointer.
    Node* parentScene = scene() ? static_cast<Node*>(scene()) : static_cast<Node*>(this);
    confirm = parentScene->addChild(std::move(layer), 10);
}

// The dialog is taken down whatever the answer; only kResultYes goes on to reset the stored
// values.
void RandomLayer::confirmClosed(int value) {
    if (confirm) confirm->removeFromParent();
    confirm = nullptr;
    if (value != ConfirmLayer::kResultYes) return;
    for (const char* sfx : kClearedSuffixes) {
        keys::nGame(sfx).set(0);
        keys::totalSec(sfx).set(0);
        // The -1 is not displayed, because the count set to 0 above makes updateStatistics leave
        // out the best time.
        keys::bestSec(sfx).set(-1);
    }
    keys::rank.set(25);
    // The subscriptions react only to puzzle events, so the labels have to be refreshed here by
    // hand.
    updateStatistics();
    updateRank();
}

void RandomLayer::menuBackCallback() { doBack(); }

void RandomLayer::doBack() {
    if (confirm || notice) return;
    // Ending both subscriptions before the pop means no later puzzle event calls into this layer,
    // however long the scene lives on.
    onSolved_.reset();
    onPuzzleLeft_.reset();
    director().popScene();
}

// Back closes an open confirmation first and leaves the screen only on a further press. With a
// notice open, doBack returns without popping.
void RandomLayer::doEscape() {
    if (confirm) {
        // Closed without an answer: the statistics stay.
        confirm->removeFromParent();
        confirm = nullptr;
        return;
    }
    doBack();
}

void RandomLayer::menuSettingsCallback() {
    if (confirm || notice) return;
    director().pushScene(SettingsLayer::createScene(), Transition::flipVertical(1.0f));
}

void RandomLayer::update(float) { showBannerWhenReady(); }
