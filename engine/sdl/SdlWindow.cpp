#include "engine/sdl/SdlWindow.h"

#include <algorithm>
#include <cstring>

#include "engine/sdl/DrawPath.h"

namespace engine {

namespace {

// Whether a GL renderer runs on a software rasteriser.
bool rendersInSoftware(SDL_Renderer* r) {
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(r, &info) != 0 || !info.name) return false;
    if (std::strcmp(info.name, "software") == 0) return true;
    if (std::strncmp(info.name, "opengl", 6) != 0) return false;
    using GetString = const unsigned char* (*)(unsigned);
    auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    const unsigned kRenderer = 0x1F01; // GL_RENDERER
    const unsigned char* name = getString ? getString(kRenderer) : nullptr;
    return name && isSoftwareRasteriser(reinterpret_cast<const char*>(name));
}

}  // namespace

bool openGameWindow(const std::string& title, const SurfaceAttributes& a, Size design, const WindowPlacement& place,
                    SdlWindow* out, std::string* error) {
    // The drawing surface asked for before the window exists.
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, a.red);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, a.green);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, a.blue);
    SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, a.alpha);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, a.depth);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, a.stencil);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);

    int w = static_cast<int>(design.width), h = static_cast<int>(design.height);
    SDL_Rect usable;
    if (SDL_GetDisplayUsableBounds(0, &usable) == 0 && usable.h > 0) {
        // Fit the portrait area in 90 % of the screen.
        float s = std::min(1.0f, std::min(usable.w * 0.9f / design.width, usable.h * 0.9f / design.height));
        w = std::max(1, static_cast<int>(design.width * s));
        h = std::max(1, static_cast<int>(design.height * s));
    }
    int x = SDL_WINDOWPOS_CENTERED, y = SDL_WINDOWPOS_CENTERED;
    if (place.w >= 200 && place.h >= 200) {
        // The size and place the window had when the game was last left,
        // as long as some of it is still on one of the screens.
        w = place.w;
        h = place.h;
        SDL_Rect want{place.x, place.y, place.w, place.h}, screen, overlap;
        for (int i = 0; i < SDL_GetNumVideoDisplays(); ++i)
            if (SDL_GetDisplayBounds(i, &screen) == 0 && SDL_IntersectRect(&want, &screen, &overlap) &&
                overlap.w >= 100 && overlap.h >= 100) {
                x = place.x;
                y = place.y;
            }
    }
    // Made hidden and without GL: the way it is drawn is chosen first
    // (engine/sdl/DrawPath.h), and it shows once it can be drawn.
    Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI | SDL_WINDOW_HIDDEN;
    out->window = SDL_CreateWindow(title.c_str(), x, y, w, h, flags);
    if (!out->window) {
        *error = SDL_GetError();
        return false;
    }
    DrawFacts facts = environmentDrawFacts(SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "");
    if (facts.videoDriver == "x11") facts.x11DirectRendering = x11DirectRendering(out->window);
    if (chooseDrawPath(facts) == DrawPath::Accelerated) {
        // SDL's GL renderer makes the window a GL one itself.
        out->renderer = SDL_CreateRenderer(out->window, -1, SDL_RENDERER_ACCELERATED);
        // The renderer the player named is kept whatever runs it.
        if (out->renderer && facts.renderDriverHint.empty() && rendersInSoftware(out->renderer)) {
            SDL_DestroyRenderer(out->renderer);
            out->renderer = nullptr;
            SDL_DestroyWindow(out->window);
            out->window = SDL_CreateWindow(title.c_str(), x, y, w, h, flags);
            if (!out->window) {
                *error = SDL_GetError();
                return false;
            }
        }
    }
    if (!out->renderer) {
        // SDL would back the window surface with a GL texture unless told not to.
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
        SDL_Surface* ws = SDL_GetWindowSurface(out->window);
        out->drawnBySurface = ws && (ws->format->format == SDL_PIXELFORMAT_RGB888 ||
                                ws->format->format == SDL_PIXELFORMAT_ARGB8888);
        if (!out->drawnBySurface) out->renderer = SDL_CreateRenderer(out->window, -1, SDL_RENDERER_SOFTWARE);
    }
    if (!out->renderer && !out->drawnBySurface) {
        *error = SDL_GetError();
        return false;
    }
    SDL_SetWindowMinimumSize(out->window, 200, 200);
    SDL_ShowWindow(out->window);
    return true;
}

}  // namespace engine
