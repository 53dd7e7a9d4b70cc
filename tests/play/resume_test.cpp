// Reopening a puzzle left half-done: the saved record continues it when it
// is the chosen puzzle's, and anything else starts the puzzle fresh.
#include <gtest/gtest.h>

#include "app/Keys.h"
#include "app/PuzzleChoice.h"
#include "play/Progress.h"
#include "puzzles/PuzzleJob.h"
#include "play/SaveRecord.h"
#include "screen_harness.h"

using namespace playtest;
using play::holdsDigit;
using play::wordDigit;

namespace {

struct Snapshot {
    play::Board cell;
    std::vector<play::Board> hist;
    int histPos;
    std::array<bool, 81> mark;
    bool usedCandidates, usedUndo;
    std::string timer;
};

Snapshot snap(GameLayer* gl) {
    return {gl->session().bs.cell,           gl->session().bs.hist,     gl->session().bs.histPos, gl->session().bs.mark,
            gl->session().bs.usedCandidates, gl->session().bs.usedUndo, gl->controls().timerLabel()->string()};
}

void expectSame(const Snapshot& a, const Snapshot& b) {
    EXPECT_EQ(a.cell, b.cell);
    EXPECT_EQ(a.hist, b.hist);
    EXPECT_EQ(a.histPos, b.histPos);
    EXPECT_EQ(a.mark, b.mark);
    EXPECT_EQ(a.usedCandidates, b.usedCandidates);
    EXPECT_EQ(a.usedUndo, b.usedUndo);
    EXPECT_EQ(a.timer, b.timer);
}

// Half a game: placements, a long-touch mark, candidates, an undo, 65 s.
void playSome(Harness& h) {
    h.pressNumber(4);
    h.tapCell(2);
    h.tapCell(3);
    h.pressNumber(4);  // number-first off again
    h.longTouch(2);    // the mark under the 4
    h.longTouch(5);    // candidates of an empty cell
    h.pressCommand("undo");
    for (int k = 0; k < 65; ++k) h.frame(1000);
}

}  // namespace

TEST(Resume, APackQuestionContinuesWhereItWasLeft) {
    Harness h;
    h.setPack({kPuzzle.c_str(), kPuzzle2.c_str()}, "==", 0);
    GameLayer* gl = h.open();
    playSome(h);
    ASSERT_TRUE(gl->session().bs.mark[2]);
    Snapshot before = snap(gl);
    int seconds = gl->session().elapsedSec();
    EXPECT_GE(seconds, 65);
    h.pressCommand("back");
    ASSERT_EQ(GameLayer::live(), nullptr);

    gl = h.open();
    expectSame(snap(gl), before);
    EXPECT_TRUE(h.labelShown(before.timer));
    EXPECT_TRUE(gl->boardView().cell(2)->markBar()->isVisible());
    // The history goes on from there: redo the undone move, undo to the start.
    h.pressCommand("redo");
    EXPECT_EQ(gl->session().bs.histPos, before.histPos + 1);
    while (gl->session().bs.canUndo()) h.pressCommand("undo");
    EXPECT_EQ(gl->session().bs.cell, gl->session().bs.hist[0]);
    // The clock runs on from the saved time.
    h.frame(1000);
    EXPECT_EQ(gl->session().elapsedSec(), seconds + 1);
}

TEST(Resume, CandidatesByCommandAreKeptAtOnce) {
    // Filled in by the paid command as the first thing, then the game is
    // killed: the record stored at that moment brings them back.
    Harness h;
    h.setPack({kPuzzle.c_str(), kPuzzle2.c_str()}, "==", 0);
    GameLayer* gl = h.open();
    const int coins = g.nCoin;
    ASSERT_GE(coins, 1);
    h.pressCommand("autoCnd");
    ASSERT_EQ(g.nCoin, coins - 1);
    ASSERT_EQ(gl->session().bs.histPos, 0);
    ASSERT_NE(gl->session().bs.cell, gl->session().bs.hist[0]);
    const std::string atKill = keys::saveData.get();
    ASSERT_FALSE(atKill.empty());
    const play::Board filled = gl->session().bs.cell;
    h.pressCommand("back");

    keys::saveData.set(atKill);
    gl = h.open();
    EXPECT_EQ(gl->session().bs.cell, filled);
    h.pressCommand("back");
}

TEST(Resume, AnotherPuzzleADamagedRecordOrASolvedBoardStartFresh) {
    Harness h;
    h.setPack({kPuzzle.c_str(), kPuzzle2.c_str()}, "==", 0);
    GameLayer* gl = h.open();
    playSome(h);
    h.pressCommand("back");
    const std::string saved = keys::saveData.get();

    struct Case {
        const char* why;
        std::string record;
        int qix;
    } cases[] = {
        {"another question of the pack", saved, 1},
        {"a damaged record", saved.substr(0, saved.size() - 30), 0},
        {"a record of another pack", [&] {
             std::string s = saved;
             s.replace(s.find("packRec=rec") + 11, 4, "Easy");
             return s;
         }(), 0},
        {"a solved board", [&] {
             play::SaveInfo info;
             info.title = h.choice.title;
             info.recKey = h.choice.recKey;
             info.pageKey = h.choice.pageKey;
             info.statPostFix = h.choice.statPostFix;
             play::BoardState b;
             b.initBoard(kPuzzle);
             play::Board full = b.cell;
             for (int i = 0; i < 81; ++i) full[i] = play::digitBit(kSolution[i] - '0');
             return play::saveRecordText(info, b.cell0, full, 100);
         }(), 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        h.choice.qix = c.qix;
        // As the game in progress and as the chosen puzzle's own record.
        keys::saveData.set(c.record);
        keys::progressAt(play::progressKeyOf(h.choice)).set(c.record);
        gl = h.open();
        EXPECT_EQ(gl->session().bs.histPos, 0);
        EXPECT_EQ(gl->session().bs.hist.size(), 1u);
        EXPECT_EQ(gl->controls().timerLabel()->string(), "0:00");
        EXPECT_FALSE(gl->modes().has(play::PuzzleMode::Solved));
        h.pressCommand("back");
    }
}

TEST(Resume, ARandomGameReopensTheSamePuzzle) {
    Harness h;
    h.setRandom(2, false);
    GameLayer* gl = h.open();
    std::array<uint8_t, 81> givens = gl->session().bs.cell0;
    int b = 0;
    while (gl->session().bs.isGiven(b)) ++b;
    h.pressNumber(7);
    h.tapCell(b);
    h.pressCommand("back");
    gl = h.open();
    EXPECT_EQ(gl->session().bs.cell0, givens) << "the saved puzzle, not a new one";
    EXPECT_TRUE(holdsDigit(gl->session().bs.cell[b]) && wordDigit(gl->session().bs.cell[b]) == 7);
    h.pressCommand("back");
    // Another difficulty generates its own.
    h.setRandom(3, false);
    gl = h.open();
    EXPECT_NE(gl->session().bs.cell0, givens);
    EXPECT_EQ(gl->session().bs.histPos, 0);
}

// A random puzzle is made on a thread of its own: the screen keeps running,
// a cue shows after half a second, and Back stops the making. The making is
// held, so the puzzle cannot come before the test has looked, on any machine.
TEST(Making, TheScreenRunsWhileAPuzzleIsMadeAndBackStopsIt) {
    struct Held {
        Held() { PuzzleJob::holdForTests(true); }
        ~Held() { PuzzleJob::holdForTests(false); }
    } held;
    Harness h;
    h.waitForPuzzles = false;
    h.setRandom(5, false);
    GameLayer* gl = h.open();
    ASSERT_NE(gl, nullptr);
    ASSERT_TRUE(gl->modes().has(play::PuzzleMode::Making));
    EXPECT_FALSE(h.labelShown("Making a puzzle."));
    // Touches and keys do nothing to the empty board meanwhile.
    h.tapCell(0);
    h.press("5");
    h.pressCommand("restart");
    EXPECT_EQ(gl->session().bs.histPos, 0);
    EXPECT_FALSE(h.boxOpen()) << "no restart of a puzzle that is not there yet";
    h.frames(40);  // 0.64 s
    ASSERT_TRUE(gl->modes().has(play::PuzzleMode::Making));
    bool cue = h.labelShown("Making a puzzle.") || h.labelShown("Making a puzzle..") ||
               h.labelShown("Making a puzzle...");
    EXPECT_TRUE(cue);
    std::string saved = keys::saveData.get();
    h.pressCommand("back");
    EXPECT_EQ(GameLayer::live(), nullptr);
    EXPECT_EQ(keys::saveData.get(), saved);
}

TEST(Making, TheMadePuzzleLoadsAndTheClockStartsWithIt) {
    Harness h;
    h.setRandom(3, false);
    GameLayer* gl = h.open();
    EXPECT_FALSE(gl->modes().has(play::PuzzleMode::Making));
    EXPECT_GT(81 - gl->session().bs.blankCount(), 16);
    EXPECT_EQ(gl->controls().timerLabel()->string(), "0:00");
}
