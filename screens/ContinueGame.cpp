#include "screens/ContinueGame.h"

#include "app/Global.h"
#include "app/PuzzleChoice.h"
#include "app/Keys.h"
#include "play/CustomPuzzle.h"
#include "play/OpenPuzzle.h"
#include "play/Progress.h"
#include "screens/DailyLayer.h"

namespace screens {

namespace {

enum class Opened { Yes, NoLongerFits, NotBuilt };

Opened openKept(const play::KeptGame& k) {
    const play::SavedGame& s = k.game;
    switch (static_cast<GameMode>(s.mode)) {
        case GameMode::Pack: play::preparePackQuestion(k.packIndex, s.qix); break;
        case GameMode::Daily:
            if (!DailyLayer::openTodaysSet()) return Opened::NoLongerFits;
            DailyLayer::setUpQuestion(s.qix);
            break;
        case GameMode::Random: play::prepareRandom(s.difficulty); break;
        case GameMode::Rank: play::prepareRank(); break;
        case GameMode::Custom: play::prepareCustom(play::givensText(s.cell0)); break;
    }
    // A random or rank record of a set the game does not have.
    bool generated = g.mode == GameMode::Random || g.mode == GameMode::Rank;
    if (generated && (g.difficulty != s.difficulty || g.statPostFix != s.statPostFix)) return Opened::NoLongerFits;
    return play::pushPuzzleScreen(chosenPuzzle(), keepPuzzleChoice) ? Opened::Yes : Opened::NotBuilt;
}

bool open(const play::KeptGame& k) {
    switch (openKept(k)) {
        case Opened::Yes: return true;
        case Opened::NoLongerFits: play::dropProgress(k.key); return false;
        case Opened::NotBuilt: return false;
    }
    return false;
}

}  // namespace

bool continueLastGame() {
    play::KeptGame k;
    while (play::lastKeptGame(&k)) {
        if (open(k)) return true;
        if (keys::store().has(k.key)) return false;  // kept, but the screen could not be built
    }
    return false;
}

bool continueGame(const std::string& key) {
    play::KeptGame k;
    return play::keptGame(key, &k) && open(k);
}

}  // namespace screens
