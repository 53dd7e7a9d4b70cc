// The daily questions screen: the day's set, the completion of a day and the
// streaks over several days, the name box.
#include "screens_fixture.h"

#include <algorithm>
#include <vector>

#include "app/Keys.h"
#include "puzzles/DailyQuestions.h"
#include "engine/Director.h"
#include "engine/TextBox.h"
#include "screens/DailyLayer.h"

using namespace screenstest;

namespace {

class Daily : public ScreensTest {
protected:
    DailyLayer* open() {
        tap(400, 800);
        wait(0.6);
        return screen<DailyLayer>();
    }
    // Today's ten solved, 30 s each, as the puzzle screen leaves them; the
    // screen counts the day when it is next shown.
    void solveAll(DailyLayer* daily) {
        keys::recDaily.set(std::string(10, '0'));
        daily->takeRecord(std::string(10, '0'));
        for (int i = 0; i < 10; ++i) keys::solvingTime(i).set(30);
        daily->onEntranceFinished();
    }
    // Opens the screen on a day (a new launch), optionally completes the day, and leaves.
    void day(int month, int d, bool complete) {
        clock_.setLocal(2025, month, d, 9, 0, 0);
        launch();
        DailyLayer* daily = open();
        ASSERT_NE(daily, nullptr);
        if (complete) solveAll(daily);
        key(engine::Key::Back);
    }
};

} // namespace

TEST_F(Daily, FirstOpeningMakesTenQuestionsAndShowsNoStatistics) {
    DailyLayer* daily = open();
    ASSERT_NE(daily, nullptr);
    EXPECT_EQ(keys::UserName.get(), "human");
    EXPECT_EQ(keys::today.get(), "2025/01/15");
    EXPECT_EQ(keys::recDaily.get(), std::string(10, '-'));
    for (int i = 0; i < 10; ++i) {
        EXPECT_EQ(keys::todayQ(i).get().size(), 81u);
        EXPECT_EQ(daily->timeLabels[i]->string(), "#" + std::to_string(i + 1) + ":  0:00");
        EXPECT_FALSE(daily->checks[i]->isVisible());
    }
    EXPECT_EQ(daily->values[0]->string(), "0 days");
    EXPECT_EQ(daily->values[3]->string(), "0");
    EXPECT_EQ(daily->values[4]->string(), "N/A");
    EXPECT_EQ(daily->values[5]->string(), "N/A");
    EXPECT_EQ(daily->totalLabel->string(), "Total time: 0:00");
    EXPECT_EQ(daily->nameBox->text(), "human");
}

// The day's ten are made away from the frame. Until all ten are there the
// store keeps the earlier day whole (a game ended meanwhile makes them
// again); a player who leaves meanwhile finds them at the next opening, the
// same ten as made in place, each drawn in miniature.
TEST_F(Daily, ANewDaysQuestionsAreStoredWithTheirDayOnceAllTenAreMade) {
    std::vector<std::string> yesterday(10), today(10);
    fillDailyQuestions(yesterday, dailySeed(2025, 1, 14));
    fillDailyQuestions(today, dailySeed(2025, 1, 15));
    keys::today.set("2025/01/14");
    for (int i = 0; i < 10; ++i) keys::todayQ(i).set(yesterday[i]);

    std::string record;
    EXPECT_FALSE(DailyLayer::openTodaysSet(record, false)) << "the ten were made in place";
    EXPECT_EQ(keys::today.get(), "2025/01/14");
    for (int i = 0; i < 10; ++i) EXPECT_EQ(keys::todayQ(i).get(), yesterday[i]) << i;

    DailyLayer* daily = open();  // the frames wait for the job, as the driver's do
    ASSERT_NE(daily, nullptr);
    EXPECT_EQ(keys::today.get(), "2025/01/15");
    for (int i = 0; i < 10; ++i) {
        EXPECT_EQ(keys::todayQ(i).get(), today[i]) << i;
        const auto givens = std::count_if(today[i].begin(), today[i].end(), [](char c) { return c != '.'; });
        EXPECT_EQ(static_cast<long>(daily->questionBtns[i]->children().size()), givens) << i;
    }
    // The next opening the same day shows the stored ten at once.
    key(engine::Key::Back);
    EXPECT_TRUE(DailyLayer::openTodaysSet(record, false));
    EXPECT_EQ(g_dailyQuestions, today);
}

TEST_F(Daily, NineSolvedKeepTheStreakTheTenthCountsTheDayOnce) {
    DailyLayer* daily = open();
    daily->takeRecord("000000000-");
    daily->onEntranceFinished();
    EXPECT_EQ(keys::CurStreakDays.get(), 0);
    solveAll(daily);
    EXPECT_EQ(keys::CurStreakDays.get(), 1);
    EXPECT_EQ(keys::CountDQSolved.get(), 1);
    EXPECT_EQ(keys::TotalDQTime.get(), 300);
    EXPECT_EQ(keys::BestDQTime.get(), 300);
    EXPECT_EQ(daily->values[0]->string(), "1 days");
    EXPECT_EQ(daily->values[4]->string(), "5:00");
    EXPECT_EQ(daily->totalLabel->string(), "Total time: 5:00");
    for (int i = 0; i < 10; ++i) EXPECT_TRUE(daily->checks[i]->isVisible());
    // Shown again the same day: not counted again.
    key(engine::Key::Back);
    open();
    EXPECT_EQ(keys::CountDQSolved.get(), 1);
    EXPECT_EQ(keys::TotalDQTime.get(), 300);
}

// Counters at the int32 limit stay there when the day is counted (they
// used to wrap to a negative value, which the next read drops as out of
// range: the statistic went back to 0).
TEST_F(Daily, ACountedDayHoldsEveryCounterAtItsLimit) {
    DailyLayer* daily = open();
    ASSERT_NE(daily, nullptr);
    for (const keys::IntSetting* k : {&keys::CountDQSolved, &keys::TotalDQTime, &keys::YesterdayStreakDays,
                                      &keys::MaxStreakDays})
        k->set(INT32_MAX);
    keys::recDaily.set(std::string(10, '0'));
    daily->takeRecord(std::string(10, '0'));
    for (int i = 0; i < 10; ++i) keys::solvingTime(i).set(INT32_MAX);
    daily->onEntranceFinished();
    for (const keys::IntSetting* k : {&keys::CountDQSolved, &keys::TotalDQTime, &keys::CurStreakDays,
                                      &keys::MaxStreakDays})
        EXPECT_EQ(k->get(), INT32_MAX) << k->name();
    EXPECT_EQ(keys::BestDQTime.get(), INT32_MAX);
}

TEST_F(Daily, StreaksOverDays) {
    day(5, 1, true);
    day(5, 2, true);
    day(5, 3, true);
    EXPECT_EQ(keys::CurStreakDays.get(), 3);
    EXPECT_EQ(keys::MaxStreakDays.get(), 3);
    day(5, 4, false);
    EXPECT_EQ(keys::CurStreakDays.get(), 0);
    EXPECT_EQ(keys::YesterdayStreakDays.get(), 3);
    day(5, 4, true);
    EXPECT_EQ(keys::CurStreakDays.get(), 4);
    // A day skipped: nothing carries over; the longest streak stays.
    day(5, 6, false);
    EXPECT_EQ(keys::YesterdayStreakDays.get(), 0);
    day(5, 6, true);
    EXPECT_EQ(keys::CurStreakDays.get(), 1);
    EXPECT_EQ(keys::MaxStreakDays.get(), 4);
    EXPECT_EQ(keys::CountDQSolved.get(), 5);
    // Just after midnight the streak of yesterday still carries over.
    clock_.setLocal(2025, 5, 7, 0, 5, 0);
    launch();
    open();
    EXPECT_EQ(keys::YesterdayStreakDays.get(), 1);
}

TEST_F(Daily, NameBoxStoresTheNameOnReturn) {
    DailyLayer* daily = open();
    ASSERT_NE(daily, nullptr);
    tap(266.7f, 200);
    ASSERT_EQ(engine::director().editingTextBox(), daily->nameBox);
    for (int i = 0; i < 5; ++i) engine::director().queueBackspace();
    engine::director().queueTextInput("Ann");
    engine::director().queueTextInput("ナ");
    frame();
    EXPECT_EQ(daily->nameBox->text(), "Annナ");
    EXPECT_EQ(keys::UserName.get(), "human"); // only Return stores it
    engine::director().queueReturn();
    frame();
    EXPECT_EQ(keys::UserName.get(), "Annナ");
}
