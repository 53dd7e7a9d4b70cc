#include "screens/ContinueGame.h"

#include "app/Global.h"
#include "app/PuzzleChoice.h"
#include "app/Keys.h"
#include "engine/Engine.h"
#include "play/CustomPuzzle.h"
#include "play/OpenPuzzle.h"
#include "play/Progress.h"
#include "puzzles/Packs.h"
#include "screens/DailyLayer.h"
#include "screens/PuzzleLinks.h"

namespace screens {

namespace {

enum class Opened { Yes, NoLongerFits, NotBuilt };

Opened openKept(const play::KeptGame& k) {
    const play::SavedGame& s = k.game;
    PuzzleChoice c;
    switch (static_cast<GameMode>(s.mode)) {
        case GameMode::Pack: c = play::packQuestionChoice(k.packIndex, s.qix); break;
        case GameMode::Daily: {
            std::string record;
            if (!DailyLayer::openTodaysSet(record)) return Opened::NoLongerFits;
            c = DailyLayer::questionChoice(s.qix, record);
            break;
        }
        case GameMode::Random: c = play::randomChoice(s.difficulty); break;
        case GameMode::Rank: c = play::rankChoice(); break;
        case GameMode::Custom: c = play::customChoice(play::givensText(s.cell0)); break;
    }
    // A random or rank record of a set the game does not have.
    bool generated = c.mode == GameMode::Random || c.mode == GameMode::Rank;
    if (generated && (c.difficulty != s.difficulty || c.statPostFix != s.statPostFix)) return Opened::NoLongerFits;
    return play::pushPuzzleScreen(screens::puzzleLinks(), std::move(c)) ? Opened::Yes : Opened::NotBuilt;
}

bool open(const play::KeptGame& k) {
    switch (openKept(k)) {
        case Opened::Yes: return true;
        case Opened::NoLongerFits: play::dropProgress(k.key); return false;
        case Opened::NotBuilt: return false;
    }
    return false;
}

// Whether the screen it was asked from is still the one shown (nothing but
// the top screen for a game reopened at launch).
bool stillOn(const engine::Scene* from) { return from && engine::director().runningScene() == from; }

}  // namespace

bool continueLastGame() {
    play::KeptGame k;
    int waitPack = -1;
    while (play::lastKeptGame(&k, &waitPack)) {
        if (open(k)) return true;
        if (keys::store().has(k.key)) return false;  // kept, but the screen could not be built
    }
    if (waitPack < 0) return false;
    // Its pack's list is still on its way (the browser build): opened when
    // it is in, over the same screen.
    const engine::Scene* from = engine::director().runningScene();
    whenPackLoaded(
        waitPack,
        [from] {
            if (stillOn(from)) continueLastGame();
        },
        true);
    return true;
}

bool continueGame(const std::string& key) {
    play::KeptGame k;
    int waitPack = -1;
    if (play::keptGame(key, &k, &waitPack)) return open(k);
    if (waitPack < 0) return false;
    const engine::Scene* from = engine::director().runningScene();
    whenPackLoaded(
        waitPack,
        [key, from] {
            if (stillOn(from) && !continueGame(key) && keys::puzzleOnShow.get() == key) keys::puzzleOnShow.set("");
        },
        true);
    return true;
}

}  // namespace screens

