/*
 * Builds the menu's node tree once, hidden, and afterwards only shows, slides and hides it.
 * build() hands the tree to the screen and keeps two plain pointers into it, which show() and
 * hide() use, so build() has to come first. Presses and outside touches only call the stored
 * actions; nothing here hides the menu in answer, so its owner calls hide().
 */
#include "play/PuzzleMenu.h"

#include <utility>

#include "app/Builders.h"
#include "app/Global.h"
#include "app/Texts.h"
#include "engine/Actions.h"
#include "engine/Button.h"
#include "engine/Node.h"

using namespace engine;

namespace play {

void PuzzleMenu::build(Node* screen, Actions actions) {
    actions_ = std::move(actions);
    auto overlay = Node::create();
    overlay->setVisible(false);
    overlay->addChild(ColorLayer::create(Color4B(0, 0, 0, 128), 800, 1320), 0);
    auto panel = Node::create();
    panel->setContentSize(Size(533.33f, 1320));
    panel->setAnchorPoint(Vec2(0.5f, 0.5f));
    panel->setPosition(533.33f, 660);
    panel->addChild(ColorLayer::create(Color4B(255, 255, 255, 255), 533.33f, 1320), 0);
    auto* menu = panel->addChild(ButtonGroup::create(), 1);
    menu->setPosition(0, 0);
    struct Entry {
        float y;
        const char* icon;
        Text label;  // its English form names the button in either language
        Button::Callback onPress;
    } entries[2] = {
        {1280, "settings_black.png", Text::MenuSettings, [this](Button*) { actions_.settings(); }},
        {1200, "remove.png", Text::MenuRemoveCandidates,
         [this](Button*) { actions_.removeCandidates(); }},
    };
    for (Entry& e : entries) {
        auto b = ImageButton::create("533x80_white.png", "533x80_skyblue.png", std::move(e.onPress));
        if (!b) continue;
        b->setPosition(266.67f, e.y);
        b->setName(text(e.label, false));
        addSprite(b.get(), e.icon, Vec2(48, 40), 60, 0, 1);
        addLabelLeft(b.get(), text(e.label), Vec2(96, 40), Color3B::black(), 32, 1);
        menu->addButton(std::move(b));
    }
    panel_ = overlay->addChild(std::move(panel), 1);
    // Any touch outside the entries only closes the menu.
    TouchListener tl;
    tl.swallow = true;
    tl.onBegan = [this](const Touch&) {
        actions_.dismiss();
        return true;
    };
    overlay->addTouchListener(std::move(tl));
    overlay_ = screen->addChild(std::move(overlay), 22);
}

void PuzzleMenu::show() {
    if (shown_) return;
    // The slide is relative, so a leftover one is stopped and the start set anew, or the two moves
    // would add up. Centred at 1066.67 the 533.33 wide panel begins at x 800, the dim layer's
    // right edge; moved by -533.33 it covers about 266.67 to 800.
    panel_->stopAllActions();
    panel_->setPosition(1066.67f, 660);
    panel_->runAction(MoveBy::create(0.2f, Vec2(-533.33f, 0)));
    overlay_->setVisible(true);
    shown_ = true;
}

void PuzzleMenu::hide() {
    if (!shown_) return;
    overlay_->setVisible(false);
    shown_ = false;
}

}  // namespace play
