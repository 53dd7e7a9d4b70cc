// The help screens: eight pages (top screen, daily challenge, daily
// questions, pack list, level screen, random puzzles, puzzle screen, the
// keyboard's keys) side by side on one strip, each with a title, a
// screenshot (the keys page has none) and a short text. The
// player swipes, presses previous / next or touches one of the page dots.
// The caller puts the first page in g.helpIndex before pushing the scene.
#pragma once

#include <memory>

#include "engine/Button.h"
#include "engine/Node.h"
#include "engine/Sprite.h"

namespace screens {
class TextSet;
}

class HelpLayer : public engine::Layer {
public:
    static constexpr int kPages = 8;
    static constexpr float kDotY = 180;
    static constexpr float kDotStep = 72.727f; // 800 / 11

    static std::unique_ptr<engine::Scene> createScene();
    static std::unique_ptr<HelpLayer> create();
    // Adds the texts this screen shows in that language, at their sizes.
    static void addTexts(screens::TextSet& set, bool jpn);

    void doScrollTo(int page, bool immediately);
    void doPrev();
    void doNext();
    // The page dot whose 64 x 64 touch area holds the location, or -1.
    static int locToDotIX(engine::Vec2 location);
    static engine::Vec2 dotPosition(int page);
    void updatePrevNextButton();
    void doBack();

    bool onTouchBegan(engine::Vec2 p);
    void onTouchMoved(engine::Vec2 p);
    void onTouchEnded(engine::Vec2 p);

    int currentPage = 0;
    engine::Node* strip = nullptr;
    engine::Sprite* currentDot = nullptr;
    engine::ImageButton* prevBtn = nullptr;
    engine::ImageButton* nextBtn = nullptr;
    bool touchActive = false;
    float touchStartX = 0;
    float stripStartX = 0;
    int startDot = -1;

private:
    bool init();
    void buildPage(int i, bool jpn);
    void moveStripTo(int page);
    // Only the pages on the screen are shown, so opening the help draws
    // (and renders the texts of) one page, not eight.
    void showPagesAt(float stripX);
    void revealPages(float fromX, float toX);
    // A page's screenshot is made the first time the page shows (the
    // pictures are large: decoded ahead by the worker, and dropped with
    // the screen).
    void showPage(int i, bool shown);

    engine::Node* pages[kPages] = {};
    bool pictured_[kPages] = {};
};
