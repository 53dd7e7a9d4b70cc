// Whole games on the real puzzle screen.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "app/Keys.h"
#include "engine/Director.h"
#include "engine/Label.h"
#include "play/CellNumber.h"
#include "play/CustomPuzzle.h"
#include "play/GameTexts.h"
#include "online/IMListener.h"
#include "online/Rewarded.h"
#include "screen_harness.h"
#include "ui/CMessageBox.h"

using namespace playtest;
using engine::Vec2;

namespace {

bool contains(const std::vector<std::string>& v, const std::string& s) {
    return std::find(v.begin(), v.end(), s) != v.end();
}

}  // namespace

TEST(PuzzleScreen, PackPuzzleSolvedNumberFirstOpensTheNextQuestion) {
    Harness h;
    h.setPack({kPuzzle.c_str(), kPuzzle2.c_str(), kPuzzle.c_str()}, "=--", 0);
    GameLayer* gl = h.open();
    ASSERT_NE(gl, nullptr);
    EXPECT_TRUE(h.labelShown("BeginnerPack-1 #1"));
    EXPECT_TRUE(h.labelShown("#spc: 51/51"));
    EXPECT_EQ(gl->controls().gradeLabel()->string().rfind("Grade: ", 0), 0u);
    EXPECT_LE(gl->controls().gradeLabel()->string().size(), 11u);
    h.screenshot("fresh");

    h.pressNumber(5);
    EXPECT_EQ(gl->session().bs.curNumber, 5);
    h.screenshot("digit_selected");
    h.pressNumber(5);  // second touch clears the selection (default setting)
    EXPECT_EQ(gl->session().bs.curNumber, 0);
    // A 5 under the given 5 of column 0 is a conflict, drawn red.
    h.pressNumber(5);
    h.tapCell(18);
    EXPECT_TRUE(gl->session().bs.overlap[18]);
    EXPECT_EQ(gl->boardView().cell(18)->digitLabel()->color(), engine::Color3B::red());
    EXPECT_EQ(gl->boardView().cell(0)->digitLabel()->color(), engine::Color3B::red());
    h.screenshot("conflict");
    h.tapCell(18);  // takes it out again
    EXPECT_EQ(gl->boardView().cell(0)->digitLabel()->color(), engine::Color3B::black());
    h.pressNumber(5);

    // Rising notes: the same digit placed cell after cell.
    h.sounds();
    h.solveNumberFirst(kSolution, 1);
    EXPECT_FALSE(gl->modes().has(play::PuzzleMode::Solved));
    std::string save = keys::saveData.get();
    EXPECT_EQ(save.rfind("mode=pack\npack=BeginnerPack-1\n", 0), 0u);
    auto played = h.sounds();
    EXPECT_TRUE(contains(played, "piano1_1do.mp3"));
    EXPECT_TRUE(contains(played, "piano1_2re.mp3"));
    EXPECT_TRUE(contains(played, "piano1_c_chord.mp3"));  // digits completed on the way

    h.clock().advanceMicros(90 * 1000000LL);
    h.solveNumberFirst(kSolution);
    ASSERT_TRUE(gl->modes().has(play::PuzzleMode::Solved));
    EXPECT_TRUE(h.labelShown("Solved."));
    EXPECT_TRUE(h.labelShown("more Puzzles:"));
    EXPECT_EQ(keys::saveData.get(), "");
    EXPECT_EQ(keys::recordAt("recBeginnerPack1").get(), "0=-");
    EXPECT_EQ(keys::nGame("PB-1").get(), 1);
    int t = keys::totalSec("PB-1").get();
    EXPECT_GE(t, 90);
    EXPECT_EQ(keys::bestSec("PB-1").get(), t);
    EXPECT_TRUE(h.labelShown(play::statisticsLine(1, t, t, false, false)));
    EXPECT_TRUE(h.labelShown("Excellent, best updated !"));
    EXPECT_EQ(keys::nSolved.get(), 1);
    EXPECT_TRUE(gl->solvedCard().restartButton()->isVisible());
    h.screenshot("solved");

    // Touches after the solve change nothing; undo and pause are refused.
    auto before = gl->session().bs.cell;
    h.tapCell(2);
    h.pressCommand("undo");
    h.pressCommand("pause");
    EXPECT_EQ(gl->session().bs.cell, before);
    EXPECT_FALSE(gl->modes().has(play::PuzzleMode::Paused));

    // A second later the interstitial time has passed; Next acts at once.
    h.frames(70);
    h.pressCommand("next");
    EXPECT_FALSE(gl->modes().has(play::PuzzleMode::Solved));
    EXPECT_EQ(h.choice.qix, 1);
    EXPECT_EQ(keys::qixAt("qixBeginnerPack1").get(), 1);
    EXPECT_TRUE(h.labelShown("BeginnerPack-1 #2"));
    EXPECT_TRUE(h.labelShown("#spc: 51/51"));
    EXPECT_FALSE(h.labelShown("more Puzzles:"));
    EXPECT_EQ(gl->session().bs.curNumber, 1);  // Next selects digit 1
    EXPECT_EQ(gl->session().bs.cell0[0], (uint8_t)(kPuzzle2[0] - '0'));
    EXPECT_EQ(keys::saveData.get(), "");
}

TEST(PuzzleScreen, CellFirstWithCandidatesAndUndo) {
    Harness h;
    h.setPack({kPuzzle.c_str()}, "=", 0);
    GameLayer* gl = h.open();
    int cell = 2;  // empty; solution 4
    h.tapCell(cell);
    EXPECT_EQ(gl->session().bs.curCell, cell);
    h.pressCommand("memo");
    EXPECT_TRUE(gl->session().bs.memoMode);
    EXPECT_EQ(gl->boardView().numberButton(1)->imageName(), "btn043-64x64-blue.png");
    EXPECT_EQ(gl->boardView().numberButtonLabel(1)->fontSize(), 32.0f);
    h.pressNumber(1);
    h.pressNumber(4);
    EXPECT_EQ(gl->session().bs.cell[cell], play::kCandFlag | play::digitBit(1) | play::digitBit(4));
    h.screenshot("memo_candidates");
    h.pressCommand("memo");
    h.pressNumber(1);  // wrong digit, cell first
    EXPECT_EQ(gl->session().bs.cell[cell], play::digitBit(1));
    h.pressCommand("undo");
    EXPECT_EQ(gl->session().bs.cell[cell], play::kCandFlag | play::digitBit(1) | play::digitBit(4));
    EXPECT_TRUE(gl->session().bs.highlight.cells[cell]);  // the undone move's cell lights up
    h.pressCommand("redo");
    EXPECT_EQ(gl->session().bs.cell[cell], play::digitBit(1));
    // Cell-first entry does not save; pause does.
    EXPECT_EQ(keys::saveData.get().find("cell=10 4 801 "), std::string::npos);

    // Now finish the puzzle cell first.
    for (int i = 0; i < 81; ++i) {
        if (gl->session().bs.isGiven(i)) continue;
        int d = kSolution[i] - '0';
        if (gl->session().bs.curCell != i) h.tapCell(i);
        if (play::holdsDigit(gl->session().bs.cell[i]) && play::wordDigit(gl->session().bs.cell[i]) == d) continue;
        h.pressNumber(d);
    }
    EXPECT_TRUE(gl->modes().has(play::PuzzleMode::Solved));
    EXPECT_TRUE(gl->session().bs.usedUndo);
    EXPECT_TRUE(gl->session().bs.usedCandidates);
    EXPECT_EQ(keys::saveData.get(), "");
    // Next on the last open question only saves and plays the sound.
    h.frames(70);
    h.sounds();
    h.pressCommand("next");
    EXPECT_EQ(h.choice.qix, 0);
    EXPECT_TRUE(gl->modes().has(play::PuzzleMode::Solved));
    EXPECT_TRUE(contains(h.sounds(), "button71.mp3"));
    EXPECT_EQ(keys::saveData.get(), "");
}

TEST(PuzzleScreen, CheckFindsAWrongDigitAndCostsTwoCoins) {
    Harness h;
    h.setPack({kPuzzle.c_str()}, "=", 0);
    GameLayer* gl = h.open();
    h.pressNumber(2);
    h.tapCell(3);  // solution 6: a wrong 2 that conflicts with nothing
    h.pressNumber(4);
    h.tapCell(7);  // solution 1: a wrong 4, no conflict either
    h.pressCommand("memo");
    h.pressNumber(9);
    h.tapCell(5);  // a wrong candidate mark never counts
    h.pressCommand("memo");
    ASSERT_FALSE(gl->session().bs.overlap[3] || gl->session().bs.overlap[7]);
    ASSERT_EQ(g.nCoin, 10);
    h.pressCommand("check");
    ASSERT_TRUE(h.boxOpen());
    EXPECT_EQ(h.boxText(), "There are 2 mistakes.");
    EXPECT_EQ(g.nCoin, 8);
    EXPECT_EQ(keys::nCoin.get(), 8);
    EXPECT_EQ(gl->controls().coinLabel()->string(), "8");
    EXPECT_EQ(gl->boardView().cell(3)->digitLabel()->color(), engine::Color3B::red());
    h.screenshot("check_result");
    h.answerBox(CMessageBox::kResultOK);
    EXPECT_FALSE(h.boxOpen());
    // The red outlives the box and goes with the next refresh (a touch).
    EXPECT_EQ(gl->boardView().cell(3)->digitLabel()->color(), engine::Color3B::red());
    EXPECT_EQ(gl->boardView().cell(7)->digitLabel()->color(), engine::Color3B::red());
    h.tap(Vec2(400, 40));
    EXPECT_NE(gl->boardView().cell(3)->digitLabel()->color(), engine::Color3B::red());

    // With exactly 2 coins check works and leaves 0; with fewer only the offer shows.
    setCoins(2);
    h.pressNumber(4);
    h.tapCell(7);  // removes the wrong 4
    h.pressCommand("check");
    EXPECT_EQ(h.boxText(), "There is one mistake.");
    EXPECT_EQ(g.nCoin, 0);
    h.answerBox(CMessageBox::kResultOK);
    h.pressCommand("check");
    EXPECT_EQ(h.boxText(), std::string(play::checkNoCoinsText(false)) + rewardedOfferText(false));
    h.answerBox(CMessageBox::kResultYes);  // no ad is ready: nothing is shown, nothing paid
    EXPECT_EQ(g.nCoin, 0);
    EXPECT_EQ(h.ads().shownCount("rewarded"), 0);
    h.pressCommand("autoCnd");
    EXPECT_EQ(h.boxText(), std::string(play::autoCandNoCoinsText(false)) + rewardedOfferText(false));
    h.answerBox(CMessageBox::kResultNo);
    EXPECT_FALSE(play::isCandWord(gl->session().bs.cell[5]) && play::isCandWord(gl->session().bs.cell[6]));
}

TEST(PuzzleScreen, RankGameGradeAndPromotion) {
    Harness h;
    h.setRandom(1, true);
    GameLayer* gl = h.open();
    ASSERT_NE(gl, nullptr);
    EXPECT_TRUE(h.labelShown("Rank"));
    EXPECT_GE(81 - gl->session().bs.blankCount(), 46);
    std::string sol = h.solutionOfLoaded();
    // Highlights are off in rank games; long touch gives no candidates.
    h.pressNumber(sol[0] == '1' ? 2 : 1);
    int empty = -1;
    for (int i = 0; i < 81 && empty < 0; ++i)
        if (!gl->session().bs.isGiven(i)) empty = i;
    h.longTouch(empty);
    EXPECT_EQ(gl->session().bs.cell[empty], 0u);
    for (int i = 0; i < 81; ++i) EXPECT_FALSE(gl->boardView().cellHighlighted(i));
    h.pressCommand("autoCnd");
    EXPECT_EQ(g.nCoin, 10);  // refused in rank games
    EXPECT_FALSE(gl->controls().autoCndButton()->isEnabled()) << "drawn as refused";
    EXPECT_FALSE(gl->controls().hintButton()->isEnabled());
    h.tapCell(empty);  // clear any effect of the selected digit on this cell
    h.pressCommand("erase");  // no cell selected: drops the digit's selection
    h.finishAt(sol, 75);
    ASSERT_TRUE(gl->modes().has(play::PuzzleMode::Solved));
    EXPECT_EQ(gl->session().elapsedSec(), 75);
    EXPECT_EQ(keys::rank.get(), 2);
    EXPECT_TRUE(h.labelShown(play::statisticsLine(1, 75, 75, true, false)));
    EXPECT_NE(play::statisticsLine(1, 75, 75, true, false).find(" Rank-C (8-dan)"), std::string::npos);
    EXPECT_TRUE(h.labelShown("Excellent, Rank promoted !"));
    // A later, slower rank game keeps best and rank.
    h.frames(70);
    h.pressCommand("next");
    ASSERT_FALSE(gl->modes().has(play::PuzzleMode::Solved));
    sol = h.solutionOfLoaded();
    h.finishAt(sol, 80);
    ASSERT_TRUE(gl->modes().has(play::PuzzleMode::Solved));
    EXPECT_EQ(keys::rank.get(), 2);
    EXPECT_EQ(keys::bestSec("RR").get(), 75);
    EXPECT_TRUE(h.labelShown("good job !!!"));
}

// The rank message keeps to one line left of the share icon in both languages
// (the Japanese one at 48 points would wrap under the icon).
TEST(PuzzleScreen, SolvedMessageStaysClearOfTheShareIcon) {
    for (bool jpn : {false, true}) {
        SCOPED_TRACE(jpn ? "ja" : "en");
        Harness h;
        setLangJpn(jpn);
        h.setRandom(1, true);
        GameLayer* gl = h.open();
        ASSERT_NE(gl, nullptr);
        h.finishAt(h.solutionOfLoaded(), 75);
        ASSERT_TRUE(gl->modes().has(play::PuzzleMode::Solved));
        const engine::Label* msg = gl->solvedCard().messageLabel();
        ASSERT_NE(msg, nullptr);
        ASSERT_NE(gl->solvedCard().shareIcon(), nullptr);
        EXPECT_EQ(msg->string(), play::solvedMessage(true, true, jpn));
        EXPECT_EQ(msg->lineCount(), 1);
        auto text = engine::Label::createWithSystemFont(msg->string(), msg->fontName(), msg->fontSize());
        const float right = msg->worldBox().midX() + text->contentSize().width / 2;
        EXPECT_LT(right, gl->solvedCard().shareIcon()->worldBox().minX());
        EXPECT_GE(msg->fontSize(), jpn ? 32.f : 48.f) << "still a headline";
        h.screenshot(jpn ? "solved_rank_ja" : "solved_rank_en");
    }
}

// The share icon of a solve worth telling copies its short result for other
// programs and says what it copied.
TEST(PuzzleScreen, ShareIconCopiesTheResultAndSaysSo) {
    Harness h;
    h.setRandom(1, true);
    GameLayer* gl = h.open();
    ASSERT_NE(gl, nullptr);
    h.finishAt(h.solutionOfLoaded(), 75);
    ASSERT_NE(gl->solvedCard().shareIcon(), nullptr);
    const engine::Rect icon = gl->solvedCard().shareIcon()->worldBox();
    h.tap(Vec2(icon.midX(), icon.midY()));
    const std::string result = "Rank solved in 1:15, promoted to Rank-C (8-dan) ! - Velvane Sudoku";
    EXPECT_EQ(engine::engine().platform().clipboardText(), result);
    ASSERT_TRUE(h.boxOpen());
    EXPECT_EQ(h.boxText(), "Copied to the clipboard:\n" + result);
    h.answerBox(CMessageBox::kResultOK);
    h.frame();
    EXPECT_FALSE(h.boxOpen());
    EXPECT_EQ(play::shareText("毎日の問題 #3", 200, false, true, 25, true), "毎日の問題 #3を3:20で解きました。最短時間更新！ - Puzzora Sudoku");
}

TEST(PuzzleScreen, PauseHidesTheBoardAndStopsTheClock) {
    Harness h;
    h.setPack({kPuzzle.c_str()}, "=", 0);
    GameLayer* gl = h.open();
    h.pressNumber(4);
    h.tapCell(2);
    h.pressNumber(5);
    h.tapCell(3);  // a 5 beside the given 5 of cell 0: red while playing
    ASSERT_EQ(gl->boardView().cell(3)->digitLabel()->color(), engine::Color3B::red());
    h.clock().advanceMicros(5 * 1000000LL);
    h.frame();
    EXPECT_EQ(gl->controls().timerLabel()->string(), "0:05");
    h.pressCommand("pause");
    ASSERT_TRUE(gl->modes().has(play::PuzzleMode::Paused));
    EXPECT_TRUE(h.labelShown("Touch to Play"));
    EXPECT_EQ(gl->boardView().cell(2)->digitLabel()->string(), "?");
    EXPECT_EQ(gl->boardView().cell(0)->digitLabel()->string(), "?");
    // No "?" tells where the conflicts are.
    for (int i : {0, 3}) EXPECT_NE(gl->boardView().cell(i)->digitLabel()->color(), engine::Color3B::red()) << i;
    EXPECT_NE(keys::saveData.get().find("time=5\n"), std::string::npos);
    h.screenshot("paused");
    h.clock().advanceMicros(60 * 1000000LL);
    h.frame();
    EXPECT_EQ(gl->controls().timerLabel()->string(), "0:05");
    h.pressCommand("undo");  // a disabled button: a touch on the screen, so it only resumes
    EXPECT_FALSE(gl->modes().has(play::PuzzleMode::Paused));
    EXPECT_EQ(gl->session().bs.cell[2], play::digitBit(4));
    h.pressCommand("pause");
    h.tapCell(7);  // any touch resumes and does nothing else
    EXPECT_FALSE(gl->modes().has(play::PuzzleMode::Paused));
    EXPECT_EQ(gl->session().bs.cell[7], 0u);
    EXPECT_EQ(gl->boardView().cell(2)->digitLabel()->string(), "4");
    EXPECT_FALSE(h.labelShown("Touch to Play"));
    h.clock().advanceMicros(3 * 1000000LL);
    h.frame();
    EXPECT_EQ(gl->controls().timerLabel()->string(), "0:08");
    EXPECT_EQ(gl->session().bs.cell[2], play::digitBit(4));
    // The back key resumes too.
    h.pressCommand("pause");
    h.key(engine::Key::Back);
    EXPECT_FALSE(gl->modes().has(play::PuzzleMode::Paused));
    EXPECT_EQ(GameLayer::live(), gl);
    // The background pauses as the pause button does: the clock stops and
    // the record keeps it; coming back shows the paused board.
    h.clock().advanceMicros(2 * 1000000LL);
    h.frame();
    engine::Engine::instance().enterBackground();
    EXPECT_TRUE(gl->modes().has(play::PuzzleMode::Paused));
    EXPECT_NE(keys::saveData.get().find("\ntime=10\n"), std::string::npos) << keys::saveData.get();
    h.clock().advanceMicros(30 * 1000000LL);
    engine::Engine::instance().enterForeground();
    h.frame();
    EXPECT_EQ(gl->controls().timerLabel()->string(), "0:10");
    EXPECT_TRUE(h.labelShown("Touch to Play"));
    h.tapCell(7);
    h.clock().advanceMicros(1000000LL);
    h.frame();
    EXPECT_EQ(gl->controls().timerLabel()->string(), "0:11");
}

TEST(PuzzleScreen, InterstitialTakesTheFirstCommandWithinASecond) {
    Harness h;
    h.ads().load("gameover");
    h.ads().setLoadOnPrepare("gameover", true);
    h.setPack({kPuzzle.c_str(), kPuzzle2.c_str(), kPuzzle.c_str()}, "=--", 0);
    GameLayer* gl = h.open();
    h.solveNumberFirst(kSolution);
    ASSERT_TRUE(gl->modes().has(play::PuzzleMode::Solved));
    h.frames(10);  // well under a second
    h.pressCommand("next");
    EXPECT_EQ(h.ads().shownCount("gameover"), 1);
    EXPECT_TRUE(gl->modes().has(play::PuzzleMode::Solved));  // used up by the ad
    EXPECT_EQ(h.choice.qix, 0);
    h.pressCommand("next");
    EXPECT_FALSE(gl->modes().has(play::PuzzleMode::Solved));
    EXPECT_EQ(h.choice.qix, 1);
    EXPECT_EQ(h.ads().preparedCount("gameover"), 1);

    // Waiting: the per-frame update shows it after a second; Next then acts at once.
    h.solveNumberFirst(kSolution2);
    ASSERT_TRUE(gl->modes().has(play::PuzzleMode::Solved));
    h.frames(30);
    EXPECT_EQ(h.ads().shownCount("gameover"), 1);
    h.frames(40);
    EXPECT_EQ(h.ads().shownCount("gameover"), 2);
    h.pressCommand("next");
    EXPECT_EQ(h.choice.qix, 2);

    // Restart within the second is used up too; the second press asks.
    h.solveNumberFirst(kSolution);
    h.pressCommand("solvedRestart");
    EXPECT_EQ(h.ads().shownCount("gameover"), 3);
    EXPECT_FALSE(h.boxOpen());
    h.pressCommand("solvedRestart");
    ASSERT_TRUE(h.boxOpen());
    h.answerBox(CMessageBox::kResultYes);
    EXPECT_FALSE(gl->modes().has(play::PuzzleMode::Solved));

    // Back within the second is used up too; the second press leaves.
    h.solveNumberFirst(kSolution);
    h.pressCommand("back");
    EXPECT_EQ(h.ads().shownCount("gameover"), 4);
    EXPECT_EQ(GameLayer::live(), gl);
    h.pressCommand("back");
    EXPECT_EQ(GameLayer::live(), nullptr);
    EXPECT_EQ(h.sceneCount(), 1u);
}

// With no interstitial to show, the first press after a solve is not lost.
TEST(PuzzleScreen, WithoutAnAdTheFirstCommandAfterASolveActs) {
    Harness h;
    h.setPack({kPuzzle.c_str(), kPuzzle2.c_str()}, "=-", 0);
    GameLayer* gl = h.open();
    h.solveNumberFirst(kSolution);
    ASSERT_TRUE(gl->modes().has(play::PuzzleMode::Solved));
    h.frames(10);  // well under a second
    h.pressCommand("next");
    EXPECT_EQ(h.ads().shownCount("gameover"), 0);
    EXPECT_FALSE(gl->modes().has(play::PuzzleMode::Solved));
    EXPECT_EQ(h.choice.qix, 1);
    h.solveNumberFirst(kSolution2);
    ASSERT_TRUE(gl->modes().has(play::PuzzleMode::Solved));
    h.pressCommand("solvedRestart");
    EXPECT_TRUE(h.boxOpen()) << "Restart asks at once";
    h.answerBox(CMessageBox::kResultNo);
    h.pressCommand("back");
    EXPECT_EQ(GameLayer::live(), nullptr) << "Back leaves at once";
}

TEST(PuzzleScreen, RestartAnsweredNoKeepsEverythingAndYesReloads) {
    Harness h;
    h.setPack({kPuzzle.c_str()}, "=", 0);
    GameLayer* gl = h.open();
    h.pressNumber(4);
    h.tapCell(2);
    h.tapCell(3);
    h.clock().advanceMicros(7 * 1000000LL);
    h.frame();
    auto cells = gl->session().bs.cell;
    size_t hist = gl->session().bs.hist.size();
    h.pressCommand("restart");
    ASSERT_TRUE(h.boxOpen());
    EXPECT_EQ(h.boxText(), "are you sure to restart ?");
    h.tapCell(5);  // the board ignores touches while the box is open
    EXPECT_EQ(gl->session().bs.cell[5], 0u);
    h.answerBox(CMessageBox::kResultNo);
    EXPECT_FALSE(h.boxOpen());
    EXPECT_EQ(gl->session().bs.cell, cells);
    EXPECT_EQ(gl->session().bs.hist.size(), hist);
    EXPECT_EQ(gl->controls().timerLabel()->string(), "0:07");
    h.pressCommand("restart");
    h.sounds();
    h.answerBox(CMessageBox::kResultYes);
    EXPECT_EQ(gl->session().bs.cell[2], 0u);
    EXPECT_EQ(gl->session().bs.hist.size(), 1u);
    EXPECT_EQ(gl->controls().timerLabel()->string(), "0:00");
    EXPECT_TRUE(contains(h.sounds(), "button71.mp3"));
    // The Back key answers a Yes/No box with No.
    h.pressNumber(4);
    h.tapCell(2);
    h.pressCommand("restart");
    h.key(engine::Key::Back);
    EXPECT_FALSE(h.boxOpen());
    EXPECT_EQ(gl->session().bs.cell[2], play::digitBit(4));
    EXPECT_EQ(GameLayer::live(), gl);  // the same Back did not leave the screen
}

TEST(PuzzleScreen, SavedRecordAtItsMoments) {
    Harness h;
    h.setPack({kPuzzle.c_str()}, "=", 0);
    h.open();
    keys::saveData.set("stale");
    h.pressCommand("back");  // no move: the empty record
    EXPECT_EQ(keys::saveData.get(), "");
    h.open();
    h.pressNumber(4);
    h.tapCell(2);
    std::string rec = keys::saveData.get();
    // The ten lines of the record's first form, then the six that reopen
    // the game (marks, the three flags, the history).
    EXPECT_EQ(std::count(rec.begin(), rec.end(), '\n'), 16);
    EXPECT_EQ(rec.rfind("mode=pack\n", 0), 0u);
    EXPECT_NE(rec.find("\ncell=10 4 8 "), std::string::npos) << rec;
    EXPECT_NE(rec.find("\ntime=0\nmarks="), std::string::npos) << rec;
    EXPECT_NE(rec.find("\nhistPos=1\nhist=2:8\n"), std::string::npos) << rec;
    // A cell-first entry is saved at once too, so a game killed after it
    // loses nothing.
    h.pressNumber(4);
    h.tapCell(3);
    h.pressNumber(6);
    EXPECT_NE(keys::saveData.get().find("\ncell=10 4 8 20 "), std::string::npos) << keys::saveData.get();
    h.key(engine::Key::Back);
    EXPECT_NE(keys::saveData.get().find("\ncell=10 4 8 20 "), std::string::npos) << keys::saveData.get();
}

// Today's challenge is tested with the screen's own facts of the solve (here
// the digit placed last) and paid once: coins, coin button, stored flag, line.
TEST(PuzzleScreen, DailyChallengePaidOnceOnTheSolveThatMeetsIt) {
    Harness h;
    h.setPack({kPuzzle.c_str(), kPuzzle2.c_str(), kPuzzle.c_str()}, "===", 0);
    setDcIX(47);  // "Solved with the number 8 last"; solveNumberFirst ends with a 9
    setDcCleared(false);
    GameLayer* gl = h.open();
    const std::string reward = "You got 1 coins as a daily challenge reward.";
    struct Step {
        int dcIX;
        int coins;
        bool paid;
    } steps[] = {{47, 10, false}, {48, 11, true}, {48, 11, false}};
    for (const Step& st : steps) {
        SCOPED_TRACE(st.dcIX);
        setDcIX(st.dcIX);
        h.solveNumberFirst(h.choice.qix == 1 ? kSolution2 : kSolution);
        ASSERT_TRUE(gl->modes().has(play::PuzzleMode::Solved));
        EXPECT_EQ(gl->session().bs.lastNumber, 9);
        EXPECT_EQ(g.nCoin, st.coins);
        EXPECT_EQ(keys::nCoin.get(), st.coins);
        EXPECT_EQ(gl->controls().coinLabel()->string(), std::to_string(st.coins));
        EXPECT_EQ(h.labelShown(reward), st.paid);  // and no line left from an earlier puzzle
        EXPECT_EQ(keys::dcCleared.get(), st.dcIX == 48);
        EXPECT_EQ(g.dcCleared, st.dcIX == 48);
        h.frames(70);
        h.pressCommand("next");
    }
}

TEST(PuzzleScreen, DailyQuestionSolveAndTheLastQuestion) {
    Harness h;
    h.setDaily(9);
    GameLayer* gl = h.open();
    EXPECT_TRUE(h.labelShown("DailyQuestion #10"));
    h.finishAt(kSolution2, 42);
    ASSERT_TRUE(gl->modes().has(play::PuzzleMode::Solved));
    EXPECT_EQ(keys::recDaily.get(), "---------0");
    EXPECT_EQ(keys::solvingTime(9).get(), 42);
    EXPECT_EQ(keys::nGame("PB-1").get() + keys::nGame("RB").get(), 0);
    EXPECT_TRUE(h.labelShown("good job !!!"));
    h.frames(70);
    h.pressCommand("next");  // the tenth question: back to the daily screen
    EXPECT_EQ(h.choice.qix, 0);
    EXPECT_EQ(GameLayer::live(), nullptr);
    EXPECT_EQ(h.sceneCount(), 1u);
}

TEST(PuzzleScreen, MenuRemovesCandidatesAndOpensSettings) {
    Harness h;
    h.setPack({kPuzzle.c_str()}, "=", 0);
    GameLayer* gl = h.open();
    h.pressNumber(4);
    h.tapCell(2);
    h.pressCommand("autoCnd");
    EXPECT_EQ(g.nCoin, 9);
    EXPECT_TRUE(play::isCandWord(gl->session().bs.cell[3]));
    h.pressCommand("menu");
    ASSERT_TRUE(gl->modes().has(play::PuzzleMode::Menu));
    h.frames(15);
    EXPECT_NEAR(gl->menu().panel()->position().x, 533.33f, 0.5f);
    h.screenshot("menu_open");
    h.tapCell(40);  // the darkened board only closes the menu
    EXPECT_FALSE(gl->modes().has(play::PuzzleMode::Menu));
    EXPECT_EQ(gl->session().bs.cell[40], play::kCandFlag | (gl->session().bs.cell[40] & 0x1FF));
    h.key(engine::Key::Menu);
    ASSERT_TRUE(gl->modes().has(play::PuzzleMode::Menu));
    EXPECT_GT(gl->menu().panel()->position().x, 1000.0f);  // slides in again from the edge
    h.frames(15);
    h.tap(Vec2(266.67f + 266.67f, 1200));  // remove all candidates
    EXPECT_FALSE(gl->modes().has(play::PuzzleMode::Menu));
    EXPECT_EQ(gl->session().bs.cell[3], 0u);
    EXPECT_EQ(gl->session().bs.cell[2], play::digitBit(4));
    h.pressCommand("undo");  // back to the last recorded step: before the 4
    EXPECT_EQ(gl->session().bs.cell[2], 0u);

    // Settings: the screen that opened the puzzle screen opens it (the
    // screens' tests follow it there and back).
    h.pressCommand("menu");
    h.frames(15);
    h.tap(Vec2(533.33f, 1280));
    EXPECT_FALSE(gl->modes().has(play::PuzzleMode::Menu));
    EXPECT_EQ(openRequests().settings, 1);
    EXPECT_EQ(openRequests().help, 0);
}

TEST(PuzzleScreen, BoardHitTest) {
    struct { float x, y; int cell; } cases[] = {{10, 490, 0},     {789.9f, 490, 8}, {10, 1269.9f, 72},
                                                 {790, 600, -1},   {400, 489, -1},   {9.9f, 600, -1},
                                                 {400, 1270, -1}, {400, 880, 40}};
    for (auto c : cases) EXPECT_EQ(GameLayer::cellAt(Vec2(c.x, c.y)), c.cell) << c.x << "," << c.y;
    EXPECT_EQ(play::BoardView::numberButtonAt(Vec2(258.33f, 412.5f)), 1);
    EXPECT_EQ(play::BoardView::numberButtonAt(Vec2(541.33f, 182.5f)), 9);
    EXPECT_EQ(play::BoardView::numberButtonAt(Vec2(470, 412.5f)), 0);
}

TEST(PuzzleScreen, SwipeAndLongTouchThroughRealTouches) {
    Harness h;
    h.setPack({kPuzzle.c_str()}, "=", 0);
    GameLayer* gl = h.open();
    h.longTouch(2);  // empty cell: its candidates
    ASSERT_TRUE(play::isCandWord(gl->session().bs.cell[2]));
    EXPECT_TRUE(gl->session().bs.cell[2] & play::digitBit(1));
    h.sounds();
    // A swipe with no digit selected changes nothing.
    auto before = gl->session().bs.cell;
    h.swipe(2, GameLayer::cellCenter(3));
    EXPECT_EQ(gl->session().bs.cell, before);
    // With 1 selected a swipe off the cell strikes candidate 1 for good.
    h.pressNumber(1);
    h.swipe(2, Vec2(400, 100));
    EXPECT_FALSE(gl->session().bs.cell[2] & play::digitBit(1));
    EXPECT_TRUE(gl->session().bs.cell[2] & (play::digitBit(1) << play::kElimShift));
    EXPECT_FALSE((gl->boardView().fallingDigitCount() == 0));  // the struck mark falls
    h.frames(200);
    EXPECT_TRUE((gl->boardView().fallingDigitCount() == 0));  // and is gone once below the screen
    // A long touch on a given only recolours the finger cursor; the tap that
    // ends it still highlights the given's digit.
    h.touchDown(GameLayer::cellCenter(0));
    h.frames(50);
    EXPECT_EQ(gl->boardView().touchCursor()->color(), g_cellLongTouchedCurColor3B);
    EXPECT_TRUE(contains(h.sounds(), "button71.mp3"));
    h.touchUp(GameLayer::cellCenter(0));
    EXPECT_EQ(gl->session().bs.curNumber, 1);  // no selection switch after a long touch
    EXPECT_TRUE(gl->session().bs.highlight.cells[0]);

    // A slow swipe is no long touch, not even when the finger then rests on
    // another cell: hand marks 1 and 3 on cell 18, digit 3 selected, a
    // one-second drag up to the empty cell 54 and a rest there strike 3 and
    // keep 1; nothing is computed for either cell.
    h.pressNumber(1);
    ASSERT_EQ(gl->session().bs.curNumber, 0);
    h.pressCommand("memo");
    h.tapCell(18);
    h.pressNumber(1);
    h.pressNumber(3);
    h.tapCell(18);
    h.pressCommand("memo");
    h.pressNumber(3);
    ASSERT_EQ(gl->session().bs.cell[18], play::kCandFlag | play::digitBit(1) | play::digitBit(3));
    h.touchDown(GameLayer::cellCenter(18));
    Vec2 p = GameLayer::cellCenter(18);
    for (int k = 0; k < 60; ++k) {
        p.y += (GameLayer::cellCenter(54).y - GameLayer::cellCenter(18).y) / 60;
        engine::director().queueTouchMove(1, p);
        h.frame();
    }
    EXPECT_EQ(gl->boardView().touchCursor()->position(), GameLayer::cellCenter(54));  // the cursor follows the finger
    h.frames(50);
    h.touchUp(p);
    EXPECT_EQ(gl->session().bs.cell[18], play::kCandFlag | play::digitBit(1) | (play::digitBit(3) << play::kElimShift));
    EXPECT_EQ(gl->session().bs.cell[54], 0u);

    // Only one touch is followed: a second finger neither takes over the first
    // nor acts itself (3 is still selected).
    engine::director().queueTouchDown(1, GameLayer::cellCenter(2));
    engine::director().queueTouchDown(2, GameLayer::cellCenter(6));
    h.frame();
    engine::director().queueTouchUp(1, GameLayer::cellCenter(2));
    engine::director().queueTouchUp(2, GameLayer::cellCenter(6));
    h.frame();
    EXPECT_EQ(gl->session().bs.cell[2], play::digitBit(3));
    EXPECT_EQ(gl->session().bs.cell[6], 0u);
}

TEST(PuzzleScreen, RewardedVideoOfferAndReward) {
    Harness h;
    h.ads().setListener(&imListener());
    h.ads().setRewardOnShow(true, 3);  // the network's amount is not used
    h.setPack({kPuzzle.c_str()}, "=", 0);
    GameLayer* gl = h.open();
    h.pressCommand("#coins");
    h.answerBox(CMessageBox::kResultYes);  // nothing ready: nothing shown, nothing paid
    EXPECT_EQ(g.nCoin, 10);
    h.ads().load("rewarded");
    h.pressCommand("#coins");
    h.answerBox(CMessageBox::kResultNo);
    EXPECT_EQ(h.ads().shownCount("rewarded"), 0);
    h.pressCommand("#coins");
    h.ads().clearLog();
    h.answerBox(CMessageBox::kResultYes);
    // Prepared again by the listener as the video goes and by the offer after showing it.
    EXPECT_EQ(h.ads().log(), (std::vector<std::string>{"show rewarded", "prepare rewarded", "prepare rewarded"}));
    EXPECT_EQ(g.nCoin, 15);
    EXPECT_EQ(keys::nCoin.get(), 15);
    EXPECT_EQ(gl->controls().coinLabel()->string(), "15");
    EXPECT_GT(gl->controls().coinLabel()->scale(), 2.5f);
    h.frames(25);
    EXPECT_FLOAT_EQ(gl->controls().coinLabel()->scale(), 1.0f);

    // A reward from a video shown elsewhere (the menu's entry) pays the open
    // puzzle screen; once it is gone there is no screen to pay, and the coins
    // go to the store.
    h.ads().load("rewarded");
    adsKit().show("rewarded");
    EXPECT_EQ(g.nCoin, 20);
    EXPECT_EQ(gl->controls().coinLabel()->string(), "20");
    h.key(engine::Key::Back);
    ASSERT_EQ(GameLayer::live(), nullptr);
    h.ads().load("rewarded");
    adsKit().show("rewarded");
    EXPECT_EQ(g.nCoin, 25);
    EXPECT_EQ(keys::nCoin.get(), 25);
    h.ads().setListener(nullptr);
}

TEST(PuzzleScreen, ReportsItsScreenNameOnCreation) {
    Harness h;
    auto* log = dynamic_cast<LocalLogAnalytics*>(&analytics());
    ASSERT_NE(log, nullptr);
    std::size_t before = log->sent().size();
    h.setRandom(4, false);
    h.open();
    ASSERT_EQ(log->sent().size(), before + 1);  // sent, not left in the queue
    EXPECT_EQ(log->sent().back(), "Sudoku.Random Hard");
}

TEST(PuzzleScreen, AdStartBannerAndInterstitialThroughTheListener) {
    Harness h;
    h.ads().clearLog();
    startAds();
    EXPECT_EQ(h.ads().listener(), &imListener());
    EXPECT_EQ(h.ads().log(), (std::vector<std::string>{"prepare home", "prepare gameover", "prepare rewarded"}));
    h.ads().clearLog();
    h.ads().load("home");  // shown as soon as it loads
    EXPECT_EQ(h.ads().log(), std::vector<std::string>{"show home"});
    EXPECT_TRUE(g.bannerShown);
    // The interstitial after a solve is prepared again as it goes.
    h.ads().load("gameover");
    h.setPack({kPuzzle.c_str()}, "=", 0);
    GameLayer* gl = h.open();
    h.solveNumberFirst(kSolution);
    ASSERT_TRUE(gl->modes().has(play::PuzzleMode::Solved));
    h.ads().clearLog();
    h.frames(70);
    EXPECT_EQ(h.ads().log(), (std::vector<std::string>{"show gameover", "prepare gameover", "prepare gameover"}));
    h.ads().setListener(nullptr);
}

TEST(PuzzleScreen, RisingNotesOfARun) {
    Harness h;
    h.setPack({kPuzzle.c_str()}, "=", 0);
    GameLayer* gl = h.open();
    h.pressNumber(1);
    h.sounds();
    std::vector<std::string> notes;
    int placed = 0;
    for (int i = 0; i < 81 && placed < 10; ++i) {
        if (gl->session().bs.isGiven(i)) continue;
        h.tapCell(i);
        auto s = h.sounds();
        ASSERT_EQ(s.size(), 1u);
        notes.push_back(s[0]);
        ++placed;
    }
    std::vector<std::string> want = {"piano1_1do.mp3", "piano1_2re.mp3", "piano1_3mi.mp3", "piano1_4fa.mp3",
                                     "piano1_5so.mp3", "piano1_6ra.mp3", "piano1_7si.mp3", "piano1_8do.mp3",
                                     "piano1_c_chord.mp3", "piano1_c_chord.mp3"};
    EXPECT_EQ(notes, want);
    // Taking one back out ends the run; the next placement starts it again.
    h.tapCell(2);
    EXPECT_EQ(h.sounds(), std::vector<std::string>{"button71.mp3"});
    h.tapCell(2);
    EXPECT_EQ(h.sounds(), std::vector<std::string>{"piano1_1do.mp3"});
}

// The board as the player sees it, top row first: the digit each cell node
// shows, read off the cells' drawn places ("." for none).
static std::string boardAsSeen(const GameLayer* gl) {
    float minX = 1e9f, maxY = -1e9f;
    for (int i = 0; i < 81; ++i) {
        minX = std::min(minX, gl->boardView().cell(i)->worldBox().midX());
        maxY = std::max(maxY, gl->boardView().cell(i)->worldBox().midY());
    }
    std::string seen(81, '?');
    for (int i = 0; i < 81; ++i) {
        const engine::Rect box = gl->boardView().cell(i)->worldBox();
        int row = (int)std::lround((maxY - box.midY()) / CellNumber::kCellSize);
        int col = (int)std::lround((box.midX() - minX) / CellNumber::kCellSize);
        int n = gl->boardView().cell(i)->shownNumber();
        seen[9 * row + col] = n >= 1 && n <= 9 ? (char)('0' + n) : '.';
    }
    return seen;
}

// A puzzle from outside reads as on its source, top row first, and goes out
// as it came in; a bank puzzle's first nine cells stay the bottom row.
TEST(PuzzleScreen, PastedPuzzlesShowTheirFirstRowOnTop) {
    Harness h;
    const std::string pasted = kPuzzle;
    EXPECT_EQ(play::openCustomPuzzle(pasted, false, harnessLinks()), "");
    h.frames(90);  // the screen's flip
    GameLayer* gl = h.game();
    ASSERT_NE(gl, nullptr);
    EXPECT_EQ(boardAsSeen(gl), pasted);
    h.press("ctrl+c");
    EXPECT_EQ(engine::engine().platform().clipboardText(), pasted);

    Harness bank;
    bank.setPack({kPuzzle.c_str()}, "=", 0);
    gl = bank.open();
    ASSERT_NE(gl, nullptr);
    EXPECT_EQ(boardAsSeen(gl), play::flipRows(kPuzzle));
    bank.press("ctrl+c");
    EXPECT_EQ(engine::engine().platform().clipboardText(), play::flipRows(kPuzzle));
}

// A pasted puzzle the hint techniques cannot finish says so where the grade
// goes, in both languages, clear of the remaining-cells label beside it.
TEST(PuzzleScreen, PuzzleBeyondTheTechniquesSaysSoInsteadOfAGrade) {
    const std::string hard = "8..........36......7..9.2...5...7.......457.....1...3...1....68..85...1..9....4..";
    for (bool jpn : {false, true}) {
        SCOPED_TRACE(jpn ? "ja" : "en");
        Harness h;
        setLangJpn(jpn);
        EXPECT_EQ(play::openCustomPuzzle(hard, jpn, harnessLinks()), "");
        h.frames(90);
        GameLayer* gl = h.game();
        ASSERT_NE(gl, nullptr);
        EXPECT_EQ(gl->session().difficulty(), -1);
        EXPECT_EQ(gl->controls().gradeLabel()->string(), play::gradeText(-1, jpn));
        const engine::Label* spc = engine::engine().findLabel("#spc: 60/60");
        ASSERT_NE(spc, nullptr);
        EXPECT_LT(gl->controls().gradeLabel()->worldBox().maxX(), spc->worldBox().minX());
    }
}

// A solve counted on counters at the int32 limit keeps them there, in a set
// of its own (random Normal) and for a daily question.
TEST(PuzzleScreen, ASolveHoldsEveryCounterAtItsLimit) {
    for (bool daily : {false, true}) {
        SCOPED_TRACE(daily ? "daily" : "random");
        Harness h;
        if (daily) h.setDaily(3);
        else h.setRandom(2, false);
        const std::vector<keys::IntSetting> counters =
            daily ? std::vector<keys::IntSetting>{keys::nSolved, keys::solvingTime(3)}
                  : std::vector<keys::IntSetting>{keys::nSolved, keys::nGame(h.choice.statPostFix), keys::totalSec(h.choice.statPostFix)};
        for (const auto& k : counters) k.set(INT32_MAX);
        GameLayer* gl = h.open();
        ASSERT_NE(gl, nullptr);
        h.finishAt(h.solutionOfLoaded(), 75);
        ASSERT_TRUE(gl->modes().has(play::PuzzleMode::Solved));
        for (const auto& k : counters) EXPECT_EQ(k.get(), INT32_MAX) << k.name();
    }
}
