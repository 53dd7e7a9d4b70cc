/*
 * Builds the hint panel once, hidden, then shows, updates and hides it on request. The buttons
 * only call the owner's actions; the owner answers by calling turnTo() or close(), so the panel
 * never turns a page by itself. build() must run before open(), which uses the panel node
 * unchecked.
 */
#include "play/HintPanel.h"

#include <utility>

#include "app/Builders.h"
#include "app/Global.h"
#include "engine/Button.h"
#include "engine/Label.h"
#include "engine/Node.h"
#include "engine/Sprite.h"

using namespace engine;

namespace play {

namespace {

const float kHintButtonScale = 0.90278f;
const float kHintRowY = 295;

}  // namespace

void HintPanel::build(Node* screen, Actions actions) {
    actions_ = std::move(actions);
    auto panel = Node::create();
    panel->setVisible(false);
    addRectSprite(panel.get(), g_bgColor.rgb(), Vec2(400, 300), 780, 360, 0);
    // The captions of the lowest command row hang a few points below the
    // panel ("p" of "help"): a strip of the same colour hides them.
    addRectSprite(panel.get(), g_bgColor.rgb(), Vec2(400, 114), 780, 12, 0);
    addSprite(panel.get(), "hint_black.png", Vec2(43.33f, kHintRowY), 86.67f, 86.67f, 0);
    pageLabel_ = addLabel(panel.get(), "", Vec2(400, kHintRowY), Color3B::black(), 36, 0);
    text_ = addLabelTopMiddle(panel.get(), "ここにヒントが\n表示される。", Vec2(390, 230), Color3B::black(), 36, 0);
    if (text_) text_->setMaxLineWidth(702);

    auto* menu = panel->addChild(ButtonGroup::create(), 18);
    menu->setPosition(0, 0);
    // Gives null when the button cannot be created, which is why the arrows are tested before each
    // use.
    auto button = [menu](const char* normal, const char* pushed, const char* disabled, float x,
                         Button::Callback onPress) -> ImageButton* {
        auto b = ImageButton::create(normal, pushed, disabled, std::move(onPress));
        if (!b) return nullptr;
        b->setScale(kHintButtonScale);
        b->setPosition(x, kHintRowY);
        return menu->addButton(std::move(b));
    };
    // The callbacks capture this, so the HintPanel must stay at its address while its buttons can
    // be pressed. The actions must not be empty: calling an empty std::function throws.
    prevBtn_ = button("arrow_left.png", "arrow_left_gray.png", "arrow_left_gray.png", 216.67f,
                      [this](Button*) { actions_.prev(); });
    nextBtn_ = button("arrow_right.png", "arrow_right_gray.png", "arrow_right_gray.png", 563.33f,
                      [this](Button*) { actions_.next(); });
    button("close_outline_black.png", "close_outline_gray.png", "", 736.67f, [this](Button*) { actions_.close(); });
    // The panel covers the number and command buttons: touches on it go no further.
    TouchListener tl;
    tl.swallow = true;
    // The bounds are the panel rectangle: 400 ± 390 across and 300 ± 180 up. Testing shown_ lets
    // touches through to the buttons beneath while the panel is hidden.
    tl.onBegan = [this](const Touch& t) {
        return shown_ && t.location.x >= 10 && t.location.x <= 790 && t.location.y >= 120 && t.location.y <= 480;
    };
    panel->addTouchListener(std::move(tl));
    // The screen takes over the node; panel_ and the other pointers only refer into its tree.
    panel_ = screen->addChild(std::move(panel), 21);
}

void HintPanel::open(const std::string& text, int count) {
    if (text_) text_->setString(text);
    panel_->setVisible(true);
    if (prevBtn_) prevBtn_->setEnabled(false);
    if (nextBtn_) nextBtn_->setEnabled(true);
    shown_ = true;
    if (pageLabel_) pageLabel_->setString("1/" + std::to_string(count));
}

void HintPanel::turnTo(const std::string& text, int index, int count, bool backAllowed) {
    if (text_) text_->setString(text);
    // index counts from 0: with 3 pages, index 2 shows "3/3" and disables the forward arrow.
    if (prevBtn_) prevBtn_->setEnabled(index != 0 && backAllowed);
    if (nextBtn_) nextBtn_->setEnabled(index < count - 1);
    if (pageLabel_) pageLabel_->setString(std::to_string(index + 1) + "/" + std::to_string(count));
}

void HintPanel::close() {
    if (panel_) panel_->setVisible(false);
    shown_ = false;
}

}  // namespace play
