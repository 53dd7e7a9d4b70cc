// The SDL backend's picture: an SDL surface with the textures and resized
// copies made from it, and the registry of live pictures whose textures must
// go before their renderer does.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/sdl/Canvas.h"

namespace engine {

struct Image {
    SDL_Surface* surface = nullptr; // ARGB8888, straight alpha
    // One texture per renderer that has drawn the image (window, offscreen).
    SDL_Renderer* owner[2] = {nullptr, nullptr};
    SDL_Texture* texture[2] = {nullptr, nullptr};
    int opaque = -1; // every pixel alpha 255: 1, not: 0, not looked at yet: -1
    // Copies resized for the offscreen rasteriser, by pixel size (screens
    // draw an image at one or two sizes; kept few).
    struct Resized {
        int w, h;
        std::vector<uint32_t> pixels;
        bool opaque;
    };
    std::vector<Resized> resized;
    ~Image();
    void dropTextures() {
        for (int i = 0; i < 2; ++i) {
            if (texture[i]) SDL_DestroyTexture(texture[i]);
            texture[i] = nullptr;
            owner[i] = nullptr;
        }
    }
};

// The surface (freed on failure) as a picture in ARGB8888, registered as live.
std::shared_ptr<Image> wrapSurface(SDL_Surface* s);
// Every live picture drops its textures (their renderers are about to go).
void dropAllTextures();
// The picture's pixels as the canvas reads them.
ConstPixelView viewOf(const Image& img);

}  // namespace engine
