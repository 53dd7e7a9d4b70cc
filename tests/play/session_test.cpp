// The game being played without a screen: every command on PuzzleSession,
// its clock on a counter the test moves, its saved record in an in-memory store.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>

#include "app/Global.h"
#include "app/PuzzleChoice.h"
#include "app/Keys.h"
#include "engine/Engine.h"
#include "engine/Store.h"
#include "play/CustomPuzzle.h"
#include "play/OpenPuzzle.h"
#include "play/PuzzleSession.h"
#include "play/SaveRecord.h"

using namespace play;

namespace {

const char* kPuzzle = "53..7....6..195....98....6.8...6...34..8.3..17...2...6.6....28....419..5....8..79";
const char* kSolution = "534678912672195348198342567859761423426853791713924856961537284287419635345286179";

struct Session : ::testing::Test {
    int64_t now = 1000000;
    std::unique_ptr<PuzzleSession> s;
    PuzzleChoice choice;

    void SetUp() override {
        engine::engine().setStore(std::make_unique<engine::Store>());
        g = Global();
        forgetPreviousSet();
        setCoins(10);
        choice = customChoice(kPuzzle);
        s = fresh();
    }
    // A new session on the same store, as a reopened screen makes.
    std::unique_ptr<PuzzleSession> fresh() {
        auto p = std::make_unique<PuzzleSession>(choice, [this] { return now; }, [this](const PuzzleChoice& c) {
            choice.qix = c.qix;
            choice.packRec = c.packRec;
        });
        p->start();
        return p;
    }
    void seconds(int n) { now += (int64_t)n * 1000000; }
    // Number first: select d, tap cell i (the selection stays for the next one).
    SessionChange place(int i, int d) {
        if (s->bs.curNumber != d) s->apply(Move::select(d, true));
        return s->apply(Move::tap(i, false, true));
    }
    int firstBlank() const {
        int i = 0;
        while (s->bs.cell[i] != 0) ++i;
        return i;
    }
    std::string progress() const { return keys::progressAt("progressCustom").get(); }
};

}  // namespace

TEST_F(Session, EveryChangeIsSavedAndAReopenedSessionGoesOnFromIt) {
    int a = firstBlank();
    place(a, kSolution[a] - '0');
    int b = firstBlank();
    place(b, 1);  // a wrong digit: kept as played
    seconds(42);
    s->undo();
    ASSERT_FALSE(progress().empty());
    EXPECT_EQ(keys::saveData.get(), progress());
    EXPECT_EQ(keys::puzzleOnShow.get(), "progressCustom");

    auto again = fresh();
    EXPECT_EQ(again->bs.cell, s->bs.cell);
    EXPECT_EQ(again->bs.hist, s->bs.hist);
    EXPECT_EQ(again->bs.histPos, s->bs.histPos);
    EXPECT_EQ(again->elapsedSec(), 42);
    EXPECT_TRUE(again->bs.canRedo());  // the undone move is still there to redo
}

TEST_F(Session, AllMovesUndoneOrARestartLeaveNothingToContinue) {
    int a = firstBlank();
    place(a, kSolution[a] - '0');
    s->undo();
    EXPECT_EQ(progress(), "");
    EXPECT_EQ(keys::saveData.get(), "");
    s->leave();
    EXPECT_FALSE(keys::store().has("progressCustom"));

    s = fresh();
    place(a, kSolution[a] - '0');
    SessionChange c = s->restart();
    EXPECT_TRUE(c.loaded);
    EXPECT_EQ(s->bs.cell[a], 0u);
    EXPECT_EQ(progress(), "");
    EXPECT_FALSE(fresh()->bs.canUndo());
}

TEST_F(Session, TheLastRightDigitSolvesOnceStopsTheClockAndBooksIt) {
    int solves = 0, last = -1;
    for (int i = 0; i < 81; ++i) {
        if (s->bs.isGiven(i)) continue;
        if (last >= 0) solves += place(last, kSolution[last] - '0').solved;
        last = i;
        seconds(1);
    }
    EXPECT_EQ(solves, 0);
    EXPECT_FALSE(s->solved());
    SessionChange c = place(last, kSolution[last] - '0');
    EXPECT_TRUE(c.solved);
    EXPECT_TRUE(s->solved());
    const int atSolve = s->elapsedSec();
    EXPECT_EQ(atSolve, s->bs.blankCount());
    seconds(30);
    s->tick();
    EXPECT_EQ(s->elapsedSec(), atSolve);
    EXPECT_TRUE(s->solveOutcome().counted);
    EXPECT_EQ(keys::nGame("RC").get(), 1);
    EXPECT_EQ(keys::bestSec("RC").get(), atSolve);
    EXPECT_FALSE(keys::store().has("progressCustom"));
    EXPECT_EQ(keys::saveData.get(), "");
    // Nothing more is booked for the same solve.
    EXPECT_FALSE(s->apply(Move::of(Move::None)).solved);
    EXPECT_EQ(keys::nGame("RC").get(), 1);
}

// The session plays the choice it was given, whatever `g` holds (the
// fixture leaves a custom game there): the pack's question, its record
// keys and statistics, and the record a solve marks, told to the chooser.
TEST_F(Session, AGivenPackChoiceIsPlayedSavedAndBookedUnderItsOwnKeys) {
    static const char* const list[] = {kPuzzle, kPuzzle, nullptr};
    PuzzleChoice pack;
    pack.mode = GameMode::Pack;
    pack.title = "Test-1";
    pack.statPostFix = "T1";
    pack.recKey = "recTestPack1";
    pack.qixKey = "qixTestPack1";
    pack.packRec = "=-";
    pack.list = list;
    std::string told;
    PuzzleSession p(pack, [this] { return now; }, [&](const PuzzleChoice& c) { told = c.packRec; });
    ASSERT_TRUE(p.start().loaded);
    auto placeRight = [&p](int i) {
        const int d = kSolution[i] - '0';
        if (p.bs.curNumber != d) p.apply(Move::select(d, true));
        return p.apply(Move::tap(i, false, true));
    };
    int last = -1;
    for (int i = 0; i < 81; ++i) {
        if (p.bs.isGiven(i)) continue;
        if (last >= 0) placeRight(last);
        last = i;
    }
    EXPECT_NE(keys::progressAt("progressTestPack1-0").get(), "");
    EXPECT_EQ(keys::progressAt("progressCustom").get(), "");
    ASSERT_TRUE(placeRight(last).solved);
    EXPECT_EQ(p.choice().packRec, "0=");
    EXPECT_EQ(told, "0=");
    EXPECT_EQ(keys::recordAt("recTestPack1").get(), "0=");
    EXPECT_EQ(keys::nGame("T1").get(), 1);
    EXPECT_EQ(keys::nGame("RC").get(), 0);
    // The question the solve opened is the one next loads.
    EXPECT_TRUE(p.next().loaded);
    EXPECT_EQ(p.choice().qix, 1);
    EXPECT_EQ(keys::qixAt("qixTestPack1").get(), 1);
}

TEST_F(Session, ThePausedClockStandsAndThePauseIsSaved) {
    int a = firstBlank();
    place(a, kSolution[a] - '0');
    seconds(5);
    s->setPaused(true);
    seconds(100);
    s->tick();
    EXPECT_EQ(s->elapsedSec(), 5);
    SavedGame saved;
    ASSERT_TRUE(parseSaveRecord(progress(), &saved));
    EXPECT_EQ(saved.seconds, 5);
    s->setPaused(false);
    seconds(3);
    s->tick();
    EXPECT_EQ(s->elapsedSec(), 8);
}

TEST_F(Session, CommandsSpendTheirCoinsAndRefuseWhenShort) {
    int a = firstBlank();
    place(a, kSolution[a] - '0' == 9 ? 1 : kSolution[a] - '0' + 1);  // wrong
    int b = firstBlank();
    place(b, kSolution[b] - '0');  // right

    CheckOutcome out = s->check();
    ASSERT_TRUE(out.done);
    EXPECT_EQ(out.wrongCount, 1);
    EXPECT_TRUE(out.wrong[a]);
    EXPECT_FALSE(out.wrong[b]);
    EXPECT_EQ(g.nCoin, 8);

    EXPECT_TRUE(s->fillCandidates().coins);
    EXPECT_EQ(g.nCoin, 7);
    int marked = 0;
    for (uint32_t w : s->bs.cell) marked += isCandWord(w);
    EXPECT_EQ(marked, 81 - s->bs.filledCount());
    s->chargeHint();
    EXPECT_EQ(g.nCoin, 6);
    EXPECT_TRUE(s->hintUsed());

    setCoins(1);
    EXPECT_FALSE(s->check().done);
    EXPECT_EQ(g.nCoin, 1);
    EXPECT_FALSE(s->affords(2));
    EXPECT_TRUE(s->affords(1));
}

TEST_F(Session, NextFollowsEachModesSource) {
    // A pasted puzzle is one puzzle: nothing follows it.
    EXPECT_FALSE(s->next().done);

    // A random one is made, then loads with number 1 selected.
    choice = randomChoice(1);
    s = fresh();
    ASSERT_TRUE(s->making());
    s->waitForPuzzle(30000);
    SessionChange made = s->stepMaking();
    ASSERT_TRUE(made.loaded);
    EXPECT_GT(s->bs.blankCount(), 0);
    SessionChange c = s->next();
    EXPECT_TRUE(c.making);
    s->waitForPuzzle(30000);
    ASSERT_TRUE(s->stepMaking().loaded);
    EXPECT_EQ(s->bs.curNumber, 1);

    // The tenth daily question is the last: the screen goes back, and the
    // screen that chose it hears the set start again from the first.
    PuzzleChoice daily;
    daily.mode = GameMode::Daily;
    daily.qix = 9;
    int told = -1;
    PuzzleSession last(daily, [this] { return now; }, [&](const PuzzleChoice& c) { told = c.qix; });
    EXPECT_TRUE(last.next().finished);
    EXPECT_EQ(last.choice().qix, 0);
    EXPECT_EQ(told, 0);
}
