#include "play/OpenPuzzle.h"

#include "app/Global.h"
#include "app/Keys.h"
#include "engine/Director.h"
#include "engine/Engine.h"
#include "play/GameLayer.h"
#include "puzzles/Packs.h"

namespace play {

void preparePackQuestion(int packIndex, int q) {
    g.mode = GameMode::Pack;
    enterPack(packIndex);
    preparePackRecord();
    g.qix = q;
    keys::qixAt(g.qixKey).set(q);
}

void prepareRandom(int difficulty) {
    static const char* const titles[5] = {"Random Beginner", "Random Easy", "Random Normal", "Random Hard",
                                          "Random Extreme"};
    static const char* const suffix[5] = {"RB", "RE", "RN", "RH", "RF"};
    if (difficulty < 1 || difficulty > 5) difficulty = 1;
    g.mode = GameMode::Random;
    g.difficulty = difficulty;
    g.title = titles[difficulty - 1];
    g.statPostFix = suffix[difficulty - 1];
}

void prepareRank() {
    g.mode = GameMode::Rank;
    g.difficulty = 1;
    g.title = "Rank";
    g.statPostFix = "RR";
}

bool pushPuzzleScreen(PuzzleScreenLinks links, PuzzleChoice choice, PuzzleChoiceChanged changed) {
    auto scene = GameLayer::createScene(std::move(links), std::move(choice), std::move(changed));
    if (!scene || scene->childCount() == 0) return false;
    engine::director().pushScene(std::move(scene), engine::Transition::flipHorizontal(1.0f));
    return true;
}

}  // namespace play
