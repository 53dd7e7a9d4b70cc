// The puzzle screen harness on the game's own headless start-up (the screen
// openers and the hint flow installed).
#include "screen_harness.h"
#include "start/Headless.h"

namespace playtest {

bool startHarnessEngine(engine::VirtualClock& clock) { return startHeadlessGame(clock); }

}  // namespace playtest
