// What the whole game hears about, published where it happens and heard by
// the screens that show it (app/Signal.h): the coins, the settings, the
// game going to the background.
#pragma once

#include <cstdint>

#include "app/Signal.h"

namespace app {

// The balance after every change (addCoins, setCoins): the coin labels
// follow it.
Signal<int32_t>& coinsChanged();
// The settings screen was left: the screens below take its choices.
Signal<>& settingsClosed();
// The game went to the background (the page hidden, the window minimised).
Signal<>& toBackground();

}  // namespace app
