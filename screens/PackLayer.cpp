/*
 * Shows the packs as a strip of pages swiped sideways, up to ten buttons to a page, each with its
 * solved count and times. The scroll position drives everything: update reads it in each frame,
 * builds and shows the pages near it, sets the page number and the arrows, and settles a resting
 * strip on a whole page. A tap waits for the pack's list and then pushes the level screen, which
 * refreshes the counts here when it is left. Callbacks that may come late check life_ before they
 * touch this layer.
 */
#include "screens/PackLayer.h"

#include <algorithm>
#include <cmath>

#include "app/Builders.h"
#include "app/Global.h"
#include "app/Keys.h"
#include "app/TextUtil.h"
#include "app/Texts.h"
#include "engine/Director.h"
#include "engine/Engine.h"
#include "play/Statistics.h"
#include "screens/LevelLayer.h"
#include "online/WebServices.h"
#include "online/IMListener.h"
#include "screens/ScreenParts.h"
#include "screens/ScrollMenu.h"
#include "screens/SettingsLayer.h"

using namespace engine;

namespace {
constexpr Color3B kGrey{128, 128, 128};
constexpr float kViewY = 100;
constexpr Size kViewSize{800, 1200};
// Ten view widths. The strip can travel 8000 - 800 = 7200, so one page is about 11.11 percent of
// the scroll.
constexpr Size kInnerSize{8000, 1200};
constexpr float kItemSize = 36;

const char* titleText(bool jpn) { return text(Text::PackListTitle, jpn); }
} // namespace

void PackLayer::addTexts(screens::TextSet& set, bool jpn) {
    set.add(screens::kTitleSize, titleText(jpn));
    for (int k = 0; k < kNumPacks && g_packItems[k].packNo != 0; ++k) set.add(kItemSize, packTitle(k, jpn));
}

std::unique_ptr<Scene> PackLayer::createScene() { return screens::sceneWith<PackLayer>(); }

std::unique_ptr<PackLayer> PackLayer::create() {
    auto layer = std::make_unique<PackLayer>();
    layer->init();
    return layer;
}

PackLayer::~PackLayer() = default;

bool PackLayer::init() {
    screens::onBackKey(this, [] { director().popScene(); });
    // PageUp, PageDown and the mouse wheel page the list as its arrows do.
    addKeyPressListener({[this](const KeyPress& k) {
        // Other keys return false, leaving them to whoever else listens.
        if (k.code == KeyCode::PageUp) menuPrevCallback();
        else if (k.code == KeyCode::PageDown) menuNextCallback();
        else return false;
        return true;
    }});

    screens::addBackground(this, g_bgColor, -2);
    titleLabel = screens::addTitleBar(this, g_titleBarColor, " ", 1);
    updateTitleString();

    // update uses pageLabel and scrollView without checking them, so both must exist before its
    // first call at the end of init.
    pageLabel = addLabel(this, "1 / " + std::to_string(kPages), Vec2(400, 1256), Color3B::black(), 32, 1);

    auto view = ScrollView::create(kViewSize);
    view->setDirection(ScrollView::Direction::Horizontal);
    view->setBounceEnabled(true);
    view->setInnerContainerSize(kInnerSize);
    view->setPosition(0, kViewY);
    view->jumpToPercentHorizontal(0);
    scrollView = addChild(std::move(view), 0);

    auto* header = screens::addHeaderMenu(this, 2, [this] { menuBackCallback(); }, [this] { menuSettingsCallback(); });
    if (auto b = screens::scaledButton("arrow_left.png", "arrow_left_gray.png", "arrow_left_gray.png", 40, 160, 0.625f,
                                       [this] { menuPrevCallback(); }))
        prevBtn = header->addButton(std::move(b));
    if (auto b = screens::scaledButton("arrow_right.png", "arrow_right_gray.png", "arrow_right_gray.png", 760, 160,
                                       0.625f, [this] { menuNextCallback(); }))
        nextBtn = header->addButton(std::move(b));

    // The pages are built as they come near the view (update).
    update(0);
    scheduleUpdate([this](float dt) { update(dt); });
    online::reportScreen("Sudoku.PackLayer");
    return true;
}

void PackLayer::buildPage(int p) {
    // The range is tested before p is used as an index. A page already built, or one whose first
    // slot is empty, is left alone, so calling this in each frame costs little.
    if (p < 0 || p >= kPages || pageMenus_[p] || g_packItems[p * 10].packNo == 0) return;
    bool jpn = g.langJpn;
    auto menu = ScrollMenu::create();
    for (int k = p * 10; k < p * 10 + 10 && g_packItems[k].packNo != 0; ++k) {
        auto item = createMenuItem(packTitle(k, jpn), [this, k] { toLevelScene(k); });
        // The menu owns the button; packButtons keeps a plain pointer to it. Where no button could
        // be made the slot stays null, and updateProgress passes over it.
        if (item) packButtons[k] = menu->addButton(std::move(item));
    }
    menu->alignItemsVertically(10);
    // The middle of page p on the strip: page 2 is centred at x = 2000.
    menu->setPosition((p + 0.5f) * 800, 600);
    pageMenus_[p] = scrollView->innerContainer()->addChild(std::move(menu));
    // Needs the buttons in place, because the labels are added to them.
    for (int k = p * 10; k < p * 10 + 10 && k < kNumPacks; ++k) updateProgress(k);
}

std::unique_ptr<ImageButton> PackLayer::createMenuItem(const std::string& label, std::function<void()> callback) {
    auto b = ImageButton::create("white-800x90.png", "white-800x90-pushed.png", [cb = std::move(callback)](Button*) {
        if (cb) cb();
    });
    if (!b) return nullptr;
    Size s = b->contentSize();
    Label* text = addLabel(b.get(), label, Vec2(0, s.height / 2), Color3B::black(), kItemSize, 1);
    // Labels are placed by their centre, so half the width is added to keep the left edge at 42
    // whatever the length: a text 300 wide is centred at 192.
    text->setPositionX(text->contentSize().width / 2 + 42);
    return b;
}

void PackLayer::updateTitleString() {
    if (titleLabel) titleLabel->setString(titleText(g.langJpn));
}

void PackLayer::updateProgress() {
    for (int i = 0; i < kNumPacks; ++i) updateProgress(i);
}

void PackLayer::updateProgress(int i) {
    // Packs on pages not built yet are passed over; buildPage reads their records when it makes
    // them.
    if (!packButtons[i]) return;
    std::string recKey = keys::rec(packStem(i)).name();
    updateProgress(packButtons[i], countLabels[i], timeLabels[i], recKey, packStatPostFix(i), 100);
}

void PackLayer::updateProgress(ImageButton* item, Label*& countLabel, Label*& timeLabel, const std::string& recKey,
                               const std::string& statSuffix, int total) {
    // The labels come as references, so the caller's pointers are renewed too. Old labels are
    // removed before the button is checked, which leaves both pointers null when there is no
    // button.
    if (countLabel) countLabel->removeFromParent();
    if (timeLabel) timeLabel->removeFromParent();
    countLabel = timeLabel = nullptr;
    if (!item) return;

    int solved = countSolved(keys::recordAt(recKey).get());
    std::string countText = " " + std::to_string(solved) + "/" + std::to_string(total);
    int n = 0, totalSec = 0, best = 0;
    getStatistics(statSuffix, n, totalSec, best);
    // The average in whole seconds, then the best time; with no games the fixed text avoids
    // dividing by zero.
    std::string timeText = n > 0 ? " " + secToMinSecString(totalSec / n) + " " + secToMinSecString(best)
                                 : std::string(" 0:00 0:00");

    Size s = item->contentSize();
    countLabel = addLabel(item, countText, Vec2(0, s.height / 2), kGrey, 36, 1);
    timeLabel = addLabel(item, timeText, Vec2(0, 0), kGrey, 24, 1);
    // The texts must exist before they can be measured, so they are first added at a makeshift
    // place and moved below.
    float cw = countLabel->contentSize().width, ch = countLabel->contentSize().height;
    float tw = timeLabel->contentSize().width, th = timeLabel->contentSize().height;
    // Both texts are held by their right edges, 180 and 30 from the button's. On a button 800
    // wide, a count 100 wide is centred at 570 and ends at 620.
    countLabel->setPositionX(s.width - cw / 2 - 180);
    // The smaller text sits lower by a third of the height difference: heights of 45 and 30 put it
    // 5 below the middle.
    timeLabel->setPosition(s.width - tw / 2 - 30, s.height / 2 - (ch - th) / 3);
}

void PackLayer::toLevelScene(int packIndex) {
    // The browser build may still be fetching the pack's list: the level
    // screen opens once it is in, if the pack list is still the screen shown.
    whenPackLoaded(
        packIndex,
        [this, packIndex, life = life_.watch()] {
            // The token is tested first, because scene() may be called only while this layer
            // lives. The second test drops the request if another screen has opened meanwhile, for
            // instance after a second tap.
            if (!app::LifeToken::alive(life) || scene() != director().runningScene()) return;
            // Back on the level screen refreshes this list's labels.
            director().pushScene(LevelLayer::createScene(packChoice(packIndex),
                                                         [this, life] {
                                                             // Checked again, since this runs only when the level
                                                             // screen is left, long after the test above.
                                                             if (app::LifeToken::alive(life)) updateProgress();
                                                         }),
                                 Transition::moveInFromRight(0.5f));
        },
        true);
}

void PackLayer::menuBackCallback() {
    // Ends the token before the pop, so a pack list that arrives later opens nothing.
    life_.end();
    director().popScene();
}

void PackLayer::menuSettingsCallback() {
    director().pushScene(SettingsLayer::createScene(), Transition::flipVertical(1.0f));
}

void PackLayer::menuPrevCallback() {
    float p = scrollView->scrolledPercentHorizontal();
    // Moves by 11, slightly less than a page, and stops at 0; update makes up any difference that
    // matters.
    scrollView->scrollToPercentHorizontal(std::max(p - 11, 0.0f), 0.3f);
}

void PackLayer::menuNextCallback() {
    float p = scrollView->scrolledPercentHorizontal();
    // From 0 this reaches 11, which is 0.99 of a page; update then rounds to page 1 and scrolls on
    // to 11.11.
    scrollView->scrollToPercentHorizontal(std::min(p + 11, 100.0f), 0.3f);
}

void PackLayer::update(float) {
    float p = scrollView->scrolledPercentHorizontal();
    // The position in pages, cut to hundredths. The small addition keeps a value such as 1.99999,
    // meant as 2, from dropping to 1.99 and starting a needless scroll.
    float a = std::floor(p / kPagePercent * 100 + 1e-3f) / 100;
    int b = static_cast<int>(std::floor(a + 0.5f));
    // A bounce can carry the strip past either end, so the number shown is held within the pages.
    int shown = std::max(0, std::min(kPages - 1, b));
    if (shown != shownPage_) {
        shownPage_ = shown;
        pageLabel->setString(std::to_string(shown + 1) + " / " + std::to_string(kPages));
    }
    // Only the pages in view and their neighbours are shown: the others are
    // neither drawn nor have their labels rendered until the list nears them,
    // and a page is built the first time it comes that near. (This runs
    // before the scroll view moves in the frame, so half a page of margin
    // covers a fast glide.)
    float at = p / kPagePercent;
    for (int page = 0; page < kPages; ++page) {
        // At rest on page 2 this takes in pages 1, 2 and 3; exactly halfway between 2 and 3, only
        // those two.
        bool near = page > at - 1.5f && page < at + 1.5f;
        if (near) buildPage(page);
        if (pageMenus_[page]) pageMenus_[page]->setVisible(near);
    }
    // Settles only a strip that neither finger nor timed scroll is moving, otherwise the scroll
    // would start afresh in each frame. The exact comparison works because a has been cut to
    // hundredths, so a tiny remainder counts as arrived.
    if (!scrollView->isDragging() && !scrollView->isAutoScrolling() && a != static_cast<float>(b))
        scrollView->scrollToPercentHorizontal(b * kPagePercent, 0.3f);
    // A page reached by a timed scroll may read a hair off 0 or 100.
    if (prevBtn) prevBtn->setEnabled(p > 1e-3f);
    if (nextBtn) nextBtn->setEnabled(p < 100 - 1e-3f);
    showBannerWhenReady();
}
