/*
 * Supplies a puzzle screen with callbacks that build and push the help or settings scene only when
 * called.
 */
#include "screens/PuzzleLinks.h"

#include "engine/Director.h"
#include "engine/Engine.h"
#include "hints/HintFlow.h"
#include "screens/HelpLayer.h"
#include "screens/SettingsLayer.h"

namespace screens {

play::PuzzleScreenLinks puzzleLinks() {
    play::PuzzleScreenLinks links;
    links.openHelp = [] {
        engine::director().pushScene(HelpLayer::createScene(), engine::Transition::moveInFromRight(0.5f));
    };
    links.openSettings = [] {
        engine::director().pushScene(SettingsLayer::createScene(), engine::Transition::flipVertical(1.0f));
    };
    // Only the address is kept, so the flow has to outlive the links.
    links.hints = &hints::gameHintFlow();
    return links;
}

}  // namespace screens
