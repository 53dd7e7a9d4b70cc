// Draws every picture the game shows into content/images (icons, buttons, cards,
// shapes), the help-page placeholders into content/screen, and a contact sheet of
// all of them into content/contact-sheet.png.
//
// Icons are glyphs of the Material Design icon font, looked up by name in the
// font's codepoint table; everything else is drawn here with distance-field
// shapes, so every edge is anti-aliased.
//
// usage: velvane-content-images --content DIR [--icon-font TTF] [--codepoints SCSS]
//        velvane-content-images --content DIR --sheet-only
#include "image_kit.h"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using namespace art;

namespace {

// ---- icons --------------------------------------------------------------------

struct IconSpec {
    const char* file;
    const char* glyph;
    Color colour;
};

void makeIcons() {
    const Color B = kIconBlack, G = kIconGray, W = kWhite, R = kRed;
    const IconSpec specs[] = {
        {"arrow_back_black.png", "arrow_back", B},
        {"arrow_back_gray.png", "arrow_back", G},
        {"arrow_back_white.png", "arrow_back", W},
        {"arrow_forward_white.png", "arrow_forward", W},
        {"arrow_left.png", "arrow_left", B},
        {"arrow_left_gray.png", "arrow_left", G},
        {"arrow_right.png", "arrow_right", B},
        {"arrow_right_gray.png", "arrow_right", G},
        {"backspace.png", "backspace", B},
        {"backspace_gray.png", "backspace", G},
        {"check_black.png", "check", B},
        {"check_gray.png", "check", G},
        {"circle_outline_black.png", "radio_button_unchecked", B},
        {"circle_outline_gray.png", "radio_button_unchecked", G},
        {"circle_outline_red.png", "radio_button_unchecked", R},
        {"close_outline_black.png", "highlight_off", B},
        {"close_outline_gray.png", "highlight_off", G},
        {"close_red.png", "close", R},
        {"edit_black.png", "edit", B},
        {"edit_gray.png", "edit", G},
        {"help_outline_black.png", "help_outline", B},
        {"help_outline_gray.png", "help_outline", G},
        {"help_outline_white.png", "help_outline", W},
        {"hint_black.png", "lightbulb", B},
        {"hint_gray.png", "lightbulb", G},
        {"lock_black.png", "lock", B},
        {"lock_open_black.png", "lock_open", B},
        {"lock_open_gray.png", "lock_open", G},
        {"menu_black.png", "menu", B},
        {"menu_gray.png", "menu", G},
        {"menu_white.png", "menu", W},
        {"music_black.png", "music_note", B},
        {"music_gray.png", "music_note", G},
        {"music_off_black.png", "music_off", B},
        {"music_off_gray.png", "music_off", G},
        {"navigate_before_black.png", "navigate_before", B},
        {"navigate_before_gray.png", "navigate_before", G},
        {"navigate_next_black.png", "navigate_next", B},
        {"navigate_next_gray.png", "navigate_next", G},
        {"pause_black.png", "pause", B},
        {"pause_gray.png", "pause", G},
        {"power_black.png", "power_settings_new", B},
        {"power_gray.png", "power_settings_new", G},
        {"redo_black.png", "redo", B},
        {"redo_gray.png", "redo", G},
        {"remove.png", "remove_circle_outline", B},
        {"restart_black.png", "restart_alt", B},
        {"restart_gray.png", "restart_alt", G},
        {"settings_black.png", "settings", B},
        {"settings_white.png", "settings", W},
        {"shuffle_black.png", "shuffle", B},
        {"shuffle_gray.png", "shuffle", G},
        {"undo_black.png", "undo", B},
        {"undo_gray.png", "undo", G},
        {"volume_off_black.png", "volume_off", B},
        {"volume_off_gray.png", "volume_off", G},
        {"volume_up_black.png", "volume_up", B},
        {"volume_up_gray.png", "volume_up", G},
    };
    for (const auto& s : specs) saveImage(icon(s.glyph, s.colour), s.file);

    // Automatic candidates: the nine candidate digits in a 3 x 3 grid, framed
    // like a cell, so the icon reads as "fill in the small numbers".
    for (auto [file, col] : {std::pair<const char*, Color>{"candidates.png", B}, {"candidates_gray.png", G}}) {
        Canvas c(96, 96);
        c.stroke(rrect(10, 10, 76, 76, 12), 6, col);
        for (int d = 1; d <= 9; ++d) {
            float x = 48 + ((d - 1) % 3 - 1) * 20.0f, y = 48 + ((d - 1) / 3 - 1) * 20.0f;
            drawCentred(c, textMask(sansBold(21), std::to_string(d)), x, y, solid(col));
        }
        saveImage(c, file);
    }

    // The solved mark over a question's thumbnail: a bold black check with a
    // white halo on a veil of white, readable over the grey given-digit dots.
    {
        Canvas c(96, 96);
        c.fill(circle(48, 48, 44), rgb(255, 255, 255, 0.55f));
        Mask m = glyphMask(icons(96), codepoint("check"));
        Mask halo = dilate(m, 5, 8);
        c.drawMask(halo.a, halo.w, halo.h, 48 - halo.w / 2.0f, 48 - halo.h / 2.0f, solid(kWhite));
        c.drawMask(m.a, m.w, m.h, 48 - m.w / 2.0f, 48 - m.h / 2.0f, solid(rgb(0, 0, 0)));
        saveImage(c, "check_black_white.png");
    }
}

// ---- buttons and cards ----------------------------------------------------------

// A rounded button face: soft drop shadow, vertical gradient, a rim and a faint
// highlight along the top edge.
void buttonFace(Canvas& c, Sdf shape, float top, float bottom, Color hi, Color lo, Color rim,
                float shadowDy, float shadowBlur, float rimWidth = 2.0f) {
    if (shadowBlur > 0) c.shadow(shape, 0, shadowDy, shadowBlur, kShadow);
    c.fill(shape, vgrad(hi, lo, top, bottom));
    c.fill([&](float x, float y) { float d = shape(x, y); return std::max(d, -d - rimWidth); }, rim);
    // Highlight: a thin bright band just inside the edge, strongest at the top
    // and fading out towards the middle.
    float fadeEnd = top + (bottom - top) * 0.45f;
    c.fill([&](float x, float y) {
        float d = shape(x, y);
        return std::max(d + rimWidth, -(d + rimWidth + 2.0f));
    }, [=](float, float y) {
        float t = std::clamp((fadeEnd - y) / (fadeEnd - top), 0.0f, 1.0f);
        return rgb(255, 255, 255, 0.6f * t * t);
    });
}

void makeNumberButtons() {
    // 128 x 128 (drawn at twice the nominal 64 so the buttons stay crisp when the
    // board scales them to 116.67 x 105). The face is inset by 8 pixels: the
    // selection frame lies behind the face and shows in that margin.
    struct Face { const char* file; Color hi, lo, rim; };
    const Face faces[] = {
        {"btn043-64x64-green.png", rgb(253, 255, 250), rgb(233, 245, 218), rgb(139, 195, 74)},
        {"btn043-64x64-blue.png", rgb(245, 250, 255), rgb(214, 234, 251), rgb(100, 181, 246)},
        {"btn043-64x64-white.png", rgb(255, 255, 255), rgb(240, 240, 240), rgb(200, 200, 200)},
    };
    for (const auto& f : faces) {
        Canvas c(128, 128);
        Sdf shape = rrect(9, 7, 110, 110, 24);
        buttonFace(c, shape, 7, 117, f.hi, f.lo, f.rim, 3, 2.5f, 3.0f);
        saveImage(c, f.file);
    }
    // The selection: a warm amber frame filling the whole image, its inside only a
    // light tint, so it reads as a frame whether it lies behind or over the face.
    Canvas c(128, 128);
    Sdf outer = rrect(1, 1, 126, 126, 30);
    c.fill(outer, rgb(255, 213, 79, 0.30f));
    c.fill([&](float x, float y) { float d = outer(x, y); return std::max(d, -d - 9.0f); },
           vgrad(rgb(255, 202, 40), rgb(255, 160, 0), 0, 128));
    saveImage(c, "btn043-64x64-select.png");
}

// A list entry: a white (or tinted) strip with a thin divider along its bottom.
Canvas listStrip(int w, int h, Color hi, Color lo, Color divider) {
    Canvas c(w, h);
    c.fill(rrect(-1, -1, w + 2.0f, h + 2.0f, 0), vgrad(hi, lo, 0, static_cast<float>(h)));
    c.fill(rrect(-1, h - 2.0f, w + 2.0f, 3, 0), divider);
    c.fill(rrect(-1, -1, w + 2.0f, 2, 0), rgb(255, 255, 255, 0.8f));
    return c;
}

void makeListStrips() {
    const Color divider = rgb(214, 214, 214);
    saveImage(listStrip(800, 90, rgb(255, 255, 255), rgb(250, 250, 250), divider), "white-800x90.png");
    saveImage(listStrip(800, 90, rgb(196, 240, 231), kTealLight, rgb(120, 200, 180)), "white-800x90-pushed.png");
    saveImage(listStrip(533, 80, rgb(255, 255, 255), rgb(250, 250, 250), divider), "533x80_white.png");
    saveImage(listStrip(533, 80, rgb(200, 236, 253), rgb(179, 229, 252), rgb(129, 200, 240)), "533x80_skyblue.png");
}

void makeMenuButtons() {
    // The top screen's mode buttons: a teal pill with room for a white arrow at
    // its left and a centred label.
    {
        Canvas c(600, 112);
        Sdf shape = rrect(8, 5, 584, 96, 48);
        buttonFace(c, shape, 5, 101, rgb(38, 203, 170), rgb(0, 163, 131), rgb(0, 140, 112), 4, 3.5f);
        saveImage(c, "menuBG2.png");
    }
    {
        Canvas c(600, 112);
        Sdf shape = rrect(8, 8, 584, 96, 48);
        buttonFace(c, shape, 8, 104, rgb(0, 160, 128), rgb(0, 132, 106), rgb(0, 112, 90), 1, 1.5f);
        saveImage(c, "menuBG2-pushed.png");
    }
    // Dialog buttons, 160 x 60 as the dialogs show them.
    struct Face { const char* file; Color hi, lo, rim; };
    const Face faces[] = {
        {"button-skyblue.png", rgb(170, 226, 252), rgb(110, 198, 245), rgb(66, 165, 222)},
        {"button-white.png", rgb(255, 255, 255), rgb(242, 242, 242), rgb(196, 196, 196)},
        {"button-gray.png", rgb(206, 206, 206), rgb(178, 178, 178), rgb(150, 150, 150)},
    };
    for (const auto& f : faces) {
        Canvas c(160, 60);
        Sdf shape = rrect(3, 2, 154, 54, 14);
        buttonFace(c, shape, 2, 56, f.hi, f.lo, f.rim, 2, 1.5f);
        saveImage(c, f.file);
    }
}

void makeShapes() {
    {  // Question thumbnails: a white card with a light frame; grey when pressed.
        Canvas c(96, 96);
        c.fill(rrect(1, 1, 94, 94, 7), kWhite);
        c.stroke(rrect(2, 2, 92, 92, 6), 2, rgb(196, 196, 196));
        saveImage(c, "rect_white.png");
        Canvas g(96, 96);
        g.fill(rrect(1, 1, 94, 94, 7), rgb(214, 214, 214));
        g.stroke(rrect(2, 2, 92, 92, 6), 2, rgb(160, 160, 160));
        saveImage(g, "rect_gray.png");
    }
    {  // A given digit on a thumbnail: a small grey rounded square with a margin,
        // so neighbouring givens stay apart.
        Canvas c(32, 32);
        c.fill(rrect(3, 3, 26, 26, 7), rgb(150, 150, 150));
        saveImage(c, "round_rect_gray.png");
    }
    {  // Page dots.
        Canvas o(48, 48);
        o.fill(circle(24, 24, 22), vgrad(rgb(255, 183, 77), rgb(251, 140, 0), 2, 46));
        o.stroke(circle(24, 24, 21), 1.5f, rgb(239, 108, 0, 0.6f));
        saveImage(o, "dot_orange.png");
        Canvas g(48, 48);
        g.fill(circle(24, 24, 22), vgrad(rgb(200, 200, 200), rgb(176, 176, 176), 2, 46));
        saveImage(g, "dot_gray.png");
    }
    {  // The name box's background.
        Canvas c(267, 72);
        Sdf shape = rrect(2, 2, 263, 68, 12);
        c.fill(shape, kWhite);
        // A faint inner shadow along the top edge suggests a field to type into.
        c.fill([&](float x, float y) { float d = shape(x, y); return std::max(std::max(d, -d - 5.0f), y - 14.0f); },
               rgb(0, 0, 0, 0.06f));
        c.stroke(inset(shape, 1.25f), 2.5f, rgb(150, 150, 150));
        saveImage(c, "input.png");
    }
    {  // The title bar's shadow. Its centre lies 10 points below the bar's lower
        // edge, so the upper 30 rows are under the bar and stay clear (the shadow
        // never darkens the bar, whichever of the two is drawn on top); the lower
        // 10 rows fade from the bar's edge to nothing.
        Canvas c(800, 40);
        for (int y = 30; y < 40; ++y) {
            float t = (y - 30 + 0.5f) / 10.0f;
            float a = 0.30f * (1 - t) * (1 - t);
            for (int x = 0; x < 800; ++x) c.blend(x, y, rgb(0, 0, 0), a);
        }
        saveImage(c, "dropshadow2.png");
    }
}

// A round or rounded-square button carrying a white glyph.
void glyphButton(const std::string& file, Sdf shape, float top, float bottom, Color hi, Color lo, Color rim,
                 const std::string& glyph, float cx, float cy, int glyphPx, bool pushed, int w, int h) {
    Canvas c(w, h);
    buttonFace(c, shape, top, bottom, hi, lo, rim, pushed ? 1.0f : 3.5f, pushed ? 1.5f : 3.0f);
    // A soft darker copy under the glyph lifts it off the face.
    Mask m = glyphMask(icons(glyphPx), codepoint(glyph));
    Canvas shade(w, h);
    drawCentred(shade, m, cx, cy + 2, solid(rgb(0, 0, 0, 0.18f)), false);
    c.draw(shade, 0, 0);
    drawCentred(c, m, cx, cy, solid(kWhite), false);
    saveImage(c, file);
}

Color darker(Color c, float k) { return Color{c.r * k, c.g * k, c.b * k, c.a}; }

void makeGlyphButtons() {
    struct Spec { const char* name; const char* glyph; Color hi, lo, pushedHi, pushedLo; };
    // Bottom row of the top screen: rounded tiles, 128 x 128 (shown at 121.7).
    const Spec tiles[] = {
        {"menuHome", "home", rgb(38, 203, 170), rgb(0, 160, 128), rgb(0, 168, 136), rgb(0, 130, 104)},
        {"menuStar", "star", rgb(255, 202, 40), rgb(255, 160, 0), rgb(255, 179, 0), rgb(239, 124, 0)},
        {"question", "question_mark", rgb(79, 195, 247), rgb(3, 155, 229), rgb(3, 169, 244), rgb(2, 119, 189)},
    };
    for (const auto& t : tiles) {
        glyphButton(std::string(t.name) + ".png", rrect(10, 7, 108, 108, 28), 7, 115, t.hi, t.lo,
                    darker(t.lo, 0.85f), t.glyph, 64, 61, 76, false, 128, 128);
        glyphButton(std::string(t.name) + "-pushed.png", rrect(10, 10, 108, 108, 28), 10, 118, t.pushedHi,
                    t.pushedLo, darker(t.pushedLo, 0.85f), t.glyph, 64, 64, 76, true, 128, 128);
    }
    // The daily screen's ranking button: a gold disc with a trophy.
    glyphButton("rank.png", circle(64, 61, 56), 5, 117, rgb(255, 213, 79), rgb(255, 160, 0), rgb(230, 138, 0),
                "emoji_events", 64, 61, 72, false, 128, 128);
    glyphButton("rank-pushed.png", circle(64, 64, 56), 8, 120, rgb(240, 180, 40), rgb(225, 130, 0),
                rgb(200, 112, 0), "emoji_events", 64, 64, 72, true, 128, 128);
    // After a solve: play again (teal) and next puzzle (orange), 200 x 200 at 0.65.
    glyphButton("restart3.png", circle(100, 96, 88), 8, 184, rgb(38, 203, 170), rgb(0, 160, 128),
                rgb(0, 130, 104), "replay", 100, 96, 120, false, 200, 200);
    glyphButton("restart3-pushed.png", circle(100, 100, 88), 12, 188, rgb(0, 160, 128), rgb(0, 128, 102),
                rgb(0, 108, 86), "replay", 100, 100, 120, true, 200, 200);
    glyphButton("right3.png", circle(100, 96, 88), 8, 184, rgb(255, 183, 77), rgb(245, 124, 0),
                rgb(230, 100, 0), "arrow_forward", 100, 96, 120, false, 200, 200);
    glyphButton("right3-pushed.png", circle(100, 100, 88), 12, 188, rgb(240, 150, 40), rgb(220, 100, 0),
                rgb(190, 84, 0), "arrow_forward", 100, 100, 120, true, 200, 200);
    // Share: a generic share symbol on a blue tile.
    {
        Canvas c(96, 96);
        Sdf shape = rrect(4, 3, 88, 88, 22);
        buttonFace(c, shape, 3, 91, rgb(79, 195, 247), rgb(2, 136, 209), rgb(2, 119, 189), 2, 2.0f);
        drawGlyph(c, "share", 48, 47, 60, solid(kWhite));
        saveImage(c, "twitter-icon.png");
    }
}

// ---- the language switch ----------------------------------------------------------

void makeLanguageSwitch() {
    // A two-part pill: the chosen language on teal, the other on white.
    enum { kJapanese, kEnglish, kPressed };
    const char* files[] = {"Japanese.png", "English.png", "JapaneseEnglish.png"};
    for (int state = 0; state < 3; ++state) {
        Canvas c(320, 72);
        Sdf pill = rrect(4, 3, 312, 62, 31);
        c.shadow(pill, 0, 2, 2.0f, rgb(0, 0, 0, 0.22f));
        c.fill(pill, kWhite);
        Sdf left = intersect(pill, rrect(-10, -10, 170, 100, 0));
        Sdf right = intersect(pill, rrect(160, -10, 200, 100, 0));
        Color on = kTeal, pressed = kTealLight;
        if (state == kJapanese) c.fill(left, vgrad(rgb(38, 203, 170), on, 3, 65));
        if (state == kEnglish) c.fill(right, vgrad(rgb(38, 203, 170), on, 3, 65));
        if (state == kPressed) c.fill(pill, pressed);
        c.fill(rrect(159, 12, 2, 44, 1), rgb(0, 150, 120, 0.5f));
        c.stroke(inset(pill, 1.5f), 3, kTealDark);
        Color jp = state == kJapanese ? kWhite : kTealDark;
        Color en = state == kEnglish ? kWhite : kTealDark;
        drawCentred(c, textMask(gothic(30), "日本語"), 84, 34, solid(jp));
        drawCentred(c, textMask(sansBold(28), "English"), 237, 34, solid(en));
        saveImage(c, files[state]);
    }
}

// ---- pictures ---------------------------------------------------------------------

void makeStars() {
    // Particle texture: a white five-pointed star with rounded tips and a soft
    // glow; white so the particle colours tint it.
    Canvas c(64, 64);
    Sdf s = inset(star(32, 33, 24, 10.5f), -2.5f);
    c.shadow(s, 0, 0, 4.0f, rgb(255, 255, 255, 0.85f));
    c.fill(s, kWhite);
    saveImage(c, "stars.png");
}

void makeEdison() {
    // A cheerful light bulb with a face, drawn at 4x and filtered down.
    const int S = 4, N = 128 * S;
    auto P = [&](float v) { return v * S; };
    Canvas c(N, N);
    // Glow and rays.
    c.fill(circle(P(64), P(50), P(60)), [&](float x, float y) {
        float t = std::clamp(len(x - P(64), y - P(50)) / P(60), 0.0f, 1.0f);
        return rgb(255, 236, 130, 0.55f * (1 - t) * (1 - t));
    });
    const float pi = 3.14159265f;
    for (int i = 0; i < 7; ++i) {
        float a = pi * (1.0f + (i + 0.5f) / 7.0f);  // a fan over the upper half
        float ca = std::cos(a), sa = std::sin(a);
        c.fill(segment(P(64 + 44 * ca), P(50 + 44 * sa), P(64 + 56 * ca), P(50 + 56 * sa), P(5.5f)),
               rgb(255, 179, 0));
    }
    // Glass: a round top flowing into a neck.
    Sdf top = circle(P(64), P(50), P(33));
    Sdf neck = rrect(P(47), P(66), P(34), P(30), P(8));
    Sdf glass = smoothUnite(top, neck, P(10));
    c.fill(inset(glass, -P(2.5f)), rgb(230, 145, 0));
    c.fill(glass, vgrad(rgb(255, 245, 157), rgb(255, 202, 40), P(17), P(96)));
    // Shine.
    c.fill(ellipse(P(50), P(36), P(8), P(12)), rgb(255, 255, 255, 0.75f));
    c.fill(circle(P(46), P(54), P(3)), rgb(255, 255, 255, 0.6f));
    // Face.
    Color ink = rgb(93, 64, 55);
    c.fill(ellipse(P(55), P(50), P(3.6f), P(4.8f)), ink);
    c.fill(ellipse(P(73), P(50), P(3.6f), P(4.8f)), ink);
    c.fill(circle(P(56), P(48.5f), P(1.3f)), kWhite);
    c.fill(circle(P(74), P(48.5f), P(1.3f)), kWhite);
    Sdf smileRing = [&](float x, float y) { return std::fabs(len(x - P(64), y - P(55)) - P(10)) - P(1.8f); };
    c.fill(intersect(smileRing, [&](float, float y) { return P(59) - y; }), ink);
    c.fill(circle(P(49), P(62), P(4.5f)), rgb(255, 138, 101, 0.55f));
    c.fill(circle(P(79), P(62), P(4.5f)), rgb(255, 138, 101, 0.55f));
    // Screw base: three bands and a tip.
    Color steel = rgb(144, 164, 174), steelDark = rgb(96, 125, 139);
    for (int i = 0; i < 3; ++i) {
        float y = 94 + i * 7.0f;
        c.fill(rrect(P(48 + i), P(y), P(32 - 2 * i), P(7), P(3.5f)), vgrad(steel, steelDark, P(y), P(y + 7)));
        c.fill(rrect(P(50 + i), P(y + 1), P(28 - 2 * i), P(2), P(1)), rgb(255, 255, 255, 0.35f));
    }
    c.fill(rrect(P(56), P(114), P(16), P(7), P(3.5f)), rgb(69, 90, 100));
    saveImage(c.downscale(S), "edison.png");
}

// ---- help placeholders --------------------------------------------------------------

void makeHelpPlaceholders() {
    // Until the screenshot tool replaces them, each help picture is a drawing of a
    // phone screen that says which of the game's screens it will show.
    struct Page { const char* file; const char* en; const char* jp; };
    const Page pages[] = {
        {"topScene.png", "Top Scene", "トップ画面"},
        {"dailyChallenge.png", "Daily Challenge", "デイリーチャレンジ"},
        {"dailyQuest.png", "Daily Questions", "毎日の問題"},
        {"packScene.png", "Pack Questions", "パック問題"},
        {"levelScene.png", "Level Scene", "レベル画面"},
        {"randomScene.png", "Random Questions", "ランダム問題"},
        {"puzzleScene.png", "Puzzle Scene", "パズル画面"},
    };
    for (const auto& p : pages) {
        Canvas c(480, 816);
        c.fill(rrect(-1, -1, 482, 818, 0), kBackground);
        c.fill(rrect(-1, -1, 482, 49, 0), kTeal);
        c.fill(rrect(-1, 48, 482, 6, 0), vgrad(rgb(0, 0, 0, 0.25f), rgb(0, 0, 0, 0), 48, 54));
        drawCentred(c, textMask(sansBold(26), p.en), 240, 24, solid(kWhite));
        // A sketch of a board: a white square with a 3 x 3 block grid.
        Sdf card = rrect(60, 170, 360, 360, 10);
        c.shadow(card, 0, 4, 5.0f, kShadow);
        c.fill(card, kWhite);
        for (int i = 1; i < 9; ++i) {
            float w = (i % 3 == 0) ? 3.0f : 1.0f;
            float v = 60 + i * 40.0f;
            Color line = (i % 3 == 0) ? rgb(120, 120, 120) : rgb(210, 210, 210);
            c.fill(rrect(v - w / 2, 174, w, 352, 0), line);
            c.fill(rrect(64, 170 + i * 40.0f - w / 2, 352, w, 0), line);
        }
        drawCentred(c, textMask(gothic(34), p.jp), 240, 610, solid(kIconBlack));
        drawCentred(c, textMask(sansBold(30), p.en), 240, 660, solid(kIconBlack));
        drawCentred(c, textMask(sans(20), "screenshot coming soon"), 240, 710, solid(rgb(97, 97, 97)));
        save(c, "screen", p.file);
    }
}

// ---- contact sheet ------------------------------------------------------------------

Canvas loadPng(const std::string& path) {
    SDL_Surface* s = IMG_Load(path.c_str());
    if (!s) return Canvas(0, 0);
    SDL_Surface* r = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(s);
    Canvas c(r->w, r->h);
    SDL_LockSurface(r);
    for (int y = 0; y < r->h; ++y) {
        auto* row = static_cast<Uint8*>(r->pixels) + y * r->pitch;
        for (int x = 0; x < r->w; ++x) {
            float a = row[x * 4 + 3] / 255.0f;
            float* p = c.at(x, y);
            for (int k = 0; k < 3; ++k) p[k] = row[x * 4 + k] / 255.0f * a;
            p[3] = a;
        }
    }
    SDL_UnlockSurface(r);
    SDL_FreeSurface(r);
    return c;
}

void makeContactSheet() {
    std::vector<std::string> files;
    for (const char* sub : {"images", "screen"}) {
        fs::path dir = fs::path(gContent) / sub;
        if (!fs::exists(dir)) continue;
        std::vector<std::string> here;
        for (const auto& e : fs::directory_iterator(dir))
            if (e.path().extension() == ".png") here.push_back(e.path().string());
        std::sort(here.begin(), here.end());
        files.insert(files.end(), here.begin(), here.end());
    }
    const int cols = 8, cellW = 176, cellH = 172, box = 132, margin = 16;
    int rows = (static_cast<int>(files.size()) + cols - 1) / cols;
    Canvas sheet(cols * cellW + 2 * margin, rows * cellH + 2 * margin + 40);
    sheet.fill(rrect(-1, -1, sheet.width() + 2.0f, sheet.height() + 2.0f, 0), kBackground);
    drawCentred(sheet, textMask(sansBold(22), "content/images and content/screen on the background colour (220, 237, 200)"),
                sheet.width() / 2.0f, 28, solid(kIconBlack));
    for (size_t i = 0; i < files.size(); ++i) {
        Canvas img = loadPng(files[i]);
        int cx = margin + static_cast<int>(i % cols) * cellW, cy = margin + 40 + static_cast<int>(i / cols) * cellH;
        // A faint frame shows each picture's full extent, transparent margins included.
        sheet.stroke(rrect(cx + (cellW - box) / 2.0f - 2, cy + 2.0f, box + 4.0f, box + 4.0f, 3), 1,
                     rgb(0, 0, 0, 0.12f));
        if (img.width() > 0) {
            float k = std::min(1.0f, std::min(static_cast<float>(box) / img.width(), static_cast<float>(box) / img.height()));
            int w = std::max(1, static_cast<int>(img.width() * k)), h = std::max(1, static_cast<int>(img.height() * k));
            Canvas t = (k < 1.0f) ? img.resized(w, h) : img;
            sheet.draw(t, cx + (cellW - t.width()) / 2, cy + 4 + (box - t.height()) / 2);
        }
        std::string name = fs::path(files[i]).filename().string();
        std::string dims = std::to_string(img.width()) + "x" + std::to_string(img.height());
        drawCentred(sheet, textMask(sans(13), name), cx + cellW / 2.0f, cy + box + 16.0f, solid(kIconBlack), false);
        drawCentred(sheet, textMask(sans(11), dims), cx + cellW / 2.0f, cy + box + 30.0f, solid(rgb(97, 97, 97)), false);
    }
    if (!sheet.savePng(gContent + "/contact-sheet.png")) ++gFailures;
    std::printf("contact sheet: %zu pictures\n", files.size());
}

}  // namespace

int main(int argc, char** argv) {
    bool sheetOnly = false;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        if (a == "--content" && i + 1 < argc) gContent = argv[++i];
        else if (a == "--icon-font" && i + 1 < argc) gIconFontPath = argv[++i];
        else if (a == "--codepoints" && i + 1 < argc) gCodepointsPath = argv[++i];
        else if (a == "--sheet-only") sheetOnly = true;
        else {
            std::fprintf(stderr, "usage: %s --content DIR [--icon-font TTF] [--codepoints SCSS] [--sheet-only]\n", argv[0]);
            return 2;
        }
    }
    if (gContent.empty()) {
        std::fprintf(stderr, "--content DIR is required\n");
        return 2;
    }
    if (SDL_Init(0) != 0 || TTF_Init() != 0 || IMG_Init(IMG_INIT_PNG) == 0) {
        std::fprintf(stderr, "SDL start failed: %s\n", SDL_GetError());
        return 1;
    }
    if (!sheetOnly) {
        loadCodepoints();
        makeIcons();
        makeNumberButtons();
        makeListStrips();
        makeMenuButtons();
        makeShapes();
        makeGlyphButtons();
        makeLanguageSwitch();
        makeStars();
        makeEdison();
        makeHelpPlaceholders();
    }
    makeContactSheet();
    closeFonts();
    TTF_Quit();
    IMG_Quit();
    SDL_Quit();
    return gFailures == 0 ? 0 : 1;
}
