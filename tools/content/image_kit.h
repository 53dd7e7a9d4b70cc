// What the picture makers share: the palette, the content folder and the
// icon font's paths, the fonts by size, the icon font's glyphs by name, and
// saving a canvas under content/. A maker that cannot go on (a missing font
// or glyph) says why and ends the program; a picture that cannot be written
// is counted in gFailures.
#pragma once

#include "raster.h"

#include <SDL_ttf.h>

#include <string>

namespace art {

// ---- palette ------------------------------------------------------------------
inline const Color kBackground = rgb(220, 237, 200);
inline const Color kTeal = rgb(0, 184, 148);
inline const Color kTealDark = rgb(0, 150, 120);
inline const Color kTealLight = rgb(178, 235, 224);
inline const Color kIconBlack = rgb(33, 33, 33);
inline const Color kIconGray = rgb(158, 158, 158);
inline const Color kWhite = rgb(255, 255, 255);
inline const Color kRed = rgb(229, 57, 53);
inline const Color kShadow = rgb(0, 0, 0, 0.28f);

extern std::string gContent;        // content/ folder
extern std::string gIconFontPath;   // the Material Design icon font
extern std::string gCodepointsPath; // its codepoint map (SCSS)
extern int gFailures;               // pictures that could not be written

// A font at a pixel size, opened once.
TTF_Font* font(const std::string& path, int px);
TTF_Font* sansBold(int px);
TTF_Font* sans(int px);
TTF_Font* gothic(int px);
TTF_Font* icons(int px);
void closeFonts();

// Reads the `"name": hex,` lines of the icon font's codepoint map.
void loadCodepoints();
// The icon font's glyph of that name.
Uint32 codepoint(const std::string& name);

// Writes the canvas as content/SUB/NAME.
void save(const Canvas& c, const std::string& sub, const std::string& name);
void saveImage(const Canvas& c, const std::string& name);

// An icon glyph drawn on a square canvas with the font's em box filling it:
// Material icons keep their own padding, so every icon lines up with the others.
void drawGlyph(Canvas& c, const std::string& name, float cx, float cy, int px, const Paint& p);
Canvas icon(const std::string& glyph, Color col, int size = 96);

// Grows a mask by `r` pixels in every direction (a round pen around the ink).
Mask dilate(const Mask& m, int r, int pad);

}  // namespace art
