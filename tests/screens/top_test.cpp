// The top screen: the launch work, the dialogs, the language switch, the
// daily challenge shuffle, the help buttons and the exit.
#include "screens_fixture.h"

#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "app/Keys.h"
#include "engine/Store.h"
#include "engine/Audio.h"
#include "puzzles/DailyChallenge.h"
#include "screens/HelpLayer.h"
#include "screens/PackLayer.h"
#include "ui/CMessageBox.h"

using namespace screenstest;

namespace {
// The shuffle button at x 50 and this row's help button at x 750 are both tapped at this height.
constexpr float kDcRowY = 976; // y0 - 150 with the title 74 points high
} // namespace

TEST_F(ScreensTest, FirstLaunchGivesTheBonusTheDeviceLanguageAndTodaysChallenge) {
    EXPECT_EQ(g.nCoin, 12);
    EXPECT_EQ(keys::nCoin.get(), 12);
    EXPECT_EQ(keys::lastDay.get(), "2025/01/15");
    EXPECT_EQ(keys::langJpn.get(), 0);
    EXPECT_TRUE(shows("Velvane Sudoku"));
    for (const char* t : {"Daily Questions", "Pack Questions", "Random Questions", "Solving Tech chal.", "Daily Challenge"})
        EXPECT_TRUE(shows(t)) << t;
    EXPECT_TRUE(shows(dailyChallengeText(g.dcIX, false)));
    EXPECT_EQ(top()->dcReward->string(), std::to_string(dailyChallengeCoins(g.dcIX)));
    EXPECT_TRUE(top()->dcReward->isVisible());
    EXPECT_FALSE(top()->dcCheck->isVisible());
    EXPECT_EQ(top()->coinLabel->string(), "12");
    // The fourth mode button never leaves the screen.
    tap(400, 425);
    // The other tests allow the same 0.6 seconds for a mode button to open its screen, so a scene
    // pushed by this tap would already be counted.
    wait(0.6);
    EXPECT_EQ(scenes(), 1u);

    // A second launch the same day: no second bonus, the same challenge.
    int ix = g.dcIX;
    // The store is kept across this launch, so it finds the day, coins and challenge the first one
    // saved.
    launch();
    EXPECT_EQ(g.nCoin, 12);
    EXPECT_EQ(g.dcIX, ix);

    // A Japanese device on a first run.
    engine::engine().setStore(std::make_unique<engine::Store>());
    // The first launch saved langJpn as 0, so the store is emptied as well; the device language
    // decides only while no choice is kept, and it has to be set before launch() reads it.
    engine::engine().platform().setLanguage("ja");
    launch();
    EXPECT_EQ(keys::langJpn.get(), 1);
    for (const char* t : {"Puzzora Sudoku", "毎日の問題", "パック問題", "ランダム問題", "解法チャレンジ", "デイリー チャレンジ"})
        EXPECT_TRUE(shows(t)) << t;
}

TEST_F(ScreensTest, RatingRequestEveryTenthLaunchBlocksAllButTheSwitches) {
    // Each launch adds one before the check: 8 becomes 9 and stays quiet, the next makes 10 and
    // asks. The 19 and 29 below are likewise one short of a multiple of ten.
    keys::nStart.set(8);
    launch(); // the ninth
    EXPECT_EQ(top()->messageBox(), nullptr);
    launch(); // the tenth
    ASSERT_NE(top()->messageBox(), nullptr);
    EXPECT_EQ(top()->messageBox()->type(), CMessageBox::kYesNoAfter);

    // While it is open: modes, help and language do nothing; music and sound still switch.
    tap(400, 675);
    tap(750, 1200);
    tap(400, 1360);
    wait(1);
    EXPECT_EQ(scenes(), 1u);
    EXPECT_FALSE(g.langJpn);
    // The same point switches the music off and then on again, so the second tap undoes the first.
    tap(746.7f, 1346.7f);
    EXPECT_EQ(keys::BGM.get(), 0);
    EXPECT_FALSE(engine::engine().audio().isBackgroundMusicPlaying());
    tap(746.7f, 1346.7f);
    EXPECT_EQ(keys::BGM.get(), 1);
    EXPECT_EQ(engine::engine().audio().backgroundMusicFile(), "brain-exercise.mp3");
    tap(53.3f, 1346.7f);
    EXPECT_EQ(keys::SoundEffect.get(), 0);
    EXPECT_TRUE(top()->soundOffBtn->isVisible());
    EXPECT_FALSE(top()->soundOnBtn->isVisible());

    // "After" leaves NeverEval at 0, which is why launch 20 asks again. "No" sets it to 1, and
    // launch 30 then stays silent although it is a tenth one.
    top()->messageBox()->answer(CMessageBox::kResultAfter);
    frame();
    EXPECT_EQ(top()->messageBox(), nullptr);
    EXPECT_EQ(keys::NeverEval.get(), 0);
    EXPECT_TRUE(engine::engine().platform().takeOpenedUrls().empty());

    keys::nStart.set(19);
    launch(); // the twentieth asks again
    ASSERT_NE(top()->messageBox(), nullptr);
    top()->messageBox()->answer(CMessageBox::kResultNo);
    frame();
    EXPECT_EQ(keys::NeverEval.get(), 1);
    keys::nStart.set(29);
    launch();
    EXPECT_EQ(top()->messageBox(), nullptr);
}

TEST_F(ScreensTest, LanguageSwitchRewritesEveryTextAndIsKept) {
    tap(400, 1360);
    EXPECT_TRUE(g.langJpn);
    EXPECT_EQ(keys::langJpn.get(), 1);
    for (const char* t : {"Puzzora Sudoku", "毎日の問題", "パック問題", "ランダム問題", "解法チャレンジ", "デイリー チャレンジ"})
        EXPECT_TRUE(shows(t)) << t;
    EXPECT_TRUE(shows(dailyChallengeText(g.dcIX, true)));
    // Index 0 is Japanese and 1 English, the reverse of the langJpn values.
    EXPECT_EQ(top()->langSwitch->selectedIndex(), 0);
    // Nothing is switched between the tap and this launch, so the Japanese title can only come
    // from the saved key.
    launch();
    EXPECT_TRUE(shows("Puzzora Sudoku"));
    tap(400, 1360);
    EXPECT_TRUE(shows("Velvane Sudoku"));
    EXPECT_EQ(top()->langSwitch->selectedIndex(), 1);
}

TEST_F(ScreensTest, ShuffleCostsACoinAndWithoutCoinsExplains) {
    // One coin pays for exactly one shuffle: the first tap takes the balance to 0, and the second
    // one meets the dialog instead.
    setCoins(1);
    int before = g.dcIX;
    tap(50, kDcRowY);
    EXPECT_EQ(g.nCoin, 0);
    // This holds on every run only if the shuffle leaves the current challenge out of its draw; a
    // draw that could repeat it would make the test fail now and then.
    EXPECT_NE(g.dcIX, before);
    EXPECT_EQ(keys::dcIX.get(), g.dcIX);
    EXPECT_TRUE(shows(dailyChallengeText(g.dcIX, false)));
    EXPECT_EQ(top()->dcReward->string(), std::to_string(dailyChallengeCoins(g.dcIX)));
    EXPECT_EQ(top()->coinLabel->string(), "0");

    int now = g.dcIX;
    tap(50, kDcRowY);
    ASSERT_NE(top()->messageBox(), nullptr);
    EXPECT_EQ(top()->messageBox()->messageLabel->string(), noCoinsToShuffleText(false));
    // A refused shuffle must leave the challenge as it was, not merely skip the charge.
    EXPECT_EQ(g.dcIX, now);
    top()->messageBox()->answer(CMessageBox::kResultOK);
    frame();
    EXPECT_FALSE(top()->dialogOpen);

    // A cleared challenge: check mark, grey text, the shuffle disabled.
    setCoins(5);
    setDcCleared(true);
    // The top screen stays in front here, so the row is refreshed by hand; coming back from
    // another screen refreshes it without this call.
    top()->updateDailyChallenge();
    EXPECT_TRUE(top()->dcCheck->isVisible());
    EXPECT_FALSE(top()->dcReward->isVisible());
    EXPECT_FALSE(top()->shuffleBtn->isEnabled());
    // With five coins in hand a lack of coins cannot be what stops the shuffle, so the unchanged
    // balance shows that the disabled button took no tap.
    tap(50, kDcRowY);
    EXPECT_EQ(g.nCoin, 5);
}

TEST_F(ScreensTest, EveryHelpButtonOpensItsPage) {
    struct Case {
        float y;
        // Index into the help strip. The table goes from 3 to 5 because none of these buttons
        // opens page 4.
        int page;
    } cases[] = {{1200, 0}, {kDcRowY, 1}, {800, 2}, {675, 3}, {550, 5}};
    for (const Case& c : cases) {
        tap(750, c.y);
        wait(0.6);
        HelpLayer* help = screen<HelpLayer>();
        ASSERT_NE(help, nullptr) << c.y;
        EXPECT_EQ(help->currentPage, c.page);
        // Pages lie side by side, 800 points each, and the strip moves left to show one: page 3
        // puts it at -2400.
        EXPECT_FLOAT_EQ(help->strip->position().x, -800.0f * c.page);
        key(engine::Key::Back);
        EXPECT_EQ(scenes(), 1u);
    }
}

TEST_F(ScreensTest, ExitAsksAndYesEndsTheProgram) {
    // The dialog is reached in two ways, here by the Back key and below by the button at the lower
    // right. "No" is answered first, so the request seen at the end can only come from "Yes".
    key(engine::Key::Back);
    ASSERT_NE(top()->messageBox(), nullptr);
    EXPECT_EQ(top()->messageBox()->messageLabel->string(), "Exit 'Velvane Sudoku' ?");
    top()->messageBox()->answer(CMessageBox::kResultNo);
    frame();
    EXPECT_FALSE(engine::engine().platform().exitRequested());
    tap(683.3f, 200);
    ASSERT_NE(top()->messageBox(), nullptr);
    top()->messageBox()->answer(CMessageBox::kResultYes);
    frame();
    EXPECT_TRUE(engine::engine().platform().exitRequested());
    // The request is held by the platform object, not by the top screen, so the test takes back
    // what it set.
    engine::engine().platform().clearExitRequest();
}

// A store that could not be read is set aside when it opens; the top screen
// then says so once, in the player's language, with the name it was kept under.
TEST_F(ScreensTest, ADamagedStoreIsNamedOnceOnTheTopScreen) {
    for (bool jpn : {false, true}) {
        SCOPED_TRACE(jpn ? "ja" : "en");
        namespace fs = std::filesystem;
        // The process id keeps test programs running side by side apart, and the suffix does the
        // same for the two language passes.
        const fs::path dir = fs::path(::testing::TempDir()) / ("velvane-damaged-" + std::to_string(::getpid()) + (jpn ? "-ja" : "-en"));
        fs::create_directories(dir);
        const std::string file = (dir / "settings.db").string();
        // The text matches the start of a SQLite header, but 0x7f stands where its closing NUL
        // belongs, so the file is no database. The unnamed stream closes at the end of this
        // statement, so all bytes are written before the store opens the file.
        std::ofstream(file, std::ios::binary) << "SQLite format 3" << std::string(3000, '\x7f');
        auto store = std::make_unique<engine::Store>();
        store->setLog([](const std::string&) {});
        // Opening succeeds despite the damage: the bad file is set aside and the store carries on.
        // The new name is read next, while the test still owns the store.
        ASSERT_TRUE(store->open(file));
        const std::string keptAs = store->setAsideFile();
        ASSERT_NE(keptAs.find("settings.db.corrupt-"), std::string::npos);
        engine::engine().setStore(std::move(store));
        // Set after the store is handed over, so that the key lands in the store launch() will
        // read.
        keys::langJpn.set(jpn ? 1 : 0);

        launch();
        ASSERT_NE(top()->messageBox(), nullptr);
        EXPECT_EQ(top()->messageBox()->messageLabel->string(),
                  jpn ? "進み具合を読み込めませんでした。\n壊れたファイルは次の名前で残してあります：\n" + keptAs
                      : "Your saved progress could not be read.\nThe damaged file is kept as\n" + keptAs);
        top()->messageBox()->answer(CMessageBox::kResultOK);
        frame();
        EXPECT_EQ(top()->messageBox(), nullptr);
        launch(); // the same run's store: said already
        EXPECT_EQ(top()->messageBox(), nullptr);

        // Replaces the store that works in this folder before the folder is deleted. The
        // error_code overload keeps a failed removal from throwing.
        engine::engine().setStore(std::make_unique<engine::Store>());
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
}

TEST_F(ScreensTest, ReturningShowsCoinsAndChallengeChangedElsewhere) {
    tap(400, 675);
    wait(0.6);
    ASSERT_NE(screen<PackLayer>(), nullptr);
    // Both changes are made while the pack screen covers the top screen, and nothing here
    // refreshes it: the label must go from the 12 of the first launch to 17 through the return
    // alone.
    addCoins(5);
    setDcCleared(true);
    key(engine::Key::Back);
    EXPECT_EQ(top()->coinLabel->string(), "17");
    EXPECT_TRUE(top()->dcCheck->isVisible());
}

// Every task of the table, in both languages, sits on one line between the
// reward circle and the block's right edge, clear of both.
TEST_F(ScreensTest, EveryChallengeTaskClearsTheRewardCircle) {
    const float circleRight = top()->dcCircle->worldBox().maxX();
    for (bool jpn : {false, true}) {
        // Language and index are set directly, without the switch or a shuffle, so every pair can
        // be laid out without launching again or paying coins.
        g.langJpn = jpn;
        for (int ix = 0; ix < kNumDailyChallenges; ++ix) {
            g.dcIX = ix;
            top()->updateDailyChallenge();
            const engine::Label* l = top()->dcText;
            SCOPED_TRACE(l->string());
            // Stops the test if the label still holds an earlier text, since the measurements
            // below would then be of the wrong task.
            ASSERT_EQ(l->string(), dailyChallengeText(ix, jpn));
            EXPECT_EQ(l->lineCount(), 1);
            EXPECT_GT(l->worldBox().minX(), circleRight + 4);
            EXPECT_LT(l->worldBox().maxX(), 700.f);
            // Keeps a long task from passing the two edge checks by being shrunk until it is hard
            // to read.
            EXPECT_GE(l->fontSize(), 28.f);
        }
    }
}
