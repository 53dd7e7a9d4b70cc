// The game in a window. Without a display the engine says so in one line and
// the program exits with status 1.
#include "start/AppDelegate.h"
#include "engine/Engine.h"

int main() {
    // The player's settings file, the real web, sound when there is a device.
    ServiceOptions options;
    options.recordSounds = false; // nobody reads the record in a window
    AppDelegate app(options);
    return engine::engine().runWindowed(app);
}
