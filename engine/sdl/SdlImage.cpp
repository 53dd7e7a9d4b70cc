/*
 * Wraps SDL surfaces as pictures and keeps a set of raw pointers to the live ones, which wrapping
 * adds to and the picture's destructor removes from.
 */
#include "engine/sdl/SdlImage.h"

#include <set>

#include "engine/Backend.h"

namespace engine {

namespace {
std::set<Image*> g_images; // live images, so their textures go before their renderer
}

Image::~Image() {
    g_images.erase(this);
    if (SDL_WasInit(SDL_INIT_VIDEO) || owner[0] || owner[1]) dropTextures();
    if (surface) SDL_FreeSurface(surface);
}

Size imageSize(const Image& img) {
    return img.surface ? Size(static_cast<float>(img.surface->w), static_cast<float>(img.surface->h)) : Size();
}

std::shared_ptr<Image> wrapSurface(SDL_Surface* s) {
    // Takes ownership of `s`: it is kept when already ARGB8888, else replaced by a converted copy
    // and freed.
    if (!s) return nullptr;
    SDL_Surface* conv = s;
    if (s->format->format != SDL_PIXELFORMAT_ARGB8888) {
        conv = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ARGB8888, 0);
        SDL_FreeSurface(s);
        if (!conv) return nullptr;
    }
    auto img = std::make_shared<Image>();
    img->surface = conv;
    g_images.insert(img.get());
    return img;
}

void dropAllTextures() {
    for (Image* i : g_images) i->dropTextures();
}

ConstPixelView viewOf(const Image& img) {
    // SDL's pitch is in bytes, the view's in 4-byte pixels: 256 becomes 64.
    return {static_cast<const uint32_t*>(img.surface->pixels), img.surface->w, img.surface->h, img.surface->pitch / 4};
}

}  // namespace engine
