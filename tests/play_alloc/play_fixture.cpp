#include "play_fixture.h"

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <memory>
#include <string>
#include <unistd.h>

#include "app/Global.h"
#include "app/PuzzleChoice.h"
#include "engine/Application.h"
#include "engine/Audio.h"
#include "engine/Clock.h"
#include "engine/Director.h"
#include "engine/Engine.h"
#include "engine/Store.h"
#include "play/OpenPuzzle.h"
#include "screens/PuzzleLinks.h"
#include "start/Headless.h"

using namespace engine;

namespace playfix {

double threadCpuMs() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

const char* const kSparsePuzzle =
    "000000010400000000020000000000050407008000300001090000300400200050100000000806000";
const char* const kSparseSolution =
    "693784512487512936125963874932651487568247391741398625319475268856129743274836159";

namespace {

bool g_drawFrames = false;

// Kept at namespace scope because the exit handler takes no arguments. It is constructed before
// the handler is registered, so it still exists when the handler runs.
std::string g_scratchDir;

void removeScratch() {
    for (const char* suffix : {"", "-wal", "-shm", "-journal"})
        std::remove((g_scratchDir + "/settings.db" + suffix).c_str());
    // rmdir() only removes an empty folder, so the database and SQLite's possible side files go
    // first. Removing one that does not exist just fails.
    rmdir(g_scratchDir.c_str());
}

// A fresh folder for the store, removed when the program ends.
std::string scratchStoreFile() {
    // A writable array, because mkdtemp() replaces the six X characters in place.
    char dir[] = "/tmp/velvane-play-XXXXXX";
    if (!mkdtemp(dir)) std::abort();
    g_scratchDir = dir;
    std::atexit(removeScratch);
    return g_scratchDir + "/settings.db";
}

VirtualClock& virtualClock() {
    static VirtualClock c;
    return c;
}

}  // namespace

void reset() {
    static bool started = false;
    Engine& e = Engine::instance();
    if (!started) {
        started = startHeadlessGame(virtualClock());
        if (!started) std::abort();
    }
    // A store in a file, as the game keeps it (every write goes to disk).
    // The last run's store is closed first: it holds the file's lock, and a
    // second store on a held file reads and writes nothing.
    e.store().close();
    auto store = std::make_unique<Store>();
    static const std::string file = scratchStoreFile();
    std::remove(file.c_str());
    if (!store->open(file) || store->synchronousSetting() < 0) std::abort(); // every write must reach the file
    e.setStore(std::move(store));
    setContentPaths();
    // As in the windowed game: no record of the sounds played.
    e.audio().setRecording(false);
    g = Global();
    forgetPreviousSet();
    loadCoins();
    director().runWithScene(Scene::create());
    frame();
}

GameLayer* openPuzzle(const char* puzzle) {
    static const char* list[2] = {nullptr, nullptr};
    list[0] = puzzle;
    PuzzleChoice c;
    c.mode = GameMode::Pack;
    c.list = list;
    c.title = "BeginnerPack-1";
    c.statPostFix = "PB-1";
    c.recKey = "recBeginnerPack1";
    c.pageKey = "lpBeginnerPack1";
    c.qixKey = "qixBeginnerPack1";
    c.packRec = "=";
    c.difficulty = 1;
    c.qix = 0;
    director().pushScene(GameLayer::createScene(screens::puzzleLinks(), std::move(c)));
    frame();
    return GameLayer::live();
}

GameLayer* openPackQuestion(int k, int q) {
    if (!play::pushPuzzleScreen(screens::puzzleLinks(), play::packQuestionChoice(k, q))) return nullptr;
    frame();  // the push takes effect and the flip starts
    for (int n = 0; n < 200 && director().isInTransition(); ++n) frame();
    frame();
    return GameLayer::live();
}

void frame(int ms) {
    // Widened before multiplying so that a large ms cannot overflow int; 16 ms become 16000
    // microseconds.
    virtualClock().advanceMicros((int64_t)ms * 1000);
    director().frame();
    if (g_drawFrames) Engine::instance().drawOffscreen();
}

void setDrawFrames(bool on) { g_drawFrames = on; }

void tap(Vec2 p) {
    director().queueTouchDown(1, p);
    frame();
    director().queueTouchUp(1, p);
    frame();
}

void tapInOneFrame(Vec2 p) {
    director().queueTouchDown(1, p);
    director().queueTouchUp(1, p);
    frame();
}

void tapCell(int i) { tap(GameLayer::cellCenter(i)); }
void pressNumber(int d) { tap(GameLayer::numberButtonCenter(d)); }
Vec2 undoButton() { return Vec2(660, 302.5f); }
Vec2 redoButton() { return Vec2(746.67f, 302.5f); }
Vec2 memoButton() { return Vec2(140, 417.5f); }
Vec2 autoCandidatesButton() { return Vec2(660, 187.5f); }

}  // namespace playfix
