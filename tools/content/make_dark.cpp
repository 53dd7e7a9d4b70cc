// Makes the dark look's pictures: every picture of content/images drawn again
// by the dark palette's rule (app/Palette.h) into content/images/dark/.
//   velvane-content-dark --content DIR
// Left as they are (and not copied): pictures that are photographs or brand
// marks, whose colours mean something, and plain white pictures, which the
// screens tint and which the palette then maps as a colour.
#include <SDL.h>
#include <SDL_image.h>

#include <cstdio>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "app/Palette.h"

namespace fs = std::filesystem;

namespace {

const std::set<std::string> kKept = {
    "edison.png", "twitter-icon.png", "stars.png", "English.png", "Japanese.png", "JapaneseEnglish.png",
};

// Every visible pixel white: a picture the screens tint.
bool plainWhite(SDL_Surface* s) {
    auto* px = static_cast<Uint32*>(s->pixels);
    for (int y = 0; y < s->h; ++y)
        for (int x = 0; x < s->w; ++x) {
            Uint32 p = px[y * (s->pitch / 4) + x];
            if ((p >> 24) != 0 && (p & 0xFFFFFF) != 0xFFFFFF) return false;
        }
    return true;
}

} // namespace

int main(int argc, char** argv) {
    std::string content;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        if (a == "--content" && i + 1 < argc) content = argv[++i];
        else {
            std::fprintf(stderr, "usage: %s --content DIR\n", argv[0]);
            return 2;
        }
    }
    if (content.empty() || SDL_Init(0) != 0 || IMG_Init(IMG_INIT_PNG) == 0) {
        std::fprintf(stderr, "usage: %s --content DIR\n", argv[0]);
        return 2;
    }
    fs::path in = fs::path(content) / "images", out = in / "dark";
    fs::create_directories(out);
    int made = 0, failures = 0;
    for (const auto& ent : fs::directory_iterator(in)) {
        std::string name = ent.path().filename().string();
        if (!ent.is_regular_file() || ent.path().extension() != ".png" || kKept.count(name)) continue;
        SDL_Surface* raw = IMG_Load(ent.path().c_str());
        SDL_Surface* s = raw ? SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_ARGB8888, 0) : nullptr;
        if (raw) SDL_FreeSurface(raw);
        if (!s) {
            std::fprintf(stderr, "cannot read %s: %s\n", ent.path().c_str(), SDL_GetError());
            ++failures;
            continue;
        }
        if (!plainWhite(s)) {
            auto* px = static_cast<Uint32*>(s->pixels);
            // Rows may be padded: judge the picture on a packed copy.
            std::vector<uint32_t> packed;
            for (int y = 0; y < s->h; ++y) packed.insert(packed.end(), px + y * (s->pitch / 4), px + y * (s->pitch / 4) + s->w);
            bool coloured = theme::colouredPicture(packed.data(), packed.size());
            for (int y = 0; y < s->h; ++y)
                for (int x = 0; x < s->w; ++x) {
                    Uint32& p = px[y * (s->pitch / 4) + x];
                    p = theme::darkPixel(p, coloured);
                }
            fs::path dst = out / name;
            if (IMG_SavePNG(s, dst.c_str()) != 0) {
                std::fprintf(stderr, "cannot write %s: %s\n", dst.c_str(), SDL_GetError());
                ++failures;
            } else {
                ++made;
            }
        }
        SDL_FreeSurface(s);
    }
    std::printf("%d dark pictures in %s\n", made, out.c_str());
    IMG_Quit();
    SDL_Quit();
    return failures == 0 ? 0 : 1;
}
