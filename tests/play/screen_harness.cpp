/*
 * Runs the real puzzle screen in a headless engine, so tests can play it by touch and key and then
 * read its state. A set-up call fills `choice`, open() pushes the screen for it, and input is
 * queued with the director and takes effect in the frame() that follows. Time comes from one
 * virtual clock that frame() moves forward. The engine lives for the whole process, while the
 * store, globals, ads and scene are renewed per Harness.
 */
#include "screen_harness.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <sys/stat.h>

#include "app/Keys.h"
#include "app/PuzzleChoice.h"
#include "engine/Application.h"
#include "engine/Audio.h"
#include "engine/Director.h"
#include "engine/Label.h"
#include "engine/Store.h"
#include "app/ContentPaths.h"
#include "app/GameStart.h"
#include "ui/CMessageBox.h"

using namespace engine;

namespace playtest {

namespace {

// Turns each digit into the next one, with 9 becoming 1: '5' gives '6', and '9' gives '1' + 9 % 9
// = '1'. Dots stay. Renaming digits one to one keeps a valid puzzle valid, and the same renaming
// of its solution still fits it.
std::string relabel(const std::string& s) {
    std::string r = s;
    for (char& c : r)
        if (c >= '1' && c <= '9') c = (char)('1' + (c - '0') % 9);
    return r;
}

VirtualClock& virtualClock() {
    static VirtualClock c;
    return c;
}

}  // namespace

const std::string kPuzzle = "53..7....6..195....98....6.8...6...34..8.3..17...2...6.6....28....419..5....8..79";
const std::string kSolution = "534678912672195348198342567859761423426853791713924856961537284287419635345286179";
// Must stay below kPuzzle: constants of one file are initialised in the order they are defined.
// "53..7" becomes "64..8".
const std::string kPuzzle2 = relabel(kPuzzle);
const std::string kSolution2 = relabel(kSolution);

Harness::Harness() {
    static bool started = false;
    Engine& e = Engine::instance();
    // A second Harness finds the engine running and only replaces its state below. A failed start
    // leaves the flag false, so the next one tries again.
    if (!started) {
        static EmptyGameStart app;
        started = startHeadlessEngine(virtualClock(), app);
    }
    e.setStore(std::make_unique<Store>());
    setContentPaths();
    g = Global();
    forgetPreviousSet();
    openRequests() = OpenRequests();
    // Comes after the store and `g` are replaced; anything put in `g` earlier would be wiped by
    // Global().
    loadCoins();
    auto ads = std::make_unique<ScriptedAds>();
    // Taken before the move, which gives the ads to the provider slot. The pointer is good until
    // the destructor clears that slot.
    ads_ = ads.get();
    setAdsProvider(std::move(ads));
    director().runWithScene(Scene::create());
    frame();
    e.audio().takePlayed();
}

Harness::~Harness() {
    // The screen's callback from open() holds `this`, so its scene is replaced while the harness
    // is still whole, and before the ads go.
    director().runWithScene(Scene::create());
    frame();
    setAdsProvider(nullptr);
}

VirtualClock& Harness::clock() { return virtualClock(); }

OpenRequests& openRequests() {
    static OpenRequests requests;
    return requests;
}

play::PuzzleScreenLinks countingLinks() {
    play::PuzzleScreenLinks links;
    links.openHelp = [] { ++openRequests().help; };
    links.openSettings = [] { ++openRequests().settings; };
    return links;
}

void Harness::setPack(const std::vector<const char*>& puzzles, const std::string& record, int q) {
    // Static because `choice.list` points into it after the return. The texts themselves are not
    // copied, so the caller keeps them alive, and the next setPack() replaces the list.
    static std::vector<const char*> list;
    list = puzzles;
    list.push_back(nullptr);
    // Starts from an empty choice, whereas setRandom() and setDaily() leave the fields they do not
    // name as they were.
    choice = PuzzleChoice();
    choice.mode = GameMode::Pack;
    choice.list = list.data();
    choice.title = "BeginnerPack-1";
    choice.statPostFix = "PB-1";
    choice.recKey = "recBeginnerPack1";
    choice.pageKey = "lpBeginnerPack1";
    choice.qixKey = "qixBeginnerPack1";
    choice.packRec = record;
    choice.difficulty = 1;
    choice.qix = q;
}

// `difficulty` must be 1 to 5, as it indexes both tables: 3 gives "Random Normal" and "RN". With
// `rank` it is ignored and 1 is used.
void Harness::setRandom(int difficulty, bool rank) {
    static const char* const titles[] = {"Random Beginner", "Random Easy", "Random Normal", "Random Hard",
                                         "Random Extreme"};
    static const char* const sfx[] = {"RB", "RE", "RN", "RH", "RF"};
    choice.mode = rank ? GameMode::Rank : GameMode::Random;
    choice.difficulty = rank ? 1 : difficulty;
    choice.title = rank ? "Rank" : titles[difficulty - 1];
    choice.statPostFix = rank ? "RR" : sfx[difficulty - 1];
}

void Harness::setDaily(int q) {
    choice.mode = GameMode::Daily;
    choice.title = g.langJpn ? "毎日の問題" : "DailyQuestion";
    choice.recKey = "recDaily";
    choice.packRec = "----------";
    choice.qix = q;
    g_dailyQuestions.assign(10, kPuzzle);
    // Odd questions get the other puzzle, so going from one question to the next always changes
    // the board.
    for (int i = 1; i < 10; i += 2) g_dailyQuestions[i] = kPuzzle2;
}

GameLayer* Harness::open() {
    // The screen reports its question and record back into `choice`, so a test sees where Next
    // went and a second open() starts from there.
    director().pushScene(GameLayer::createScene(harnessLinks(), choice, [this](const PuzzleChoice& c) {
        choice.qix = c.qix;
        choice.packRec = c.packRec;
    }));
    frame();
    Engine::instance().audio().takePlayed();
    return GameLayer::live();
}

void Harness::frame(int ms) {
    // A puzzle being made on its thread is waited for (in real time), so
    // the tests' frames see it loaded at once, as the made-in-place puzzle
    // was; a test of the wait itself turns this off.
    if (waitForPuzzles) GameLayer::waitWhileMaking();
    // Widened before multiplying, since a step above about 2147 seconds would overflow an int in
    // microseconds.
    clock().advanceMicros((int64_t)ms * 1000);
    director().frame();
    // A puzzle this frame began to make is there before the test looks
    // (one more frame at the same moment loads it).
    if (waitForPuzzles && game() && game()->modes().has(play::PuzzleMode::Making)) {
        GameLayer::waitWhileMaking();
        director().frame();
    }
}

void Harness::frames(int n, int ms) {
    for (int k = 0; k < n; ++k) frame(ms);
}

void Harness::touchDown(Vec2 p) {
    director().queueTouchDown(1, p);
    frame();
}

void Harness::touchUp(Vec2 p) {
    director().queueTouchUp(1, p);
    frame();
}

// Press and release are seen in separate frames, so one tap takes two frames of clock time;
// finishAt() counts on that.
void Harness::tap(Vec2 p) {
    touchDown(p);
    touchUp(p);
}

void Harness::tapCell(int i) { tap(GameLayer::cellCenter(i)); }

void Harness::swipe(int fromCell, Vec2 to) {
    touchDown(GameLayer::cellCenter(fromCell));
    director().queueTouchMove(1, to);
    frame();
    touchUp(to);
}

void Harness::longTouch(int i) {
    touchDown(GameLayer::cellCenter(i));
    frames(50, 16);  // 800 ms
    touchUp(GameLayer::cellCenter(i));
}

void Harness::pressNumber(int d) { tap(GameLayer::numberButtonCenter(d)); }

Vec2 commandPos(const std::string& caption) {
    struct C {
        const char* name;
        float x, y;
    } table[] = {{"#coins", 53.33f, 417.5f}, {"memo", 140, 417.5f},     {"restart", 660, 417.5f},
                 {"pause", 746.67f, 417.5f}, {"check", 53.33f, 302.5f}, {"undo", 660, 302.5f},
                 {"redo", 746.67f, 302.5f},  {"hint", 53.33f, 187.5f},  {"help", 140, 187.5f},
                 {"autoCnd", 660, 187.5f},   {"erase", 746.67f, 187.5f}, {"back", 40, 1360},
                 {"menu", 760, 1360},        {"solvedRestart", 270, 620},    {"next", 530, 620}};
    for (const C& c : table)
        if (caption == c.name) return Vec2(c.x, c.y);
    // An unknown caption gives a point off the screen, so the tap meets no button and nothing is
    // reported here.
    return Vec2(-100, -100);
}

void Harness::pressCommand(const std::string& caption) { tap(commandPos(caption)); }

void Harness::key(Key k) {
    director().queueKeyRelease(k);
    frame();
}

void Harness::press(const std::string& keyName) {
    engine::KeyPress k;
    if (!engine::parseKeyName(keyName, &k)) {
        ADD_FAILURE() << "no key named " << keyName;
        return;
    }
    director().queueKeyPress(k);
    frame();
}

bool Harness::boxOpen() const { return game() && game()->messageBox() != nullptr; }

std::string Harness::boxText() const {
    return boxOpen() && game()->messageBox()->messageLabel ? game()->messageBox()->messageLabel->string() : "";
}

bool Harness::answerBox(int value) {
    CMessageBox* box = boxOpen() ? game()->messageBox() : nullptr;
    if (!box) return false;
    float fx = 0.5f;
    // Buttons are found by their share of the 800 wide screen: Yes at 264 and No at 536. With
    // three buttons, 1 is at 200, 0 at 400 and any other value at 600. Other boxes are tapped in
    // the middle, whatever the value.
    if (box->type() == CMessageBox::kYesNo) fx = value == CMessageBox::kResultYes ? 0.33f : 0.67f;
    if (box->type() == CMessageBox::kYesNoAfter) fx = value == 1 ? 0.25f : value == 0 ? 0.5f : 0.75f;
    tap(Vec2(fx * 800, box->buttonY));
    return true;
}

void Harness::solveNumberFirst(const std::string& solution, int skipLast) {
    GameLayer* gl = game();
    std::vector<int> order;
    // Grouped by digit, so each number needs selecting once for all its cells. `skipLast` leaves
    // out cells from the end, which hold the highest digits.
    for (int d = 1; d <= 9; ++d)
        for (int i = 0; i < 81; ++i)
            if (!gl->session().bs.isGiven(i) && solution[i] - '0' == d) order.push_back(i);
    int n = (int)order.size() - skipLast;
    for (int k = 0; k < n; ++k) {
        int i = order[k], d = solution[i] - '0';
        // Cells already right are passed over, so a second call places just what is left.
        if (play::holdsDigit(gl->session().bs.cell[i]) && play::wordDigit(gl->session().bs.cell[i]) == d) continue;
        if (gl->session().bs.curNumber != d) {
            if (gl->session().bs.curCell >= 0) tapCell(gl->session().bs.curCell);  // drop a cell selection first
            pressNumber(d);
        }
        tapCell(i);
    }
}

void Harness::finishAt(const std::string& solution, int seconds) {
    solveNumberFirst(solution, 1);
    GameLayer* gl = game();
    // Aims for the middle of the second, away from both edges. The clock is set two 16 ms frames
    // early, so with the number still selected the last cell's release falls on the target.
    int64_t target = gl->session().momentOfSecond(seconds) + 500000;
    clock().setMicros(target - 2 * 16000);
    solveNumberFirst(solution);
}

std::string Harness::solutionOfLoaded() {
    // Solved from the givens alone, so it works for generated puzzles and whatever has been placed
    // since.
    BBoard99 b;
    b.setQuest(game()->session().bs.cell0.data());
    b.checkCandPruDtm();
    return b.ansText();
}

std::vector<std::string> Harness::sounds() { return Engine::instance().audio().takePlayed(); }

bool Harness::labelShown(const std::string& text) const { return Engine::instance().findLabel(text) != nullptr; }

bool Harness::screenshot(const std::string& name) {
    ::mkdir(PLAY_SHOT_DIR, 0755);
    return Engine::instance().saveScreenshot(std::string(PLAY_SHOT_DIR) + "/" + name + ".png");
}

std::size_t Harness::sceneCount() const { return director().sceneCount(); }

}  // namespace playtest
