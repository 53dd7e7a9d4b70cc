/*
 * Shows the help as pages laid side by side on one wide strip, which slides so that the current
 * page fills the screen. Buttons, dots and drags all set currentPage and move the strip, through
 * doScrollTo() or straight through moveStripTo(). Pages out of sight are hidden, and a page gets
 * its picture when it is first shown, so the pages a move will pass have to be revealed before the
 * strip gets there. When a slide ends, the pages no longer in view are hidden again.
 */
#include "screens/HelpLayer.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "app/Builders.h"
#include "app/Global.h"
#include "app/Texts.h"
#include "engine/Actions.h"
#include "engine/Backend.h"
#include "engine/Director.h"
#include "engine/Engine.h"
#include "engine/MixedLabel.h"
#include "screens/ScreenParts.h"

using namespace engine;

namespace {

struct HelpPage {
    Text title;
    const char* picture;
    Text body;
};

// The order here is the order of the pages. An empty picture name makes a page of text alone, with
// a narrower text placed mid-screen.
const HelpPage kHelpPages[HelpLayer::kPages] = {
    {Text::HelpTopTitle, "topScene.png", Text::HelpTopText},
    {Text::HelpChallengeTitle, "dailyChallenge.png", Text::HelpChallengeText},
    {Text::HelpDailyTitle, "dailyQuest.png", Text::HelpDailyText},
    {Text::HelpPacksTitle, "packScene.png", Text::HelpPacksText},
    {Text::HelpLevelTitle, "levelScene.png", Text::HelpLevelText},
    {Text::HelpRandomTitle, "randomScene.png", Text::HelpRandomText},
    {Text::HelpPuzzleTitle, "puzzleScene.png", Text::HelpPuzzleText},
    {Text::HelpKeysTitle, "", Text::HelpKeysText},
};

constexpr float kPageW = 800;
constexpr float kMoveSeconds = 0.3f;
constexpr float kTextSize = 30; // the titles' and the texts'

} // namespace

void HelpLayer::addTexts(screens::TextSet& set, bool jpn) {
    for (const HelpPage& page : kHelpPages) {
        set.add(kTextSize, text(page.title, jpn));
        set.add(kTextSize, text(page.body, jpn));
    }
}

std::unique_ptr<Scene> HelpLayer::createScene() { return screens::sceneWith<HelpLayer>(); }

std::unique_ptr<HelpLayer> HelpLayer::create() {
    auto layer = std::make_unique<HelpLayer>();
    layer->init();
    return layer;
}

bool HelpLayer::init() {
    bool jpn = g.langJpn;
    addChild(ColorLayer::create(Color4B(240, 240, 240, 255), 800, 1400), -2);
    screens::addTitleBar(this, Color4B(46, 204, 113, 255), "", 8);

    strip = addChild(Node::create(), 0);
    strip->setPosition(0, 0);
    Engine& e = Engine::instance();
    if (e.backend()) {
        // The page sprites are made later, in showPage(), so their pictures are asked for ahead; a
        // name that resolves to no path is left out.
        std::vector<std::string> paths;
        for (const HelpPage& page : kHelpPages)
            if (page.picture && page.picture[0])
                if (std::string p = e.files().fullPathFor(page.picture); !p.empty()) paths.push_back(std::move(p));
        e.backend()->preloadImages(paths);
    }
    for (int i = 0; i < kPages; ++i) buildPage(i, jpn);

    for (int k = 0; k < kPages; ++k) addSprite(this, "dot_gray.png", dotPosition(k), 16, 0, 1);
    currentDot = addSprite(this, "dot_orange.png", dotPosition(currentPage), 32, 0, 2);

    auto* menu = addChild(ButtonGroup::create(), 9);
    menu->setPosition(0, 0);
    if (auto b = screens::scaledButton("arrow_back_white.png", "arrow_back_gray.png", "", 40, 1360, 0.6667f,
                                       [this] { doBack(); }))
        menu->addButton(std::move(b));
    if (auto b = screens::scaledButton("navigate_before_black.png", "navigate_before_gray.png",
                                       "navigate_before_gray.png", 40, 700, 1, [this] { doPrev(); }))
        prevBtn = menu->addButton(std::move(b));
    if (auto b = screens::scaledButton("navigate_next_black.png", "navigate_next_gray.png", "navigate_next_gray.png",
                                       760, 700, 1, [this] { doNext(); }))
        nextBtn = menu->addButton(std::move(b));

    updatePrevNextButton();
    // Needs the pages built, as it sets the visibility of each one. A stored index out of range is
    // pulled to the nearest end.
    doScrollTo(std::max(0, std::min(kPages - 1, g.helpIndex)), true);

    TouchListener tl;
    tl.onBegan = [this](const Touch& t) { return onTouchBegan(t.location); };
    tl.onMoved = [this](const Touch& t) { onTouchMoved(t.location); };
    tl.onEnded = [this](const Touch& t) { onTouchEnded(t.location); };
    // A touch the system takes away ends the followed touch like a lifted
    // finger where it last was: the strip settles on a page.
    tl.onCancelled = [this](const Touch& t) { onTouchEnded(t.location); };
    addTouchListener(std::move(tl));
    screens::onBackKey(this, [this] { doBack(); });
    return true;
}

void HelpLayer::buildPage(int i, bool jpn) {
    const HelpPage& page = kHelpPages[i];
    // The page's centre in strip coordinates: page 2 is centred at 1600 + 400 = 2000.
    float x = kPageW * i + 400;
    Node* node = pages[i] = strip->addChild(Node::create());
    node->setPosition(0, 0);
    // "【Top Scene】": the words in the Latin face, the brackets in the Japanese.
    auto title = MixedLabel::create(text(page.title, jpn), "Arial", kTextSize);
    title->setColor(Color3B::black());
    title->setPosition(x, 1270);
    node->addChild(std::move(title), 1);
    const char* body = text(page.body, jpn);
    bool picture = page.picture && page.picture[0];
    float wrap = picture ? 720 : 640;
    auto label = Label::createWithSystemFont(body, "Arial", kTextSize, Size(wrap, 0), TextAlign::Left);
    label->setTextColor(Color4B(0, 0, 0, 255));
    label->setPosition(x, picture ? 286 : 700);
    node->addChild(std::move(label), 1);
    if (!picture) return;
    // The grey backing is 4 larger than the 480 by 816 picture each way and centred 1 lower, so it
    // shows as an edge of 2 at the sides, 1 above and 3 below.
    addRectSprite(node, Color3B(166, 166, 166), Vec2(x, 799), 484, 820, 0);
}

void HelpLayer::showPage(int i, bool shown) {
    pages[i]->setVisible(shown);
    if (!shown || pictured_[i]) return;
    // Marked once and never cleared: hiding a page keeps its sprite, and showing it again adds no
    // second one.
    pictured_[i] = true;
    const HelpPage& page = kHelpPages[i];
    if (page.picture && page.picture[0]) addSprite(pages[i], page.picture, Vec2(kPageW * i + 400, 800), 480, 816, 1);
}

// Page i covers [800 i, 800 (i + 1)) of the strip; it is on the screen when
// that span, moved by the strip's x, meets [0, 800).
void HelpLayer::showPagesAt(float stripX) {
    // At -800 just page 1 passes, as pages 0 and 2 merely touch the screen's edges; at -1000 pages
    // 1 and 2 both do.
    for (int i = 0; i < kPages; ++i) showPage(i, kPageW * i + stripX < kPageW && kPageW * (i + 1) + stripX > 0);
}

// Shows every page the strip passes over between the two places (hiding
// none): the pages come into view before the frame that draws them.
void HelpLayer::revealPages(float fromX, float toX) {
    // The lower x tests the right edge and the higher x the left: from 0 to -1600 this shows pages
    // 0, 1 and 2, while page 3 starts at 2400 - 1600 = 800, just outside.
    float lo = std::min(fromX, toX), hi = std::max(fromX, toX);
    for (int i = 0; i < kPages; ++i)
        if (kPageW * i + lo < kPageW && kPageW * (i + 1) + hi > 0) showPage(i, true);
}

// The row of dots is centred on the screen whatever the number of pages.
Vec2 HelpLayer::dotPosition(int page) { return Vec2(400 + (page - (kPages - 1) / 2.0f) * kDotStep, kDotY); }

// The touch area of a dot is 64 by 64, larger than the dot itself; -1 means the point is on none.
int HelpLayer::locToDotIX(Vec2 p) {
    if (p.y < 148 || p.y >= 212) return -1;
    for (int k = 0; k < kPages; ++k) {
        float left = dotPosition(k).x - 32;
        if (p.x >= left && p.x < left + 64) return k;
    }
    return -1;
}

void HelpLayer::updatePrevNextButton() {
    if (prevBtn) prevBtn->setEnabled(currentPage != 0);
    if (nextBtn) nextBtn->setEnabled(currentPage != kPages - 1);
}

void HelpLayer::moveStripTo(int page) {
    // Dropping a running slide also drops its closing callback, so pages it revealed stay visible
    // until the new slide's callback hides them.
    strip->stopAllActions();
    revealPages(strip->position().x, -kPageW * page);
    strip->runAction(Sequence::create(MoveTo::create(kMoveSeconds, Vec2(-kPageW * page, 0)),
                                      CallFunc::create([this] { showPagesAt(strip->position().x); })));
}

void HelpLayer::doScrollTo(int page, bool immediately) {
    if (page < 0) return;
    currentPage = page;
    if (currentDot) currentDot->setPosition(dotPosition(page));
    strip->stopAllActions();
    if (immediately) {
        strip->setPosition(-kPageW * page, 0);
        // There is no slide to wait for, so pages are shown and hidden right away.
        showPagesAt(strip->position().x);
    } else {
        moveStripTo(page);
    }
    updatePrevNextButton();
}

void HelpLayer::doPrev() {
    // Keeps the index in range even when the call does not come from the button, which is disabled
    // on this page.
    if (currentPage == 0) return;
    --currentPage;
    if (currentDot) currentDot->setPosition(dotPosition(currentPage));
    moveStripTo(currentPage);
    updatePrevNextButton();
}

void HelpLayer::doNext() {
    if (currentPage == kPages - 1) return;
    ++currentPage;
    if (currentDot) currentDot->setPosition(dotPosition(currentPage));
    moveStripTo(currentPage);
    updatePrevNextButton();
}

bool HelpLayer::onTouchBegan(Vec2 p) {
    // One touch is followed at a time; a second finger is refused, so it cannot replace the start
    // values of the first.
    if (touchActive) return false;
    touchActive = true;
    touchStartX = p.x;
    stripStartX = strip->position().x;
    startDot = locToDotIX(p);
    return true;
}

void HelpLayer::onTouchMoved(Vec2 p) {
    if (!touchActive) return;
    float x = stripStartX + (p.x - touchStartX);
    // Only reveals, before the strip moves; hiding is left to the slide that follows the touch.
    revealPages(x, x);
    strip->setPosition(x, 0);
}

void HelpLayer::onTouchEnded(Vec2 p) {
    if (!touchActive) return;
    touchActive = false;
    float d = touchStartX - p.x;
    // Adding 0.8 before rounding down turns the page after a fifth of its width, 160. A drag of
    // 150 gives 0.1875 + 0.8, so 0 pages and the strip slides back; 200 gives 1.05, so one page;
    // 1000 gives 2.05, so two.
    int page = d > 0 ? currentPage + static_cast<int>(std::floor(d / kPageW + 0.8f))
                     : currentPage - static_cast<int>(std::floor(-d / kPageW + 0.8f));
    // A drag beyond the first or last page settles back on it.
    page = std::max(0, std::min(kPages - 1, page));
    moveStripTo(page);
    if (currentDot) currentDot->setPosition(dotPosition(page));
    currentPage = page;
    int endDot = locToDotIX(p);
    // A touch that starts and ends on the same dot is a tap on it and overrides the slide just
    // begun. One that ends on another dot counts as a drag, and -1 is excluded because two points
    // off the dots would also compare equal.
    if (endDot >= 0 && endDot == startDot) doScrollTo(endDot, false);
    updatePrevNextButton();
}

void HelpLayer::doBack() { director().popScene(); }
