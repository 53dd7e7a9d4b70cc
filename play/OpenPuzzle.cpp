/*
 * Fills the shared state g for a pack, daily, random or rank game, after which pushPuzzleScreen
 * builds and shows the screen. One of the prepare functions therefore has to run before the push.
 * The pack and daily ones also write to the settings store.
 */
#include "play/OpenPuzzle.h"

#include "app/Global.h"
#include "app/Keys.h"
#include "app/TextUtil.h"
#include "engine/Director.h"
#include "engine/Engine.h"
#include "play/GameLayer.h"
#include "puzzles/Packs.h"

#include "puzzles/DailyQuestions.h"

namespace play {

void preparePackQuestion(int packIndex, int q) {
    g.mode = GameMode::Pack;
    enterPack(packIndex);
    preparePackRecord();
    g.qix = q;
    // g.qixKey is read only after the pack has been entered, so the index goes under the key g
    // holds for this pack.
    keys::qixAt(g.qixKey).set(q);
}

bool prepareDaily(int q) {
    g.recKey = keys::recDaily.name();
    if (keys::UserName.get().empty()) keys::UserName.set(keys::kDefaultUserName);
    std::string today = todayStr("/");
    // A new date empties the questions so that they are generated again, zeroes the ten solving
    // times and starts a record of ten '-'. On the same date the stored questions and record are
    // loaded, which keeps the marks of solved ones.
    if (keys::today.get() != today) {
        keys::today.set(today);
        g_dailyQuestions.assign(10, std::string());
        for (int i = 0; i < 10; ++i) keys::solvingTime(i).set(0);
        g.packRec = std::string(10, '-');
    } else {
        g_dailyQuestions.resize(10);
        for (int i = 0; i < 10; ++i) g_dailyQuestions[i] = keys::todayQ(i).get();
        g.packRec = keys::recDaily.get();
        if (g.packRec.empty()) g.packRec = std::string(10, '-');
    }
    genDailyQuestionsIfEmpty();
    // A question has one character for each of the 81 cells. Any other length stops here, before
    // the record is stored and before mode, qix and title change.
    for (const std::string& p : g_dailyQuestions)
        if (p.size() != 81) return false;
    keys::recDaily.set(g.packRec);
    keys::store().flush();
    g.mode = GameMode::Daily;
    g.qix = q;
    g.title = g.langJpn ? "毎日の問題" : "DailyQuestion";
    return true;
}

void prepareRandom(int difficulty) {
    static const char* const titles[5] = {"Random Beginner", "Random Easy", "Random Normal", "Random Hard",
                                          "Random Extreme"};
    static const char* const suffix[5] = {"RB", "RE", "RN", "RH", "RF"};
    // The fallback to level 1 also keeps difficulty - 1 inside both five-entry arrays.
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

bool pushPuzzleScreen() {
    auto scene = GameLayer::createScene();
    // A scene without children counts as a failed build and never reaches the director.
    if (!scene || scene->childCount() == 0) return false;
    engine::director().pushScene(std::move(scene), engine::Transition::flipHorizontal(1.0f));
    return true;
}

}  // namespace play
