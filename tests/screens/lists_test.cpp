// The pack list, the level screen and the random puzzles screen, reached by
// taps from the top screen.
#include "screens_fixture.h"

#include "app/Keys.h"
#include "online/Rewarded.h"
#include "play/CustomPuzzle.h"
#include "play/GameLayer.h"
#include "play/OpenPuzzle.h"
#include "puzzles/Packs.h"
#include "screens/DailyLayer.h"
#include "screens/PuzzleLinks.h"
#include "screens/LevelLayer.h"
#include "screens/PackLayer.h"
#include "screens/RandomLayer.h"
#include "ui/CMessageBox.h"

using namespace screenstest;
using engine::Vec2;

namespace {

// Centre of pack entry `row` (0 top .. 9) of the page on show.
Vec2 packEntry(int row) { return Vec2(400, 1150 - 100.0f * row); }
// Centre of question q's thumbnail on its page.
Vec2 thumb(int q) {
    int inPage = q % 20;
    return Vec2(80 + (inPage % 4 + 0.5f) * 160, 300 + (4.5f - inPage / 4) * 160);
}

class Lists : public ScreensTest {
protected:
    PackLayer* openPackList() {
        tap(400, 675);
        wait(0.6);
        return screen<PackLayer>();
    }
    // Pack entry `row` of page `page` through the next button.
    LevelLayer* openPack(int page, int row) {
        PackLayer* packs = openPackList();
        if (!packs) return nullptr;
        for (int p = 0; p < page; ++p) {
            tap(760, 160);
            wait(0.8);
        }
        tap(packEntry(row));
        wait(0.6);
        return screen<LevelLayer>();
    }
    RandomLayer* openRandom() {
        tap(400, 550);
        wait(0.6);
        return screen<RandomLayer>();
    }
};

} // namespace

TEST_F(Lists, PackRoadSolvesTheFirstQuestionAndShowsItOnTheWayBack) {
    LevelLayer* level = openPack(0, 0);
    ASSERT_NE(level, nullptr);
    EXPECT_EQ(level->pack().mode, GameMode::Pack);
    EXPECT_TRUE(shows("BeginnerPack-1"));
    EXPECT_TRUE(shows("0 / 100"));
    EXPECT_EQ(level->qList->questions[0].lock, nullptr);
    EXPECT_NE(level->qList->questions[1].lock, nullptr);
    EXPECT_EQ(level->qList->numPages(), 5);

    tap(thumb(0));
    wait(1.1);
    ASSERT_NE(GameLayer::live(), nullptr);
    solvePuzzle();
    wait(1.2);
    tap(40, 1360); // back to the level screen
    wait(1.1);
    ASSERT_EQ(screen<LevelLayer>(), level);
    EXPECT_NE(level->qList->questions[0].check, nullptr);
    EXPECT_EQ(level->qList->questions[1].lock, nullptr);
    EXPECT_NE(level->qList->questions[2].lock, nullptr);
    EXPECT_EQ(level->progressLabel->string().rfind("1 / 100 ave: ", 0), 0u) << level->progressLabel->string();
    EXPECT_NE(level->progressLabel->string().find(" best: "), std::string::npos);

    tap(40, 1360);
    wait(0.2);
    PackLayer* packs = screen<PackLayer>();
    ASSERT_NE(packs, nullptr);
    EXPECT_EQ(packs->countLabels[0]->string(), " 1/100");
    EXPECT_EQ(packs->countLabels[1]->string(), " 0/100");
    EXPECT_EQ(packs->timeLabels[1]->string(), " 0:00 0:00");
}

TEST_F(Lists, PackListSettlesOnWholePages) {
    PackLayer* packs = openPackList();
    ASSERT_NE(packs, nullptr);
    EXPECT_TRUE(shows("1 / 10"));
    EXPECT_FALSE(packs->prevBtn->isEnabled());
    EXPECT_TRUE(packs->nextBtn->isEnabled());

    // A third of a page springs back; two thirds go on to the next page.
    swipe(Vec2(600, 700), Vec2(600 - 800 / 3.0f, 700), 1.0);
    wait(2.5);
    EXPECT_NEAR(packs->scrollView->scrolledPercentHorizontal(), 0, 0.01);
    swipe(Vec2(700, 700), Vec2(700 - 1600 / 3.0f, 700), 1.0);
    wait(2.5);
    EXPECT_NEAR(packs->scrollView->scrolledPercentHorizontal(), PackLayer::kPagePercent, 0.01);
    EXPECT_TRUE(shows("2 / 10"));
    EXPECT_TRUE(packs->prevBtn->isEnabled());

    for (int i = 0; i < 12; ++i) {
        tap(760, 160);
        wait(0.8);
    }
    EXPECT_TRUE(shows("10 / 10"));
    EXPECT_FALSE(packs->nextBtn->isEnabled());
    EXPECT_NEAR(packs->scrollView->scrolledPercentHorizontal(), 100, 0.01);
    // Pages far out of view are not shown (nor drawn); the one in view is.
    EXPECT_TRUE(packs->packButtons[99]->isShown());
    EXPECT_FALSE(packs->packButtons[0]->isShown());
    // A drag that ends on a pack button opens nothing.
    swipe(Vec2(600, 1150), Vec2(400, 1150), 0.5);
    wait(2.5);
    EXPECT_EQ(screen<LevelLayer>(), nullptr);
}

TEST_F(Lists, ExtremePackOfEightyOneHasFivePagesAndShowsItsCount) {
    keys::rec("ExtremePack3").set(std::string(81, '0'));
    PackLayer* packs = openPackList();
    ASSERT_NE(packs, nullptr);
    // Page 3 is built as the list comes near it.
    EXPECT_EQ(packs->packButtons[29], nullptr);
    for (int p = 0; p < 2; ++p) {
        tap(760, 160);
        wait(0.8);
    }
    ASSERT_NE(packs->countLabels[29], nullptr);
    EXPECT_TRUE(packs->packButtons[29]->isShown());
    EXPECT_EQ(packs->countLabels[29]->string(), " 81/100");
    key(engine::Key::Back);
    LevelLayer* level = openPack(2, 9);
    ASSERT_NE(level, nullptr);
    EXPECT_TRUE(shows("ExtremePack-3"));
    EXPECT_EQ(level->qList->numPages(), 5);
    EXPECT_EQ(level->dots.size(), 5u);
    EXPECT_EQ(level->qList->questions.size(), 81u);
    EXPECT_TRUE(shows("81 / 81"));
}

// Each thumbnail shows its question's givens as grey squares, on the page
// shown at opening and on a neighbour from the first frame a drag reveals it.
TEST_F(Lists, ThumbnailsShowTheGivensOfTheirQuestions) {
    LevelLayer* level = openPack(0, 0);
    ASSERT_NE(level, nullptr);
    auto squaresOn = [&](int p) {
        int n = 0;
        for (const auto& c : level->qList->pages[p]->children()) n += c->debugImage() == "round_rect_gray.png" ? 1 : 0;
        return n;
    };
    auto givensOf = [level](int p) {
        int n = 0;
        for (int q = p * QListLayer::kPerPage; q < (p + 1) * QListLayer::kPerPage; ++q)
            for (const char* c = question(level->pack().list, q); c && *c; ++c) n += *c >= '1' && *c <= '9' ? 1 : 0;
        return n;
    };
    ASSERT_GT(givensOf(0), 0);
    EXPECT_EQ(squaresOn(0), givensOf(0));
    down(thumb(5));
    move(thumb(5) + Vec2(-100, 0));
    EXPECT_TRUE(level->qList->pages[1]->isVisible());
    EXPECT_EQ(squaresOn(1), givensOf(1));
    up(thumb(5) + Vec2(-100, 0));
    wait(0.6);
    // Shown again later, a page keeps one set of squares.
    tap(LevelLayer::dotPosition(0, 5));
    wait(0.6);
    tap(LevelLayer::dotPosition(1, 5));
    wait(0.6);
    EXPECT_EQ(level->page, 1);
    EXPECT_EQ(squaresOn(1), givensOf(1));
}

TEST_F(Lists, LevelScreenTapsDragsAndDots) {
    LevelLayer* level = openPack(0, 0);
    ASSERT_NE(level, nullptr);

    // Pressing #1 and sliding off it before lifting starts nothing.
    down(thumb(0));
    move(thumb(0) + Vec2(0, -170));
    up(thumb(0) + Vec2(0, -170));
    wait(0.6);
    EXPECT_EQ(screen<LevelLayer>(), level);
    EXPECT_EQ(level->page, 0);

    // 25 points to the left is a drag: the next page.
    swipe(thumb(5), thumb(5) + Vec2(-25, 0), 0.1);
    wait(0.6);
    EXPECT_EQ(level->page, 1);
    EXPECT_EQ(keys::lp("BeginnerPack1").get(), 1);
    EXPECT_FALSE(level->scrolling);
    EXPECT_FLOAT_EQ(level->qList->position().x, -800);
    EXPECT_FALSE(level->qList->pages[0]->isVisible());

    // The first dot from page 1, then the third dot from page 0: two pages.
    tap(LevelLayer::dotPosition(0, 5));
    wait(0.6);
    EXPECT_EQ(level->page, 0);
    tap(LevelLayer::dotPosition(2, 5));
    wait(1.1);
    EXPECT_EQ(level->page, 2);
    EXPECT_FLOAT_EQ(level->qList->position().x, -1600);
    EXPECT_TRUE(level->qList->pages[2]->isVisible());
    EXPECT_FALSE(level->qList->pages[1]->isVisible());

    // On the last page a drag to the left springs back.
    tap(LevelLayer::dotPosition(4, 5));
    wait(1.1);
    ASSERT_EQ(level->page, 4);
    swipe(thumb(85), thumb(85) + Vec2(-200, 0), 0.2);
    wait(0.6);
    EXPECT_EQ(level->page, 4);
    EXPECT_FLOAT_EQ(level->qList->position().x, -3200);

    // 15 points is still a tap: #1 opens.
    tap(LevelLayer::dotPosition(0, 5));
    wait(1.1);
    swipe(thumb(0), thumb(0) + Vec2(-15, 0), 0.1);
    wait(1.1);
    ASSERT_NE(GameLayer::live(), nullptr);
    EXPECT_EQ(GameLayer::live()->session().choice().qix, 0);
}

TEST_F(Lists, UnlockingFollowsTheCoins) {
    LevelLayer* level = openPack(0, 0);
    ASSERT_NE(level, nullptr);

    // No coins: a locked puzzle offers the rewarded video, saying why; No
    // leaves it locked, Yes plays the video, whose coins unlock nothing yet.
    setCoins(0);
    tap(thumb(1));
    ASSERT_NE(level->messageBox(), nullptr);
    EXPECT_EQ(level->messageBox()->messageLabel->string(),
              std::string("Since the number of coins is insufficient,\nthe problem can not be unlocked.\n") +
                  rewardedOfferText(false));
    level->messageBox()->answer(CMessageBox::kResultNo);
    frame();
    EXPECT_EQ(level->messageBox(), nullptr);
    EXPECT_EQ(level->pack().packRec.substr(0, 2), "=-");
    ads_->load(kRewardedAd);
    tap(thumb(1));
    ASSERT_NE(level->messageBox(), nullptr);
    level->messageBox()->answer(CMessageBox::kResultYes);
    frame();
    EXPECT_EQ(g.nCoin, kRewardCoins);
    EXPECT_EQ(level->coinLabel->string(), std::to_string(kRewardCoins));
    EXPECT_EQ(level->pack().packRec.substr(0, 2), "=-");

    // One coin: asked, Yes opens #2 and leaves the others locked.
    setCoins(1);
    tap(thumb(1));
    ASSERT_NE(level->messageBox(), nullptr);
    EXPECT_EQ(level->messageBox()->messageLabel->string(), "Do you use 1 coin to unlock the problem ?");
    tap(thumb(2)); // the open box keeps the list still
    level->messageBox()->answer(CMessageBox::kResultYes);
    frame();
    EXPECT_EQ(g.nCoin, 0);
    EXPECT_EQ(level->coinLabel->string(), "0");
    EXPECT_EQ(keys::rec("BeginnerPack1").get().substr(0, 3), "==-");
    EXPECT_EQ(level->qList->questions[1].lock, nullptr);
    EXPECT_NE(level->qList->questions[2].lock, nullptr);

    // Nine coins: unlock all explains that ten are needed.
    setCoins(9);
    tap(742, level->progressLabel->position().y);
    ASSERT_NE(level->messageBox(), nullptr);
    EXPECT_EQ(level->messageBox()->type(), CMessageBox::kOK);
    EXPECT_EQ(level->messageBox()->messageLabel->string(), "Ten coins are required to unlock all problems.");
    level->messageBox()->answer(CMessageBox::kResultOK);
    frame();
    EXPECT_EQ(g.nCoin, 9);

    // Ten coins and Yes: every padlock goes and the balance is 0.
    setCoins(10);
    tap(742, level->progressLabel->position().y);
    ASSERT_NE(level->messageBox(), nullptr);
    level->messageBox()->answer(CMessageBox::kResultYes);
    frame();
    EXPECT_EQ(g.nCoin, 0);
    EXPECT_EQ(keys::rec("BeginnerPack1").get(), std::string(100, '='));
    for (const auto& q : level->qList->questions) EXPECT_EQ(q.lock, nullptr);
}

TEST_F(Lists, RandomLinesRankAndClearAllStatistics) {
    keys::nGame("RE").set(3);
    keys::totalSec("RE").set(200);
    keys::bestSec("RE").set(50);
    keys::nGame("RF").set(2);
    keys::rank.set(9);
    RandomLayer* random = openRandom();
    ASSERT_NE(random, nullptr);
    EXPECT_EQ(random->infoLabels[RandomLayer::kBeginner]->string(), "N: 0");
    EXPECT_EQ(random->infoLabels[RandomLayer::kEasy]->string(), "N: 3, ave: 1:06, best: 0:50");
    EXPECT_EQ(random->infoLabels[RandomLayer::kExtreme]->string(), "");
    EXPECT_EQ(random->infoLabels[RandomLayer::kRank]->string(), "Rank-J (shodan)");
    for (auto [r, text] : {std::pair<int, const char*>{10, "Rank-K (1-kyu)"}, {0, "Rank-A (GMaster)"},
                           {25, "Rank-Z (16-kyu)"}}) {
        keys::rank.set(r);
        random->updateRank();
        EXPECT_EQ(random->infoLabels[RandomLayer::kRank]->string(), text);
    }
    // Right-aligned 30 points from the button's right edge.
    engine::Rect info = random->infoLabels[RandomLayer::kEasy]->worldBox();
    EXPECT_NEAR(info.maxX(), 770, 0.5);

    const Vec2 clear(400, 400), easy(400, 900);
    // No keeps everything; so does the Back key, which only closes the box.
    tap(clear);
    ASSERT_NE(random->confirm, nullptr);
    tap(easy); // does nothing while the confirmation is open
    tap(40, 1360);
    wait(1.1);
    EXPECT_EQ(screen<RandomLayer>(), random);
    random->confirm->menuNoCallback();
    frame();
    EXPECT_EQ(random->confirm, nullptr);
    EXPECT_EQ(keys::nGame("RE").get(), 3);
    tap(clear);
    key(engine::Key::Back);
    EXPECT_EQ(random->confirm, nullptr);
    EXPECT_EQ(screen<RandomLayer>(), random);
    EXPECT_EQ(keys::nGame("RE").get(), 3);

    tap(clear);
    random->confirm->menuYesCallback();
    frame();
    EXPECT_EQ(keys::nGame("RE").get(), 0);
    EXPECT_EQ(keys::bestSec("RE").get(), -1);
    EXPECT_EQ(keys::rank.get(), 25);
    EXPECT_EQ(keys::nGame("RF").get(), 2);
    EXPECT_EQ(random->infoLabels[RandomLayer::kEasy]->string(), "N: 0");
    EXPECT_EQ(random->infoLabels[RandomLayer::kRank]->string(), "Rank-Z (16-kyu)");

    key(engine::Key::Back);
    EXPECT_EQ(scenes(), 1u);
    EXPECT_EQ(screen<RandomLayer>(), nullptr);
}

TEST_F(Lists, RandomRoadUpdatesTheLineOfItsLevel) {
    RandomLayer* random = openRandom();
    ASSERT_NE(random, nullptr);
    tap(400, 1000); // Beginner
    wait(1.1);
    ASSERT_NE(GameLayer::live(), nullptr);
    const PuzzleChoice& chosen = GameLayer::live()->session().choice();
    EXPECT_EQ(chosen.mode, GameMode::Random);
    EXPECT_EQ(chosen.difficulty, 1);
    EXPECT_EQ(chosen.statPostFix, "RB");
    solvePuzzle();
    wait(1.2);
    tap(40, 1360);
    wait(1.1);
    ASSERT_EQ(screen<RandomLayer>(), random);
    EXPECT_EQ(random->infoLabels[RandomLayer::kBeginner]->string().rfind("N: 1, ave: ", 0), 0u)
        << random->infoLabels[RandomLayer::kBeginner]->string();
}

// A choice takes from the set chosen before it what its mode does not set:
// a random or rank game the question last opened (entering a pack, or
// "next" in it, counts), a daily question the level and suffix (the daily
// challenge's level tasks read them); a pasted puzzle sets its own.
TEST_F(Lists, AChoiceKeepsWhatTheSetBeforeItLeaves) {
    keys::qix("BeginnerPack1").set(7);
    keys::rec("BeginnerPack1").set("0=");
    LevelLayer* level = openPack(0, 0);
    ASSERT_NE(level, nullptr);
    EXPECT_EQ(play::randomChoice(4).qix, 7);
    EXPECT_EQ(play::rankChoice().qix, 7);
    PuzzleChoice daily = DailyLayer::questionChoice(2, "0---------");
    EXPECT_EQ(daily.difficulty, 1);
    EXPECT_EQ(daily.statPostFix, "PB-1");
    EXPECT_EQ(daily.qix, 2);
    EXPECT_EQ(daily.packRec, "0---------");

    tap(thumb(0));
    wait(1.1);
    ASSERT_NE(GameLayer::live(), nullptr);
    ASSERT_TRUE(GameLayer::live()->session().next().loaded);
    EXPECT_EQ(level->pack().qix, 1) << "told back to the level screen";
    EXPECT_EQ(play::randomChoice(2).qix, 1);

    const struct {
        PuzzleChoice choice;
        int difficulty;
        const char* suffix;
    } cases[] = {
        {play::randomChoice(4), 4, "RH"},
        {play::rankChoice(), 1, "RR"},
        {play::customChoice(question(g_packItems[0].list, 0)), 0, "RC"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.suffix);
        ASSERT_TRUE(play::pushPuzzleScreen(screens::puzzleLinks(), c.choice));
        daily = DailyLayer::questionChoice(0, "----------");
        EXPECT_EQ(daily.difficulty, c.difficulty);
        EXPECT_EQ(daily.statPostFix, c.suffix);
        wait(1.1);
    }
}
