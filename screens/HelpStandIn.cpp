/*
 * Builds a plain 800 x 1400 scene whose arrow button and Back key both pop the top scene off the
 * director, so it is meant to be pushed over the screen it returns to.
 */
#include "screens/HelpStandIn.h"

#include "engine/Button.h"
#include "engine/Director.h"
#include "engine/Engine.h"

using namespace engine;

std::unique_ptr<Scene> createHelpScene() {
    auto scene = Scene::create();
    auto layer = Layer::create();
    layer->addChild(ColorLayer::create(Color4B(220, 237, 200, 255), 800, 1400), -2);
    auto* bar = layer->addChild(ColorLayer::create(Color4B(0, 184, 148, 255), 800, 80), 1);
    bar->setPosition(0, 1320);
    auto* group = layer->addChild(ButtonGroup::create(), 2);
    group->setPosition(0, 0);
    // When the image button cannot be created it is left out, and the Back key remains as the way
    // out.
    if (auto b = ImageButton::create("arrow_back_black.png", "arrow_back_white.png",
                                     [](Button*) { director().popScene(); })) {
        b->setScale(0.625f);
        b->setPosition(40, 1360);
        group->addButton(std::move(b));
    }
    KeyListener kl;
    kl.onReleased = [](Key k) {
        if (k == Key::Back) director().popScene();
    };
    layer->addKeyListener(std::move(kl));
    scene->addChild(std::move(layer));
    return scene;
}
