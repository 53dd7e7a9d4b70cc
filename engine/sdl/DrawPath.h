// Internal: how the desktop window is drawn.
//
// Where the system's OpenGL would run on the processor (Mesa's llvmpipe or
// softpipe: Xvfb, a virtual machine, a desktop without a graphics driver),
// the window is drawn by our own rasteriser into SDL's window surface: the
// same pixels as the offscreen shots, and no GL stack (LLVM and the Mesa
// driver, about 65 MB resident) loaded at all. Where a graphics device
// serves, SDL's accelerated renderer draws.
//
// The choice is made before any GL library is opened, from what can be seen
// without one: the environment, the video driver, the device files and, on
// X11, whether the server offers direct rendering (DRI3, DRI2 or NVIDIA's
// GLX), without which Mesa always rasterises in software. When the guess
// says accelerated but the renderer that came up names a software
// rasteriser, the window goes to the surface after all.
#pragma once

#include <string>

struct SDL_Window;

namespace engine {

enum class DrawPath { Accelerated, Surface };

struct DrawFacts {
    std::string videoDriver;        // SDL's current video driver: "x11", "wayland", ...
    std::string renderDriverHint;   // SDL_RENDER_DRIVER as the player set it, "" when unset
    bool softwareGLForced = false;  // LIBGL_ALWAYS_SOFTWARE, or GALLIUM_DRIVER naming a software one
    bool gpuDevice = false;         // a DRM render node or an NVIDIA device file exists
    bool x11DirectRendering = false; // the X server offers DRI3, DRI2 or NV-GLX
};

DrawPath chooseDrawPath(const DrawFacts& f);

// True for the GL_RENDERER strings of software rasterisers.
bool isSoftwareRasteriser(const std::string& glRenderer);

// The facts of this process: environment and device files (the X server's
// answer is the caller's, as it needs the display connection).
DrawFacts environmentDrawFacts(const std::string& videoDriver);

// Whether the X server of `window` offers direct rendering, asked over SDL's
// own connection with the Xlib SDL has loaded; true when it cannot be asked
// (the renderer check then decides).
bool x11DirectRendering(SDL_Window* window);

} // namespace engine
