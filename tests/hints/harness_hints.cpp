// The puzzle screen harness on the folders up to hints/: the engine
// headless with the game's content, the screens given the game's hint flow,
// no start-up and no screens above (the settings and help buttons are only
// counted).
#include "hints/HintFlow.h"
#include "screen_harness.h"

namespace playtest {

play::PuzzleScreenLinks harnessLinks() {
    play::PuzzleScreenLinks links = countingLinks();
    links.hints = &hints::gameHintFlow();
    return links;
}

}  // namespace playtest
