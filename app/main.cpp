// The game in a window. Without a display the engine says so in one line and
// the program exits with status 1.
#include "app/AppDelegate.h"
#include "engine/Engine.h"

int main() {
    installGameServices(ServiceOptions{});
    AppDelegate app;
    return engine::engine().runWindowed(app);
}
