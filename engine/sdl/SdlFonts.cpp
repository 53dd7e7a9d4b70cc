#include "engine/sdl/SdlFonts.h"

#include <algorithm>
#include <cmath>

#include "engine/Files.h"
#include "engine/Utf8.h"
#include "engine/sdl/SdlImage.h"

namespace engine {

// The font at a point size, opened on first use. The caller holds
// ttfMutex_. Null (with `error` set) when the file cannot be opened.
TTF_Font* SdlFonts::openFont(const std::string& path, int pt, std::string* error) {
    auto key = std::make_pair(path, pt);
    auto it = fonts_.find(key);
    if (it != fonts_.end()) return it->second;
    SDL_RWops* file = fontFiles_.open(path);
    TTF_Font* f = file ? TTF_OpenFontRW(file, 1, pt) : TTF_OpenFont(path.c_str(), pt);
    if (!f && error) *error = TTF_GetError();
    fonts_[key] = f;
    return f;
}

// A font file may come with a copy cut down to the characters of the
// game's own texts in its folder (tools/content/make_game_font.py makes
// the Japanese font's, named otherwise as its licence wants). Every size
// is a FreeType face of its own, with its own copies of the file's tables
// (the whole Japanese font's character map alone is 245 KB, the cut-down
// one's 12 KB) and the file pages its glyphs are read from, so a text
// every character of which the cut-down copy has is drawn from it: the
// same outlines, hinting and metrics, the same pixels. Empty: no copy.
const std::string& SdlFonts::cutDownFile(const std::string& path) {
    auto it = cutDown_.find(path);
    if (it != cutDown_.end()) return it->second;
    static const char* const kCutDown[][2] = {{"ipaexg.ttf", "velvane-texts-gothic.ttf"}};
    std::string cut;
    const std::size_t slash = path.find_last_of('/');
    const std::string folder = slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
    const std::string file = path.substr(folder.size());
    for (const auto& c : kCutDown)
        if (file == c[0] && Files::exists(folder + c[1])) cut = folder + c[1];
    return cutDown_.emplace(path, cut).first->second;
}

// Whether `f` has a glyph for every character of the texts (malformed
// UTF-8 counts as missing: the whole font draws it as before).
bool SdlFonts::hasEvery(TTF_Font* f, const std::string* texts, std::size_t count) {
    for (std::size_t t = 0; t < count; ++t) {
        const std::string& s = texts[t];
        for (std::size_t i = 0; i < s.size();) {
            const unsigned char c = static_cast<unsigned char>(s[i]);
            if (c >= 0x20 && c < 0x7F) { // printable ASCII: always in
                ++i;
                continue;
            }
            const std::size_t len = utf8ValidLength(s, i);
            if (len == 0) return false;
            Uint32 cp = len == 1 ? c : (c & (0x7Fu >> len));
            for (std::size_t k = 1; k < len; ++k) cp = (cp << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3Fu);
            if (!TTF_GlyphIsProvided32(f, cp)) return false;
            i += len;
        }
    }
    return true;
}

// The font of `path` at `pt` that draws the texts: the cut-down copy
// when it has them all, else the whole file. The caller holds ttfMutex_.
TTF_Font* SdlFonts::fontFor(const std::string& path, int pt, const std::string* texts, std::size_t count,
                            std::string* error) {
    const std::string& cut = cutDownFile(path);
    if (!cut.empty()) {
        TTF_Font* f = openFont(cut, pt, nullptr);
        if (f && hasEvery(f, texts, count)) return f;
    }
    return openFont(path, pt, error);
}

// The main thread's way to a font for the texts (none: for the
// metrics, which the cut-down copy shares); the caller holds ttfMutex_.
TTF_Font* SdlFonts::font(const std::string& path, float size, const std::string* texts, std::size_t count) {
    ensureLibs_();
    int pt = pointSize(size);
    // Labels ask for the same font many times in a row: no key building.
    if (pt != lastPt_ || path != lastPath_) {
        const std::string& cut = cutDownFile(path);
        lastCut_ = cut.empty() ? nullptr : openFont(cut, pt, nullptr);
        lastWhole_ = nullptr;
        lastPt_ = pt;
        lastPath_ = path;
    }
    if (lastCut_ && hasEvery(lastCut_, texts, count)) return lastCut_;
    if (!lastWhole_) lastWhole_ = openFont(path, pt, &error_);
    return lastWhole_;
}

bool SdlFonts::fontUsable(const std::string& path) {
    std::lock_guard<std::mutex> lock(ttfMutex_);
    return font(path, 12) != nullptr;
}

void SdlFonts::preloadGlyphs(const std::string& fontPath, float size, const std::string& text) {
    ensureLibs_(); // the font library is set up here, not on the worker
    // Pieces of a few characters: the main thread waits for the font
    // lock at most one piece's measuring and rendering.
    std::vector<std::string> pieces;
    for (std::size_t i = 0; i < text.size();) {
        std::size_t j = i;
        for (int n = 0; n < 8 && j < text.size(); ++n) {
            j += utf8SeqLen(static_cast<unsigned char>(text[j]));
        }
        pieces.push_back(text.substr(i, j - i));
        i = j;
    }
    int pt = pointSize(size);
    std::size_t next = 0;
    auto task = [this, fontPath, pt, text, pieces = std::move(pieces), next]() mutable {
        if (next >= pieces.size()) return false;
        std::lock_guard<std::mutex> lock(ttfMutex_);
        TTF_Font* f = fontFor(fontPath, pt, &text, 1, nullptr);
        if (!f) return false;
        // Measuring loads the glyphs' metrics, rendering their pixels:
        // both stay in the font's glyph cache for the labels to come.
        const std::string& piece = pieces[next++];
        int w = 0, h = 0;
        TTF_SizeUTF8(f, piece.c_str(), &w, &h);
        if (SDL_Surface* s = TTF_RenderUTF8_Blended(f, piece.c_str(), SDL_Color{255, 255, 255, 255}))
            SDL_FreeSurface(s);
        return next < pieces.size();
    };
    preloader_.addTask(std::move(task));
}

float SdlFonts::textWidth(const std::string& fontPath, float size, const std::string& utf8) {
    std::lock_guard<std::mutex> lock(ttfMutex_);
    TTF_Font* f = font(fontPath, size, &utf8, 1);
    if (!f || utf8.empty()) return 0;
    int w = 0, h = 0;
    if (TTF_SizeUTF8(f, utf8.c_str(), &w, &h) != 0) return 0;
    return static_cast<float>(w);
}

float SdlFonts::lineHeight(const std::string& fontPath, float size) {
    std::lock_guard<std::mutex> lock(ttfMutex_);
    TTF_Font* f = font(fontPath, size);
    return f ? static_cast<float>(TTF_FontLineSkip(f)) : size;
}

float SdlFonts::glyphHeight(const std::string& fontPath, float size) {
    std::lock_guard<std::mutex> lock(ttfMutex_);
    TTF_Font* f = font(fontPath, size);
    return f ? static_cast<float>(TTF_FontHeight(f)) : size;
}

std::shared_ptr<Image> SdlFonts::renderText(const std::string& fontPath, float size,
                                            const std::vector<std::string>& lines, const std::vector<float>& xs,
                                            float lh, int width, int height, std::shared_ptr<Image> reuse) {
    std::lock_guard<std::mutex> lock(ttfMutex_);
    TTF_Font* f = font(fontPath, size, lines.data(), lines.size());
    width = std::max(1, width);
    height = std::max(1, height);
    bool sameSize = reuse && reuse->surface && reuse->surface->w == width && reuse->surface->h == height;
    SDL_Surface* out = sameSize ? reuse->surface
                                : SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!out) return nullptr;
    // A label's image is its own: when the size changes, the kept Image takes
    // the new surface, so a changing text does not make a new Image each time.
    bool reusing = sameSize || (reuse && reuse.use_count() == 1);
    if (reusing && !sameSize) {
        if (reuse->surface) SDL_FreeSurface(reuse->surface);
        reuse->surface = out;
    }
    SDL_FillRect(out, nullptr, SDL_MapRGBA(out->format, 255, 255, 255, 0));
    if (f) {
        for (std::size_t i = 0; i < lines.size(); ++i) {
            if (lines[i].empty()) continue;
            SDL_Surface* ls = TTF_RenderUTF8_Blended(f, lines[i].c_str(), SDL_Color{255, 255, 255, 255});
            if (!ls) continue;
            SDL_SetSurfaceBlendMode(ls, SDL_BLENDMODE_NONE);
            SDL_Rect dst{static_cast<int>(std::lround(xs[i])), static_cast<int>(std::lround(i * lh)), ls->w, ls->h};
            SDL_BlitSurface(ls, nullptr, out, &dst);
            SDL_FreeSurface(ls);
        }
    }
    if (reusing) {
        // New pixels: the old textures and resized copies are stale.
        reuse->dropTextures();
        reuse->resized.clear();
        reuse->opaque = -1;
        return reuse;
    }
    return wrapSurface(out);
}

void SdlFonts::closeAll() {
    std::lock_guard<std::mutex> lock(ttfMutex_);
    for (auto& f : fonts_)
        if (f.second) TTF_CloseFont(f.second);
    fonts_.clear();
    lastCut_ = lastWhole_ = nullptr;
    lastPt_ = 0;
    lastPath_.clear();
}

}  // namespace engine
