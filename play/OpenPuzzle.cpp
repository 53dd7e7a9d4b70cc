/*
 * Builds the choice a puzzle is opened on and pushes the game screen for it. pushPuzzleScreen
 * records the choice as the previous set, from which the random and rank builders take their qix,
 * and wraps the caller's callback so that later changes are recorded too, before the caller hears
 * them.
 */
#include "play/OpenPuzzle.h"

#include "app/Global.h"
#include "app/Keys.h"
#include "engine/Director.h"
#include "engine/Engine.h"
#include "play/GameLayer.h"
#include "puzzles/Packs.h"

namespace play {

PuzzleChoice packQuestionChoice(int packIndex, int q) {
    PuzzleChoice c = packChoice(packIndex);
    preparePackRecord(c);
    c.qix = q;
    keys::qixAt(c.qixKey).set(q);
    return c;
}

PuzzleChoice randomChoice(int difficulty) {
    static const char* const titles[5] = {"Random Beginner", "Random Easy", "Random Normal", "Random Hard",
                                          "Random Extreme"};
    static const char* const suffix[5] = {"RB", "RE", "RN", "RH", "RF"};
    // Keeps difficulty - 1 inside the two tables read below.
    if (difficulty < 1 || difficulty > 5) difficulty = 1;
    PuzzleChoice c;
    c.mode = GameMode::Random;
    c.difficulty = difficulty;
    c.title = titles[difficulty - 1];
    c.statPostFix = suffix[difficulty - 1];
    c.qix = previousSet().qix;
    return c;
}

PuzzleChoice rankChoice() {
    PuzzleChoice c;
    c.mode = GameMode::Rank;
    c.difficulty = 1;
    c.title = "Rank";
    c.statPostFix = "RR";
    c.qix = previousSet().qix;
    return c;
}

bool pushPuzzleScreen(PuzzleScreenLinks links, PuzzleChoice choice, PuzzleChoiceChanged changed) {
    // Noted first, because the next statement moves choice into the scene.
    notePreviousSet(choice);
    auto scene = GameLayer::createScene(std::move(links), std::move(choice),
                                        [changed = std::move(changed)](const PuzzleChoice& c) {
                                            notePreviousSet(c);
                                            if (changed) changed(c);
                                        });
    // A missing or childless scene is not pushed, so on false the current screen stays.
    if (!scene || scene->childCount() == 0) return false;
    engine::director().pushScene(std::move(scene), engine::Transition::flipHorizontal(1.0f));
    return true;
}

}  // namespace play
