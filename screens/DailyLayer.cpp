/*
 * Shows the day's ten questions with the streak statistics, keeping its state in the keys store.
 * init() first has openTodaysSet() reset or reload the day, then rollStreaks() settle yesterday's
 * streak, and builds the labels and buttons. After that update() drives the making of missing
 * questions and draws them as they arrive; a click opens a puzzle once all are drawn.
 * updateCheckMarks() runs when an entrance has finished, reads the record the puzzle screen
 * reported back and books the day when all ten are solved, which relies on the streak roll-over
 * done before.
 */
#include "screens/DailyLayer.h"

#include <algorithm>

#include "app/Builders.h"
#include "app/Global.h"
#include "app/PuzzleChoice.h"
#include "app/Keys.h"
#include "app/TextUtil.h"
#include "app/Texts.h"
#include "engine/Director.h"
#include "engine/Engine.h"
#include "engine/Store.h"
#include "online/WebServices.h"
#include "online/IMListener.h"
#include "play/History.h"
#include "play/OpenPuzzle.h"
#include "play/Progress.h"
#include "puzzles/DailyQuestions.h"
#include "puzzles/PuzzleJob.h"
#include "screens/PuzzleLinks.h"
#include "screens/ScreenParts.h"

using namespace engine;

namespace {
constexpr Color3B kGivenGrey{160, 160, 160};
constexpr float kStatY[6] = {1200, 1150, 1100, 1050, 1000, 950};
constexpr float kMiniCell = 10.67f, kMiniSquare = 8.53f;
constexpr float kStatSize = 32, kTotalSize = 28;
constexpr const char* kBackIcon = "arrow_back_black.png";
constexpr const char* kBackIconPushed = "arrow_back_gray.png";
constexpr const char* kRankIcon = "rank.png";
constexpr const char* kRankIconPushed = "rank-pushed.png";
constexpr const char* kQuestionFrame = "rect_white.png";
constexpr const char* kQuestionFramePushed = "rect_gray.png";
constexpr const char* kCheckMark = "check_black_white.png";
constexpr const char* kNameBox = "input.png";

const char* titleText(bool jpn) { return text(Text::DailyTitle, jpn); }
std::string daysText(int n, bool jpn) { return textf(Text::Days, jpn, {std::to_string(n)}); }
const char* totalPrefix(bool jpn) { return text(Text::TotalTime, jpn); }

const char* captionText(int line, bool jpn) {
    return text(textAfter(Text::CurrentStreak, line, Text::BestTotalTime), jpn);
}

bool japanese() { return keys::langJpn.get() != 0; }
} // namespace

std::unique_ptr<Scene> DailyLayer::createScene() { return screens::sceneWith<DailyLayer>(); }

std::unique_ptr<DailyLayer> DailyLayer::create() {
    auto layer = std::make_unique<DailyLayer>();
    layer->init();
    return layer;
}

// The stored date decides between a reset and a reload. Both branches leave g_dailyQuestions with
// ten entries and `record` filled, and only then is the making of missing questions started.
bool DailyLayer::openTodaysSet(std::string& record, bool wait) {
    pumpDailyQuestions(0);  // a set made since the last opening is stored first
    if (keys::UserName.get().empty()) keys::UserName.set(keys::kDefaultUserName);
    std::string today = todayStr("/");
    if (keys::today.get() != today) {
        // A new day: yesterday's questions, times and marks go. "today" is
        // stored with the new questions, once all ten are made.
        g_dailyQuestions.assign(kQuestions, std::string());
        for (int i = 0; i < kQuestions; ++i) keys::solvingTime(i).set(0);
        play::dropDailyProgress();
        record = std::string(kQuestions, '-');
    } else {
        // Same day: the questions come back from the store, and an empty stored record is taken as
        // ten unsolved marks.
        g_dailyQuestions.resize(kQuestions);
        for (int i = 0; i < kQuestions; ++i) g_dailyQuestions[i] = keys::todayQ(i).get();
        record = keys::recDaily.get();
        if (record.empty()) record = std::string(kQuestions, '-');
    }
    startDailyQuestions(today);
    if (wait) finishDailyQuestions();
    keys::recDaily.set(record);
    keys::store().flush();
    // A question that is there has 81 characters; without wait the answer is false while one is
    // still being made.
    for (const std::string& p : g_dailyQuestions)
        if (p.size() != 81) return false;
    return true;
}

// Moves a streak that ended yesterday into the Yesterday keys and clears the current one, so that
// updateCheckMarks() can add one to it. With the set solved on day 4 at a streak of 3, opening on
// day 5 saves 3 and solving that day gives 4. If day 5 is not solved, opening on day 6 finds
// neither date equal to day 5 and the saved streak becomes 0.
void DailyLayer::rollStreaks() {
    std::string today = todayStr("/");
    if (keys::CurStreakDate.get() == today) return;
    std::string y = yesterdayStr();
    if (keys::CurStreakDate.get() == y) {
        keys::YesterdayStreakDays.set(keys::CurStreakDays.get());
        // On a second opening the same day CurStreakDate is already empty, but the saved date is
        // still yesterday. This test then keeps the saved streak, which would otherwise be wiped.
        keys::YesterdayStreakDate.set(y);
    } else if (keys::YesterdayStreakDate.get() != y) {
        keys::YesterdayStreakDays.set(0);
        keys::YesterdayStreakDate.set(y);
    }
    keys::CurStreakDays.set(0);
    keys::CurStreakDate.set("");
    keys::store().flush();
}

PuzzleChoice DailyLayer::questionChoice(int i, const std::string& record) {
    PuzzleChoice c;
    c.mode = GameMode::Daily;
    c.title = text(Text::DailyPuzzleTitle, japanese());
    c.recKey = keys::recDaily.name();
    c.packRec = record;
    c.qix = i;
    c.difficulty = previousSet().difficulty;
    c.statPostFix = previousSet().statPostFix;
    return c;
}

void DailyLayer::addTexts(screens::TextSet& set, bool jpn) {
    set.add(screens::kTitleSize, titleText(jpn));
    for (int line = 0; line < 6; ++line) set.add(kStatSize, captionText(line, jpn));
    // The real count is not known here, so the wording goes in with a sample 0 and the characters
    // that numbers need.
    set.add(kStatSize, daysText(0, jpn) + screens::kNumberChars);
    set.add(kTotalSize, totalPrefix(jpn) + std::string(screens::kNumberChars));
    set.add(screens::kStatisticsButtonSize, screens::statisticsButtonText(jpn));
}

void DailyLayer::addPictures(std::vector<std::string>& names) {
    for (const char* n : {kBackIcon, kBackIconPushed, kRankIcon, kRankIconPushed, kQuestionFrame, kQuestionFramePushed,
                          kCheckMark, kNameBox, screens::kStatisticsCard, screens::kStatisticsCardPushed})
        names.push_back(n);
}

bool DailyLayer::init() {
    // The result is not used: questions that are not there yet are drawn later from update().
    openTodaysSet(*record_, false);
    rollStreaks();

    bool jpn = japanese();
    screens::addBackground(this, g_bgColor, -2);
    titleLabel = screens::addTitleBar(this, g_titleBarColor, titleText(jpn), 1);

    for (int line = 0; line < 6; ++line) {
        captions[line] =
            addLabelRight(this, captionText(line, jpn), Vec2(400, kStatY[line]), Color3B::black(), kStatSize, 1);
        values[line] = addLabelLeft(this, "", Vec2(400, kStatY[line]), Color3B::black(), kStatSize, 1);
    }

    auto* menu = addChild(ButtonGroup::create(), 2);
    menu->setPosition(0, 0);
    if (auto b = screens::iconButton(kBackIcon, kBackIconPushed, 40, 1360, 60, [this] { doBack(); }))
        menu->addButton(std::move(b));
    if (auto b = screens::iconButton(kRankIcon, kRankIconPushed, 533.3f, 200, 114.3f, [this] { doRank(); }))
        rankBtn = menu->addButton(std::move(b));
    screens::addStatisticsButton(menu, Vec2(620, 400.6f), jpn, [] { screens::openStatistics(); });
    for (int i = 0; i < kQuestions; ++i) buildQuestion(menu, i);
    // Has to come after the buttons are built, since the miniatures are added as their children
    // and an entry without a button is passed over.
    showArrivedQuestions();  // those of an earlier opening today; the rest as they are made

    totalLabel = addLabelLeft(this, "", Vec2(50, 400.6f), Color3B::black(), kTotalSize, 1);

    updateStatistics();

    if (auto box = TextBox::create(Size(266.7f, 72), kNameBox)) {
        box->setFont("Arial", 32);
        box->setFontColor(Color3B::black());
        box->setText(keys::UserName.get());
        box->setPosition(266.7f, 200);
        box->setOnReturn([this](TextBox* tb) { editBoxReturn(tb); });
        nameBox = addChild(std::move(box), 2);
    }

    screens::onBackKey(this, [this] { doBack(); });
    scheduleUpdate([this](float dt) { update(dt); });
    online::reportScreen("Sudoku.DailyLayer");
    return true;
}

void DailyLayer::buildQuestion(ButtonGroup* menu, int i) {
    // Two rows of five: i = 7 gives j = 1 and k = 2, so the button sits at (88 + 312, 775 - 215) =
    // (400, 560).
    int j = i / 5, k = i % 5;
    Vec2 at(88 + 156.0f * k, 775 - 215.0f * j);
    auto b = ImageButton::create(kQuestionFrame, kQuestionFramePushed, [this, i](Button*) { onItemClicked(i); });
    if (!b) return;
    b->setScale(1.38125f);
    b->setPosition(at);
    questionBtns[i] = menu->addButton(std::move(b));
    checks[i] = addSprite(this, kCheckMark, at, 156, 156, 3);
    if (checks[i]) checks[i]->setVisible(false);
    // The zero time is a placeholder until updateCheckMarks() writes the stored one.
    timeLabels[i] = addLabel(this, "#" + std::to_string(i + 1) + ":  00:00", Vec2(at.x, at.y + 88), Color3B::black(),
                             28, 1);
}

void DailyLayer::showArrivedQuestions() {
    for (int i = 0; i < kQuestions; ++i) {
        // This runs again each frame while questions are missing; shown_ keeps a miniature's
        // squares from being added twice.
        if (shown_[i] || !questionBtns[i] || dailyQuestion(i).size() != 81) continue;
        shown_[i] = true;
        const std::string puzzle = dailyQuestion(i);
        for (int cell = 0; cell < 81; ++cell) {
            if (puzzle[cell] < '1' || puzzle[cell] > '9') continue;
            // The text runs row by row: cell 80 is row 8, column 8, placed at about (90.7, 90.7)
            // on the button. Half a cell, 5.33, is the offset in both directions.
            int r = cell / 9, c = cell % 9;
            addRectSprite(questionBtns[i], kGivenGrey, Vec2(5.33f + kMiniCell * c, kMiniCell * (r + 0.5f)), kMiniSquare,
                          kMiniSquare, 1);
        }
    }
}

bool DailyLayer::allShown() const {
    return std::all_of(shown_.begin(), shown_.end(), [](bool b) { return b; });
}

void DailyLayer::updateStatistics() {
    bool jpn = japanese();
    auto days = [jpn](int n) { return daysText(n, jpn); };
    values[0]->setString(days(keys::CurStreakDays.get()));
    values[1]->setString(days(keys::YesterdayStreakDays.get()));
    values[2]->setString(days(keys::MaxStreakDays.get()));
    int count = keys::CountDQSolved.get();
    values[3]->setString(std::to_string(count));
    // The average divides by the count, so with no completed day both times read N/A.
    if (count > 0) {
        values[4]->setString(secToMinSecString(keys::TotalDQTime.get() / count));
        values[5]->setString(secToMinSecString(keys::BestDQTime.get()));
    } else {
        values[4]->setString("N/A");
        values[5]->setString("N/A");
    }
}

void DailyLayer::updateCheckMarks() {
    int solved = 0;
    for (int i = 0; i < kQuestions; ++i) {
        // A record shorter than ten counts its absent marks as unsolved instead of being read past
        // its end.
        bool done = i < static_cast<int>(record_->size()) && (*record_)[i] == '0';
        if (checks[i]) checks[i]->setVisible(done);
        solved += done ? 1 : 0;
    }
    int total = 0;
    for (int i = 0; i < kQuestions; ++i) {
        int t = keys::solvingTime(i).get();
        timeLabels[i]->setString("#" + std::to_string(i + 1) + ":  " + secToMinSecString(t));
        // The sum stops at the limit of the type rather than overflowing.
        total = keys::saturatingAdd(total, t);
    }
    totalLabel->setString(totalPrefix(japanese()) + secToMinSecString(total));

    std::string today = todayStr("/");
    // The date test books a day once: the first pass sets CurStreakDate to today, and later
    // entrances with all ten solved skip the block. Without it each return to the screen would add
    // another completed day and its time.
    if (solved == kQuestions && keys::CurStreakDate.get() != today) {
        const int days = keys::saturatingAdd(keys::YesterdayStreakDays.get(), 1);
        if (keys::MaxStreakDays.get() < days) keys::MaxStreakDays.set(days);
        keys::CurStreakDate.set(today);
        keys::CurStreakDays.set(days);
        keys::CountDQSolved.add(1);
        play::addCompletedDay(today);
        keys::TotalDQTime.add(total);
        int best = keys::BestDQTimeForUpdate.get();
        // A negative best means no time is stored yet, so the first total is taken whatever it is.
        if (best < 0 || total < best) keys::BestDQTimeForUpdate.set(total);
        keys::store().flush();
        // The labels were filled before these keys changed.
        updateStatistics();
    }
}

void DailyLayer::onItemClicked(int i) {
    // Only the whole set is stored, with its day: until then a question
    // played would count for no day.
    if (!allShown()) return;
    // The puzzle screen tells what playing changed: the record after a solve.
    std::weak_ptr<std::string> kept = record_;
    // The handler holds the record weakly: if this screen has gone by the time it is called,
    // lock() gives null and nothing is written.
    play::pushPuzzleScreen(screens::puzzleLinks(), questionChoice(i, *record_), [kept](const PuzzleChoice& c) {
        if (auto r = kept.lock()) *r = c.packRec;
    });
}

void DailyLayer::doRank() { online::doRank(); }

void DailyLayer::editBoxReturn(TextBox* box) {
    if (box) keys::UserName.set(box->text());
}

void DailyLayer::doBack() { director().popScene(); }

// Also covers the return from a puzzle screen, so solving the last question is noticed here and
// not in the change handler, which only replaces the record.
void DailyLayer::onEntranceFinished() { updateCheckMarks(); }

void DailyLayer::update(float) {
    if (!allShown()) {
        // Pumping comes before drawing, so a question finished in this frame's slice is shown at
        // once.
        pumpDailyQuestions(PuzzleJob::kFrameStepMicros);
        showArrivedQuestions();
        engine::director().stayAwake();
    }
    showBannerWhenReady();
}
