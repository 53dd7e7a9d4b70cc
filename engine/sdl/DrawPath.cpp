/*
 * Gathers what can be known about the graphics system without opening a GL library and turns it
 * into a choice of draw path. environmentDrawFacts() fills all the facts but x11DirectRendering,
 * which the caller sets before chooseDrawPath() weighs them. isSoftwareRasteriser() works on the
 * renderer's name, so it can only be asked once a renderer is up.
 */
#include "engine/sdl/DrawPath.h"

#include <SDL.h>
#include <SDL_syswm.h>

#include <dirent.h>
#include <dlfcn.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>

namespace engine {

namespace {

std::string lower(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return s;
}

// Unset, empty, "0", "false" and "no" in any letter case are false; any other text, such as "1",
// is true.
bool envTrue(const char* name) {
    const char* v = std::getenv(name);
    if (!v || !*v) return false;
    std::string s = lower(v);
    return s != "0" && s != "false" && s != "no";
}

bool hasRenderNode() {
    DIR* d = opendir("/dev/dri");
    if (!d) return false;
    bool found = false;
    while (dirent* e = readdir(d))
        if (std::strncmp(e->d_name, "renderD", 7) == 0 || std::strncmp(e->d_name, "card", 4) == 0) {
            found = true;
            break;
        }
    closedir(d);
    return found;
}

} // namespace

// The order sets the priority: a named renderer wins over the device facts, so the hint "opengl"
// gives Accelerated even with gpuDevice false. The X11 fact counts only when the driver is "x11";
// under "wayland" it is ignored.
DrawPath chooseDrawPath(const DrawFacts& f) {
    std::string hint = lower(f.renderDriverHint);
    if (hint == "software") return DrawPath::Surface;
    if (!hint.empty()) return DrawPath::Accelerated; // the player named a GL or Vulkan renderer
    if (f.softwareGLForced || !f.gpuDevice) return DrawPath::Surface;
    if (f.videoDriver == "x11" && !f.x11DirectRendering) return DrawPath::Surface;
    return DrawPath::Accelerated;
}

bool isSoftwareRasteriser(const std::string& glRenderer) {
    std::string r = lower(glRenderer);
    // "llvmpipe (LLVM 15.0.6, 256 bits)", "softpipe", "Software Rasterizer",
    // Microsoft's "GDI Generic"; a hardware driver built with LLVM
    // ("AMD Radeon ... (radeonsi, LLVM 15.0.6, DRM 3.49)") is not one.
    for (const char* s : {"llvmpipe", "softpipe", "software rasterizer", "swrast", "gdi generic"})
        if (r.find(s) != std::string::npos) return true;
    return false;
}

DrawFacts environmentDrawFacts(const std::string& videoDriver) {
    DrawFacts f;
    f.videoDriver = videoDriver;
    if (const char* h = std::getenv("SDL_RENDER_DRIVER")) f.renderDriverHint = h;
    std::string gallium = lower(std::getenv("GALLIUM_DRIVER") ? std::getenv("GALLIUM_DRIVER") : "");
    f.softwareGLForced = envTrue("LIBGL_ALWAYS_SOFTWARE") || gallium == "llvmpipe" || gallium == "softpipe";
    // F_OK asks only whether the file exists, not whether this process may open it.
    f.gpuDevice = hasRenderNode() || access("/dev/nvidia0", F_OK) == 0 || access("/dev/nvidiactl", F_OK) == 0;
    return f;
}

bool x11DirectRendering(SDL_Window* window) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return true;
    // RTLD_NOLOAD gives a handle only if the library is already in the process, so nothing new is
    // loaded; the dlclose below drops just this reference.
    void* xlib = dlopen("libX11.so.6", RTLD_LAZY | RTLD_NOLOAD);
    if (!xlib) return true;
    using QueryExtension = int (*)(Display*, const char*, int*, int*, int*);
    auto query = reinterpret_cast<QueryExtension>(dlsym(xlib, "XQueryExtension"));
    // Without the function the server cannot be asked, so the answer starts as true and the loop
    // leaves it.
    bool direct = query == nullptr;
    for (const char* ext : {"DRI3", "DRI2", "NV-GLX"}) {
        int op = 0, ev = 0, err = 0;
        if (query && query(info.info.x11.display, ext, &op, &ev, &err)) direct = true;
    }
    dlclose(xlib);
    return direct;
}

} // namespace engine
