/*
 * Opens fonts, turns icon names into glyphs, paints them on canvases and writes the results as PNG
 * files under gContent. The content folder has to be set and the codepoints loaded before an icon
 * is drawn, and the fonts are closed last. A missing font, codepoint table or glyph ends the
 * program with status 1, while a failed save is only counted in gFailures and the run goes on.
 */
#include "image_kit.h"

#include <SDL.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <utility>

namespace fs = std::filesystem;

namespace art {

std::string gContent;
std::string gIconFontPath =
    "/usr/share/fonts/truetype/material-design-icons-iconfont/MaterialIcons-Regular.ttf";
std::string gCodepointsPath =
    "/usr/share/fonts-material-design-icons-iconfont/scss/_variables.scss";
int gFailures = 0;

namespace {
std::map<std::string, Uint32> gCodepoints;
// Keyed by path and pixel size, so the same file at two sizes is two open fonts.
std::map<std::pair<std::string, int>, TTF_Font*> gFonts;
}  // namespace

// The cache owns the font; callers must not close what they get.
TTF_Font* font(const std::string& path, int px) {
    auto key = std::make_pair(path, px);
    auto it = gFonts.find(key);
    if (it != gFonts.end()) return it->second;
    TTF_Font* f = TTF_OpenFont(path.c_str(), px);
    if (!f) {
        std::fprintf(stderr, "cannot open font %s: %s\n", path.c_str(), TTF_GetError());
        std::exit(1);
    }
    gFonts[key] = f;
    return f;
}

std::string fontsDir() { return gContent + "/fonts/"; }
TTF_Font* sansBold(int px) { return font(fontsDir() + "LiberationSans-Bold.ttf", px); }
TTF_Font* sans(int px) { return font(fontsDir() + "LiberationSans-Regular.ttf", px); }
TTF_Font* gothic(int px) { return font(fontsDir() + "ipaexg.ttf", px); }
TTF_Font* icons(int px) { return font(gIconFontPath, px); }

void loadCodepoints() {
    std::ifstream in(gCodepointsPath);
    if (!in) {
        std::fprintf(stderr, "cannot read %s\n", gCodepointsPath.c_str());
        std::exit(1);
    }
    // A line holding "home": e88a stores 0xe88a under home. Lines that do not match are skipped,
    // and a name that comes twice keeps its last value.
    std::regex line("\"([a-z0-9_]+)\":\\s*([0-9a-f]+)");
    std::string s;
    std::smatch m;
    while (std::getline(in, s))
        if (std::regex_search(s, m, line))
            gCodepoints[m[1]] = static_cast<Uint32>(std::stoul(m[2], nullptr, 16));
}

Uint32 codepoint(const std::string& name) {
    auto it = gCodepoints.find(name);
    if (it == gCodepoints.end()) {
        std::fprintf(stderr, "icon font has no glyph named %s\n", name.c_str());
        std::exit(1);
    }
    // Being in the table does not mean that the font has the glyph. That does not depend on the
    // size, so one cached size serves for the check.
    if (!TTF_GlyphIsProvided32(icons(96), it->second)) {
        std::fprintf(stderr, "glyph %s (U+%X) missing from the icon font\n", name.c_str(), it->second);
        std::exit(1);
    }
    return it->second;
}

void save(const Canvas& c, const std::string& sub, const std::string& name) {
    fs::create_directories(gContent + "/" + sub);
    std::string path = gContent + "/" + sub + "/" + name;
    if (!c.savePng(path)) {
        std::fprintf(stderr, "cannot write %s: %s\n", path.c_str(), SDL_GetError());
        ++gFailures;
    }
}
void saveImage(const Canvas& c, const std::string& name) { save(c, "images", name); }

void drawGlyph(Canvas& c, const std::string& name, float cx, float cy, int px, const Paint& p) {
    Mask m = glyphMask(icons(px), codepoint(name));
    drawCentred(c, m, cx, cy, p, /*byInk=*/false);
}

Canvas icon(const std::string& glyph, Color col, int size) {
    Canvas c(size, size);
    drawGlyph(c, glyph, size / 2.0f, size / 2.0f, size, solid(col));
    return c;
}

// Thickens a shape by a round pen of radius r. The result is larger by pad on each side; a pad
// below r cuts off the outline at the borders.
Mask dilate(const Mask& m, int r, int pad) {
    Mask out;
    out.w = m.w + 2 * pad;
    out.h = m.h + 2 * pad;
    out.a.assign(static_cast<size_t>(out.w) * out.h, 0.0f);
    for (int y = 0; y < out.h; ++y)
        for (int x = 0; x < out.w; ++x) {
            float best = 0;
            for (int j = -r - 1; j <= r + 1; ++j)
                for (int i = -r - 1; i <= r + 1; ++i) {
                    int sx = x - pad + i, sy = y - pad + j;
                    if (sx < 0 || sy < 0 || sx >= m.w || sy >= m.h) continue;
                    float v = m.a[static_cast<size_t>(sy) * m.w + sx];
                    if (v <= 0) continue;
                    // Soft pen edge: full inside r, fading over the next pixel.
                    float k = std::clamp(r + 0.5f - len(static_cast<float>(i), static_cast<float>(j)), 0.0f, 1.0f);
                    best = std::max(best, v * k);
                }
            out.a[static_cast<size_t>(y) * out.w + x] = best;
        }
    return out;
}

// Belongs after the last drawing, since the pointers that font() gave out are invalid from here
// on.
void closeFonts() {
    for (auto& f : gFonts) TTF_CloseFont(f.second);
}

}  // namespace art
