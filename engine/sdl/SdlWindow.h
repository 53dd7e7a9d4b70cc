// The game's window: made at the size and place it had when last left (when
// that is still on a screen), else fitted into the screen, and drawn by SDL's
// GL renderer or by our own rasteriser into its surface (engine/sdl/DrawPath.h).
#pragma once

#include <SDL.h>

#include <string>

#include "engine/Backend.h"

namespace engine {

struct SdlWindow {
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;  // null when drawnBySurface
    bool drawnBySurface = false;       // the canvas draws into the window's surface
};

// Opens the window into `out` (shown once it can be drawn); false, with
// `error` set, when it or its way of drawing cannot be made. `out` holds
// what was made either way.
bool openGameWindow(const std::string& title, const SurfaceAttributes& a, Size design, const WindowPlacement& place,
                    SdlWindow* out, std::string* error);

}  // namespace engine
