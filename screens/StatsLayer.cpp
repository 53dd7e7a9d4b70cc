/*
 * Draws solving statistics from the play history and the stored keys. init lays out one tappable
 * row per set, makes the empty chart node, adds the calendar and then calls chooseSet for the
 * starting set. A tap on a row calls chooseSet again, which throws away the row frame and
 * everything under chart_ and rebuilds them, while the rows and the calendar stay as they were
 * built. The public pointers and vectors mirror the nodes on the screen, so they have to be reset
 * together with them.
 */
#include "screens/StatsLayer.h"

#include <algorithm>

#include "app/Builders.h"
#include "app/Global.h"
#include "app/Keys.h"
#include "app/PuzzleChoice.h"
#include "app/TextUtil.h"
#include "app/Texts.h"
#include "engine/Director.h"
#include "engine/Engine.h"
#include "play/GameTexts.h"
#include "play/History.h"
#include "play/Statistics.h"
#include "screens/ScreenParts.h"

using namespace engine;

namespace {

// Indexed by set number, as is the run of texts from SetBeginner to SetRank, so both must keep the
// same order.
const char* const kSuffix[StatsLayer::kSets] = {"RB", "RE", "RN", "RH", "RF", "RR"};

const char* setLabelText(int set, bool jpn) {
    return text(textAfter(Text::SetBeginner, set, Text::SetRank), jpn);
}
const char* titleText(bool jpn) { return text(Text::StatisticsTitle, jpn); }
std::string chartText(int set, bool jpn) {
    return textf(Text::LastTimes, jpn, {setLabelText(set, jpn)});
}
const char* noTimesText(bool jpn) { return text(Text::NoSolvesYet, jpn); }
std::string bestText(int sec, bool jpn) { return textf(Text::BestTime, jpn, {secToMinSecString(sec)}); }
const char* calendarText(bool jpn) { return text(Text::CalendarTitle, jpn); }
std::string streakText(int days, bool jpn) {
    return textf(Text::CurrentStreakDays, jpn, {std::to_string(days)});
}
std::string longestText(int days, bool jpn) {
    return textf(Text::LongestStreakDays, jpn, {std::to_string(days)});
}

// Row s is centred at 1245 - 52 * s, which puts the last of the six at 985.
constexpr float kRowTop = 1245, kRowStep = 52, kRowSize = 28;
// The chart: 30 slots across, bars up to kChartH tall.
constexpr float kChartX = 70, kChartW = 660, kChartY = 650, kChartH = 200;
constexpr Color3B kBarColor{0, 150, 120};
constexpr Color3B kBestColor{230, 110, 0};
constexpr Color3B kBestHatch{120, 50, 0};
// The calendar: a column a week, Monday at the top.
constexpr float kDayCell = 36, kDayStep = 44, kCalTop = 515;
constexpr Color3B kDayDone{0, 150, 120};
constexpr Color3B kDayOpen{224, 224, 224};

} // namespace

std::unique_ptr<Scene> StatsLayer::createScene() { return screens::sceneWith<StatsLayer>(); }

std::unique_ptr<StatsLayer> StatsLayer::create() {
    auto layer = std::make_unique<StatsLayer>();
    if (!layer->init()) return nullptr;
    return layer;
}

void StatsLayer::addTexts(screens::TextSet& set, bool jpn) {
    set.add(screens::kTitleSize, titleText(jpn));
    for (int s = 0; s < kSets; ++s) {
        set.add(kRowSize, setLabelText(s, jpn));
        set.add(kRowSize, chartText(s, jpn));
    }
    set.add(kRowSize, noTimesText(jpn));
    // 24 is the font size chooseSet gives bestLabel; the two must change together.
    set.add(24, bestText(0, jpn));
    set.add(kRowSize, calendarText(jpn));
    // The number of days varies, so kNumberChars goes in with the sample text for 0.
    set.add(kRowSize, streakText(0, jpn) + screens::kNumberChars);
    set.add(kRowSize, longestText(0, jpn));
}

bool StatsLayer::init() {
    bool jpn = keys::langJpn.get() != 0;
    screens::addBackground(this, g_bgColor, -2);
    screens::addTitleBar(this, g_titleBarColor, titleText(jpn), 1);
    auto* back = addChild(ButtonGroup::create(), 2);
    back->setPosition(0, 0);
    if (auto b = screens::iconButton("arrow_back_black.png", "arrow_back_white.png", 40, 1360, 60, [this] { doBack(); }))
        back->addButton(std::move(b));

    // One row a set; a tap shows its chart.
    rows_ = addChild(ButtonGroup::create(), 0);
    rows_->setPosition(0, 0);
    for (int s = 0; s < kSets; ++s) {
        auto b = ImageButton::create("white-800x90.png", "white-800x90-pushed.png", [this, s](Button*) { chooseSet(s); });
        // A row without its button gets no labels either, and its rowLabels entry stays null.
        if (!b) continue;
        // Squeezes the height only, to 48 of the 52 units of a row, so 4 stay free between
        // neighbours.
        b->setScale(1, (kRowStep - 4) / b->contentSize().height);
        b->setPosition(400, kRowTop - kRowStep * s);
        ImageButton* raw = rows_->addButton(std::move(b));
        float y = kRowTop - kRowStep * s;
        addLabelLeft(this, setLabelText(s, jpn), Vec2(30, y), Color3B::black(), kRowSize, 1);
        int n = 0, total = 0, best = 0;
        getStatistics(kSuffix[s], n, total, best);
        // The test on n also guards the division. The average drops its fraction: 3 solves
        // totalling 377 seconds give 125. Set 5 is the rank, which has a line of its own form.
        std::string line = n > 0 ? play::statisticsLine(n, total / n, best, s == 5, jpn) : std::string("N: 0");
        rowLabels[s] = addLabelRight(this, line, Vec2(770, y), Color3B::black(), kRowSize - 4, 1);
        (void)raw;
    }
    // Must exist before chooseSet runs below, since that empties it and hangs the chart on it.
    chart_ = addChild(Node::create(), 1);
    buildCalendar(jpn);
    // The chart of the set last chosen on the random screen, else Beginner
    // (a pack or a pasted puzzle chosen since counts as neither).
    int set = 0;
    for (int s = 0; s < kSets; ++s)
        if (previousSet().statPostFix == kSuffix[s]) set = s;
    chooseSet(set);

    screens::onBackKey(this, [this] { doBack(); });
    return true;
}

void StatsLayer::chooseSet(int set) {
    // Out of range leaves the present chart standing and keeps kSuffix from being read past its
    // ends.
    if (set < 0 || set >= kSets) return;
    bool jpn = keys::langJpn.get() != 0;
    chosenSet = set;
    // The chosen row is framed: not its colour alone.
    if (rowFrame_) rowFrame_->removeFromParent();
    float y = kRowTop - kRowStep * set;
    auto frame = Node::create();
    // The node sits at the frame's lower left corner, half a row below the row's centre: 1245 - 24
    // = 1221 for set 0.
    frame->setPosition(4, y - (kRowStep - 4) / 2);
    addFrame(frame.get(), Size(792, kRowStep - 4), g_cursorFrameColor, 4, 0);
    rowFrame_ = addChild(std::move(frame), 1);

    // bars, bestLabel, noTimes and chartTitle point at children of this node, so they are cleared
    // or replaced along with them.
    chart_->removeAllChildren();
    bars.clear();
    barTimes.clear();
    bestBar = -1;
    bestLabel = nullptr;
    noTimes = nullptr;
    chartTitle = addLabelLeft(chart_, chartText(set, jpn), Vec2(kChartX - 40, kChartY + kChartH + 60), Color3B::black(),
                              kRowSize, 1);
    // Centred one unit under kChartY and 2 high, so its upper edge is where the bars stand.
    addRectSprite(chart_, Color3B::black(), Vec2(kChartX + kChartW / 2, kChartY - 1), kChartW, 2, 1);
    std::vector<int> times = play::recentTimes(kSuffix[set]);
    if (times.empty()) {
        noTimes = addLabel(chart_, noTimesText(jpn), Vec2(kChartX + kChartW / 2, kChartY + kChartH / 2), Color3B::black(),
                           kRowSize, 1);
        // The code below needs at least one time, for the minimum and maximum and for bestBar as
        // an index; here bestBar stays -1.
        return;
    }
    int longest = *std::max_element(times.begin(), times.end());
    int fastest = *std::min_element(times.begin(), times.end());
    // Searched from the newest end, so the latest of equal times wins: 90, 75, 75 gives index 2.
    for (int i = static_cast<int>(times.size()) - 1; i >= 0 && bestBar < 0; --i)
        if (times[i] == fastest) bestBar = i;
    const float slot = kChartW / play::kKeptTimes, w = slot * 0.7f;
    for (int i = 0; i < static_cast<int>(times.size()); ++i) {
        // Heights are relative to the longest time shown: with a longest of 300 seconds, 90
        // seconds give 200 * 90 / 300 = 60. Very short times still get 4 units, and max(1,
        // longest) avoids dividing by zero when all times are 0.
        float h = std::max(4.f, kChartH * times[i] / std::max(1, longest));
        // Sprites are placed by their middle, so half the height is added to stand the bar on the
        // base line.
        Vec2 c(kChartX + slot * (i + 0.5f), kChartY + h / 2);
        bool best = i == bestBar;
        Sprite* bar = addRectSprite(chart_, best ? kBestColor : kBarColor, c, w, h, 2);
        // The best bar is hatched and named, not only coloured.
        if (best) addHatch(bar, Size(w, h), kBestHatch, true, 8, 1);
        bars.push_back(bar);
        barTimes.push_back(times[i]);
    }
    // The best's time over the chart, a line down to its bar.
    float x = kChartX + slot * (bestBar + 0.5f);
    // The same formula as the bar's height, so that the line ends exactly at the top of the bar.
    float top = kChartY + std::max(4.f, kChartH * fastest / std::max(1, longest));
    bestLabel = addLabel(chart_, bestText(fastest, jpn), Vec2(x, kChartY + kChartH + 16), Color3B::black(), 24, 3);
    float half = bestLabel->contentSize().width / 2;
    // Keeps the whole label at least 10 from the screen's sides: the first bar is at 81, but a
    // label 200 wide moves to 110. The line below keeps the bar's own x.
    bestLabel->setPositionX(std::clamp(x, 10 + half, 790 - half));
    addRectSprite(chart_, kBestHatch, Vec2(x, (top + kChartY + kChartH + 4) / 2), 2, kChartY + kChartH + 4 - top, 1);
}

void StatsLayer::buildCalendar(bool jpn) {
    addLabelLeft(this, calendarText(jpn), Vec2(30, kCalTop + 40), Color3B::black(), kRowSize, 1);
    std::string today = todayStr("/");
    long now = 0;
    // If today's date cannot be read, the heading stands alone, without cells or streaks.
    if (!play::dayNumber(today, &now)) return;
    std::vector<std::string> done = play::completedDays(today);
    // Steps back to the Monday of this week. Day 0 gives (0 + 3) % 7 = 3 days back; day 4, a
    // Monday, gives 0.
    long monday = now - (now + 3) % 7;  // 1970/01/01 was a Thursday
    // Eleven weeks earlier, so the current week fills the twelfth and last column.
    long first = monday - 7 * 11;
    const float left = 400 - kDayStep * 6;
    for (int w = 0; w < 12; ++w)
        for (int d = 0; d < 7; ++d) {
            long day = first + 7 * w + d;
            // Days still to come get no cell, which makes the last week shorter: on a Wednesday
            // there are 77 + 3 = 80 cells.
            if (day > now) continue;
            std::string date = play::dateOfDay(day);
            // Compared as text, so completedDays and dateOfDay have to write a date in the same
            // form.
            bool filled = std::find(done.begin(), done.end(), date) != done.end();
            Vec2 c(left + kDayStep * w, kCalTop - kDayStep * d - kDayCell / 2);
            Sprite* cell = addRectSprite(this, filled ? kDayDone : kDayOpen, c, kDayCell, kDayCell, 1);
            // A done day carries a tick of a frame too, and today its own frame.
            if (filled) addFrame(cell, Size(kDayCell, kDayCell), Color3B(0, 90, 70), 3, 1);
            if (day == now) addFrame(cell, Size(kDayCell, kDayCell), Color3B::black(), 3, 2);
            // The three vectors grow together, so one index names the same day in each of them.
            dayCells.push_back(cell);
            cellDates.push_back(date);
            cellFilled.push_back(filled);
        }
    float y = kCalTop - kDayStep * 7 - 20;
    // Both streaks are read from the stored keys, not counted from the cells above.
    streakLabel = addLabelLeft(this, streakText(keys::CurStreakDays.get(), jpn), Vec2(30, y), Color3B::black(), kRowSize, 1);
    longestLabel =
        addLabelLeft(this, longestText(keys::MaxStreakDays.get(), jpn), Vec2(430, y), Color3B::black(), kRowSize, 1);
}

void StatsLayer::doBack() { director().popScene(); }
