// The statistics screen after 31 random Beginner solves played through the
// random screen and 20 completed daily days: the chart holds the last 30
// times with the fastest marked, the row the set's count, average and best,
// the calendar the completed days of its 12 weeks, and the streaks.
#include "screens_fixture.h"

#include <algorithm>
#include <numeric>

#include "app/Keys.h"
#include "app/TextUtil.h"
#include "play/GameLayer.h"
#include "play/History.h"
#include "screens/RandomLayer.h"
#include "screens/StatsLayer.h"

using namespace screenstest;

namespace {

class Stats : public ScreensTest {};

} // namespace

TEST_F(Stats, ChartAndCalendarShowTheKeptHistory) {
    // 31 solves of about 40 to 140 seconds, each time as the solved screen
    // says it; the fastest comes near the end, which the first solve's
    // dropping must not shift.
    std::vector<int> times;
    tap(400, 550);
    wait(0.6);
    ASSERT_NE(screen<RandomLayer>(), nullptr);
    for (int i = 0; i < 31; ++i) {
        tap(400, 1000); // Beginner
        wait(1.2);
        ASSERT_NE(GameLayer::live(), nullptr);
        int spend = i == 25 ? 20 : 40 + (i * 37) % 101;
        clock_.advanceMicros(static_cast<int64_t>(spend) * 1000000);
        solvePuzzle();
        ASSERT_TRUE(GameLayer::live()->modes().has(play::PuzzleMode::Solved));
        times.push_back(GameLayer::live()->session().elapsedSec());
        wait(1.2);
        tap(40, 1360);
        wait(1.2);
        ASSERT_NE(screen<RandomLayer>(), nullptr);
    }
    std::vector<int> kept(times.end() - 30, times.end());
    ASSERT_EQ(play::recentTimes("RB"), kept) << "the store keeps the last 30";

    // 20 completed days within the 12 weeks up to today (2025/01/15), and one
    // day before them that has gone out of the calendar.
    long today = 0;
    ASSERT_TRUE(play::dayNumber(todayStr("/"), &today));
    std::vector<std::string> days;
    play::addCompletedDay(play::dateOfDay(today - 90));
    for (int k = 19; k >= 0; --k) days.push_back(play::dateOfDay(today - 4 * k));
    for (const std::string& d : days) play::addCompletedDay(d);
    keys::CurStreakDays.set(1);
    keys::MaxStreakDays.set(4);

    tap(400, 1235);
    wait(0.7);
    StatsLayer* st = screen<StatsLayer>();
    ASSERT_NE(st, nullptr);
    EXPECT_EQ(st->chosenSet, 0) << "the set last played";
    EXPECT_EQ(st->chartTitle->string(), "Last 30 times: Beginner");

    // The chart: a bar a kept time, as tall as its share of the longest.
    ASSERT_EQ(st->bars.size(), 30u);
    EXPECT_EQ(st->barTimes, kept);
    int longest = *std::max_element(kept.begin(), kept.end());
    for (std::size_t i = 0; i < kept.size(); ++i) {
        float h = st->bars[i]->contentSize().height * st->bars[i]->scaleY();
        EXPECT_NEAR(h, 200.f * kept[i] / longest, 0.5f) << "bar " << i;
        if (i > 0) {
            EXPECT_GT(st->bars[i]->position().x, st->bars[i - 1]->position().x);
        }
    }
    int fastest = *std::min_element(kept.begin(), kept.end());
    EXPECT_EQ(kept[24], fastest);
    EXPECT_EQ(st->bestBar, 24) << "the 26th solve, the 25th kept";
    EXPECT_NE(st->bars[st->bestBar]->color(), st->bars[0]->color());
    EXPECT_EQ(st->bestLabel->string(), "best " + secToMinSecString(fastest));

    // The set's row: count of every solve, their average and the best.
    int total = std::accumulate(times.begin(), times.end(), 0);
    EXPECT_EQ(st->rowLabels[0]->string(),
              "N: 31, ave: " + secToMinSecString(total / 31) + ", best: " + secToMinSecString(fastest));

    // The calendar: the 20 days filled, none other; it ends today.
    int filled = 0;
    for (std::size_t i = 0; i < st->dayCells.size(); ++i) {
        bool want = std::find(days.begin(), days.end(), st->cellDates[i]) != days.end();
        EXPECT_EQ(st->cellFilled[i], want) << st->cellDates[i];
        filled += st->cellFilled[i];
        if (i > 0) {
            EXPECT_EQ(st->dayCells[i]->color() == st->dayCells[i - 1]->color(), want == st->cellFilled[i - 1]);
        }
    }
    EXPECT_EQ(filled, 20);
    EXPECT_EQ(st->cellDates.back(), todayStr("/"));
    EXPECT_EQ(st->streakLabel->string(), "Current streak: 1 days");
    EXPECT_EQ(st->longestLabel->string(), "Longest streak: 4 days");

    // Another set's chart, with no solve yet.
    tap(400, 1245 - 52 * 2);
    EXPECT_EQ(st->chosenSet, 2);
    EXPECT_TRUE(st->bars.empty());
    ASSERT_NE(st->noTimes, nullptr);
    EXPECT_EQ(st->noTimes->string(), "No solves yet");
    key(engine::Key::Back);
    wait(0.7);
    EXPECT_NE(screen<RandomLayer>(), nullptr);
}
