// The game in a window. Without a display the engine says so in one line and
// the program exits with status 1.
#include "app/AppDelegate.h"
#include "engine/Engine.h"

int main() {
    // The player's settings file, the real web, sound when there is a device.
    AppDelegate app(ServiceOptions{});
    return engine::engine().runWindowed(app);
}
