// The SDL backend's fonts: every file at every size opened once, a font's
// cut-down copy used for the texts it covers, the glyphs got ready on the
// preloader's worker, and texts measured and drawn into pictures.
#pragma once

#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "engine/sdl/Preloader.h"

namespace engine {

struct Image;

class SdlFonts {
public:
    // ensureLibs sets up the font library on first need; a font that cannot
    // be opened says why in `error`; glyphs are got ready on `preloader`.
    SdlFonts(std::function<void()> ensureLibs, std::string& error, Preloader& preloader)
        : ensureLibs_(std::move(ensureLibs)), error_(error), preloader_(preloader) {}
    SdlFonts(const SdlFonts&) = delete;
    SdlFonts& operator=(const SdlFonts&) = delete;

    bool fontUsable(const std::string& path);
    // Queues the glyphs of `text` to be measured and drawn once on the worker.
    void preloadGlyphs(const std::string& fontPath, float size, const std::string& text);
    float textWidth(const std::string& fontPath, float size, const std::string& utf8);
    float lineHeight(const std::string& fontPath, float size);
    float glyphHeight(const std::string& fontPath, float size);
    // The lines in white on a transparent width x height picture, line i at
    // (xs[i], i * lh); `reuse`, when it is the caller's own, takes the pixels.
    std::shared_ptr<Image> renderText(const std::string& fontPath, float size, const std::vector<std::string>& lines,
                                      const std::vector<float>& xs, float lh, int width, int height,
                                      std::shared_ptr<Image> reuse);
    // Closes every font (the font library is about to end).
    void closeAll();

private:
    static int pointSize(float size) { return std::max(1, static_cast<int>(std::lround(size))); }
    TTF_Font* openFont(const std::string& path, int pt, std::string* error);
    const std::string& cutDownFile(const std::string& path);
    static bool hasEvery(TTF_Font* f, const std::string* texts, std::size_t count);
    TTF_Font* fontFor(const std::string& path, int pt, const std::string* texts, std::size_t count,
                      std::string* error);
    TTF_Font* font(const std::string& path, float size, const std::string* texts = nullptr, std::size_t count = 0);

    std::function<void()> ensureLibs_;
    std::string& error_;
    Preloader& preloader_;
    // The fonts and their glyph caches are shared with the preloader's
    // worker: every SDL_ttf call on either thread holds ttfMutex_.
    std::mutex ttfMutex_;
    FontFiles fontFiles_; // before fonts_: it outlives them
    std::map<std::pair<std::string, int>, TTF_Font*> fonts_;
    std::map<std::string, std::string> cutDown_; // a font file's cut-down copy, or ""
    TTF_Font* lastCut_ = nullptr;   // the last size's cut-down font, or null
    TTF_Font* lastWhole_ = nullptr; // and its whole font, null until a text needs it
    int lastPt_ = 0;
    std::string lastPath_;
};

}  // namespace engine
