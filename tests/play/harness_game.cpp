// The puzzle screen harness on play/ and the folders below it: the engine
// headless with the game's content, no start-up, no hint flow and no
// screens above (the help and settings buttons are only counted).
#include "screen_harness.h"

namespace playtest {

play::PuzzleScreenLinks harnessLinks() { return countingLinks(); }

}  // namespace playtest
