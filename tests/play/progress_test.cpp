// The records kept per puzzle: under which keys, in which order, when they
// go, and which one the top screen's Continue takes.
#include <gtest/gtest.h>

#include <functional>

#include "app/Keys.h"
#include "board/BBoard99.h"
#include "app/TextUtil.h"
#include "play/CustomPuzzle.h"
#include "play/OpenPuzzle.h"
#include "play/Progress.h"
#include "play/SaveRecord.h"
#include "puzzles/Packs.h"
#include "screen_harness.h"
#include "ui/CMessageBox.h"

using namespace playtest;

namespace {

bool stored(const std::string& key) { return keys::store().has(key); }

std::string packQuestionText(int pack, int q) { return g_packItems[pack].list[q]; }

// One placement of the solution's digit in the first blank cell, number first.
void placeOne(Harness& h) {
    GameLayer* gl = h.game();
    std::string solution = h.solutionOfLoaded();
    int i = 0;
    while (gl->session().bs.isGiven(i) || gl->session().bs.cell[i] != 0) ++i;
    h.pressNumber(solution[i] - '0');
    h.tapCell(i);
    h.pressNumber(solution[i] - '0');  // the selection dropped again
}

// Today's daily set as the daily screen leaves it: question q is kPuzzle.
void setToday(Harness& h, int q) {
    h.setDaily(q);
    keys::today.set(todayStr("/"));
    keys::todayQ(q).set(kPuzzle);
}

struct Chosen {
    const char* key;
    std::function<void(Harness&)> choose;  // the choice the calling screen makes
};

const Chosen kChoices[] = {
    {"progressBeginnerPack1-0", [](Harness& h) { h.choice = play::packQuestionChoice(0, 0); }},
    {"progressDaily-3", [](Harness& h) { setToday(h, 3); }},
    {"progressRandom", [](Harness& h) { h.choice = play::randomChoice(2); }},
    {"progressRank", [](Harness& h) { h.choice = play::rankChoice(); }},
    {"progressCustom", [](Harness& h) { h.choice = play::customChoice(kPuzzle2); }},
    {"progressBeginnerPack1-1", [](Harness& h) { h.choice = play::packQuestionChoice(0, 1); }},
};

// A record of pack 0's question q with one digit of its solution placed.
std::string packRecord(int q, const std::string& givens) {
    const PuzzleChoice pack = packChoice(0);
    play::SaveInfo info;
    info.title = pack.title;
    info.recKey = pack.recKey;
    info.pageKey = pack.pageKey;
    info.qix = q;
    info.statPostFix = pack.statPostFix;
    play::BoardState b;
    b.initBoard(givens);
    play::Board cell = b.cell;
    int i = 0;
    while (b.isGiven(i)) ++i;
    cell[i] = play::digitBit(1);
    return play::saveRecordText(info, b.cell0, cell, 42);
}

}  // namespace

// Each puzzle played keeps its own record under its own key, the one played
// last first in the order; each reopens on its own board and clock, and
// reopening one puts it first again.
TEST(Progress, EachPuzzleKeepsItsOwnRecordAndReopensOnIt) {
    Harness h;
    struct Kept {
        play::Board cell;
        int seconds;
    };
    std::vector<Kept> kept;
    std::string order;
    int seconds = 3;
    for (const Chosen& c : kChoices) {
        SCOPED_TRACE(c.key);
        c.choose(h);
        GameLayer* gl = h.open();
        ASSERT_NE(gl, nullptr);
        EXPECT_EQ(keys::puzzleOnShow.get(), "") << "nothing on show to continue yet";
        placeOne(h);
        EXPECT_EQ(keys::puzzleOnShow.get(), c.key);
        h.frames(seconds++, 1000);
        kept.push_back({gl->session().bs.cell, gl->session().elapsedSec()});
        h.pressCommand("back");
        ASSERT_EQ(GameLayer::live(), nullptr);
        EXPECT_EQ(keys::progressAt(c.key).get(), keys::saveData.get()) << "the game in progress is its record";
        order = order.empty() ? c.key : c.key + (" " + order);
        EXPECT_EQ(keys::progressOrder.get(), order);
        EXPECT_EQ(keys::puzzleOnShow.get(), "") << "no puzzle on show after Back";
    }
    for (std::size_t k = 0; k < kept.size(); ++k) {
        const Chosen& c = kChoices[k];
        SCOPED_TRACE(c.key);
        c.choose(h);
        GameLayer* gl = h.open();
        EXPECT_EQ(gl->session().bs.cell, kept[k].cell);
        EXPECT_EQ(gl->session().elapsedSec(), kept[k].seconds);
        EXPECT_EQ(keys::puzzleOnShow.get(), c.key);
        EXPECT_EQ(keys::progressOrder.get().rfind(std::string(c.key) + " ", 0), 0u) << keys::progressOrder.get();
        h.pressCommand("back");
    }
}

// A record goes when its puzzle is solved at once, and when it is
// restarted or every move is undone as the screen lets it go; the other
// puzzles' records stay.
TEST(Progress, ARecordGoesWhenSolvedRestartedOrUndoneToTheStart) {
    struct Ending {
        const char* what;
        std::function<void(Harness&)> end;
        bool goneBeforeBack;
    } endings[] = {
        {"solved", [](Harness& h) { h.solveNumberFirst(h.solutionOfLoaded()); }, true},
        {"restarted",
         [](Harness& h) {
             h.pressCommand("restart");
             h.answerBox(CMessageBox::kResultYes);
         },
         false},
        {"every move undone",
         [](Harness& h) {
             while (h.game()->session().bs.canUndo()) h.pressCommand("undo");
         },
         false},
    };
    for (const Ending& e : endings) {
        SCOPED_TRACE(e.what);
        Harness h;
        const std::string other = kChoices[5].key, mine = kChoices[0].key;
        kChoices[5].choose(h);
        h.open();
        placeOne(h);
        h.pressCommand("back");
        kChoices[0].choose(h);
        h.open();
        placeOne(h);
        placeOne(h);
        ASSERT_TRUE(stored(mine));
        e.end(h);
        EXPECT_EQ(keys::saveData.get(), "");
        EXPECT_EQ(stored(mine), !e.goneBeforeBack);
        if (stored(mine)) {
            EXPECT_EQ(keys::progressAt(mine).get(), "") << "emptied at once";
        }
        if (GameLayer::live()) h.pressCommand("back");
        EXPECT_FALSE(stored(mine));
        EXPECT_EQ(keys::progressOrder.get(), other);
        play::KeptGame last;
        ASSERT_TRUE(play::lastKeptGame(&last));
        EXPECT_EQ(last.key, other);
    }
}

// Next after a solve goes on with the following question where it was left.
TEST(Progress, NextContinuesAHalfDoneQuestion) {
    struct Case {
        const char* what;
        std::function<void(Harness&, int)> choose;
    } cases[] = {
        {"pack", [](Harness& h, int q) { h.choice = play::packQuestionChoice(0, q); }},
        {"daily", [](Harness& h, int q) {
             setToday(h, q);
             keys::todayQ(q + 1).set(g_dailyQuestions[q + 1]);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Harness h;
        c.choose(h, 1);
        GameLayer* gl = h.open();
        placeOne(h);
        h.frames(5, 1000);
        const play::Board left = gl->session().bs.cell;
        const int seconds = gl->session().elapsedSec();
        h.pressCommand("back");
        c.choose(h, 0);
        gl = h.open();
        h.solveNumberFirst(h.solutionOfLoaded());
        ASSERT_TRUE(gl->modes().has(play::PuzzleMode::Solved));
        h.frames(90);
        h.tap(engine::Vec2(530, 620));  // Next
        ASSERT_EQ(h.choice.qix, 1);
        EXPECT_EQ(gl->session().bs.cell, left);
        EXPECT_EQ(gl->session().elapsedSec(), seconds);
    }
}

// The last random game is the one moved in last: a game of another level
// opened and left without a move leaves it alone.
TEST(Progress, ARandomGameReplacesTheLastOneOnlyOnceMoved) {
    Harness h;
    h.choice = play::randomChoice(1);
    h.open();
    placeOne(h);
    h.pressCommand("back");
    const std::string beginner = keys::progress("Random").get();
    h.choice = play::randomChoice(3);
    h.open();
    h.pressCommand("back");
    EXPECT_EQ(keys::progress("Random").get(), beginner);
    h.choice = play::randomChoice(3);
    h.open();
    placeOne(h);
    h.pressCommand("back");
    play::SavedGame s;
    ASSERT_TRUE(play::parseSaveRecord(keys::progress("Random").get(), &s));
    EXPECT_EQ(s.difficulty, 3);
    EXPECT_EQ(keys::progressOrder.get(), "progressRandom");
}

// Continue takes the first record of the order that still fits its puzzle;
// those before it that do not are dropped. A game in progress from a store
// without records per puzzle becomes a record of its own.
TEST(Progress, TheLastKeptGameIsTheFirstThatStillFits) {
    Harness h;
    const std::string good = packRecord(0, packQuestionText(0, 0));
    play::SavedGame solved;
    ASSERT_TRUE(play::parseSaveRecord(packRecord(1, packQuestionText(0, 1)), &solved));
    std::string solvedRecord;
    {
        // Question 1 with every cell filled from its solution.
        BBoard99 b;
        b.setQuest(solved.cell0.data());
        b.checkCandPruDtm();
        play::Board full{};
        for (int i = 0; i < 81; ++i) full[i] = play::digitBit(b.ansText()[i] - '0');
        const PuzzleChoice pack = packChoice(0);
        play::SaveInfo info;
        info.recKey = pack.recKey;
        info.qix = 1;
        solvedRecord = play::saveRecordText(info, solved.cell0, full, 10);
    }
    setToday(h, 4);
    play::SaveInfo daily;
    daily.mode = 2;
    daily.qix = 4;
    play::BoardState d;
    d.initBoard(kPuzzle);
    play::Board dcell = d.cell;
    dcell[2] = play::digitBit(4);
    const std::string dailyRecord = play::saveRecordText(daily, d.cell0, dcell, 5);

    struct Stale {
        const char* why;
        std::string key, record;
    } stale[] = {
        {"listed without a record", "progressBeginnerPack1-7", ""},
        {"damaged", "progressBeginnerPack1-3", good.substr(0, good.size() / 2)},
        {"under another puzzle's key", "progressBeginnerPack1-5", good},
        {"givens not the bank's", "progressBeginnerPack1-2", packRecord(2, kPuzzle)},
        {"solved", "progressBeginnerPack1-1", solvedRecord},
        {"a daily question of another day", "progressDaily-4", dailyRecord},
    };
    // A damaged order may name any key: it leaves the order, the key stays.
    keys::nCoin.set(7);
    std::string order;
    for (const Stale& s : stale) {
        if (!s.record.empty()) keys::progressAt(s.key).set(s.record);
        order += s.key + " ";
    }
    keys::progressAt("progressBeginnerPack1-0").set(good);
    keys::progressOrder.set("nCoin " + order + "progressBeginnerPack1-0");
    keys::today.set("2025/01/14");

    play::KeptGame last;
    ASSERT_TRUE(play::lastKeptGame(&last));
    EXPECT_EQ(last.key, "progressBeginnerPack1-0");
    EXPECT_EQ(last.packIndex, 0);
    EXPECT_EQ(last.game.seconds, 42);
    for (const Stale& s : stale) EXPECT_FALSE(stored(s.key)) << s.why;
    EXPECT_EQ(keys::progressOrder.get(), "progressBeginnerPack1-0");
    EXPECT_EQ(keys::nCoin.get(), 7);

    // The same daily record on its own day fits.
    keys::today.set(todayStr("/"));
    keys::progressAt("progressDaily-4").set(dailyRecord);
    play::noteProgress("progressDaily-4");
    ASSERT_TRUE(play::lastKeptGame(&last));
    EXPECT_EQ(last.key, "progressDaily-4");

    // A store from before the records per puzzle: only saveData.
    play::dropProgress("progressDaily-4");
    play::dropProgress("progressBeginnerPack1-0");
    EXPECT_FALSE(play::lastKeptGame(&last));
    keys::saveData.set(good);
    ASSERT_TRUE(play::lastKeptGame(&last));
    EXPECT_EQ(last.key, "progressBeginnerPack1-0");
    EXPECT_EQ(keys::progressAt(last.key).get(), good);
    EXPECT_EQ(keys::progressOrder.get(), last.key);
}
