// The daily questions screen: today's ten puzzles with a check mark and the
// time spent on each, the day's total, and the daily statistics (streaks,
// completed days, average and best total time). The player names
// themselves in the name box and posts the statistics with the rank button.
// Pushed by the top screen; built anew at every opening, so the date check
// runs each time.
#pragma once

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "app/PuzzleChoice.h"
#include "engine/Button.h"
#include "engine/Label.h"
#include "engine/Node.h"
#include "engine/Sprite.h"
#include "engine/TextBox.h"

namespace screens {
class TextSet;
}

class DailyLayer : public engine::Layer {
public:
    static constexpr int kQuestions = 10;

    static std::unique_ptr<engine::Scene> createScene();
    static std::unique_ptr<DailyLayer> create();

    // Today's set as the screen opens it: "UserName" defaulted, a new day's
    // reset, generation of missing questions started (startDailyQuestions),
    // today's record ('0' a solved question) put in `record`, stored and
    // flushed. With wait, the questions are all made before it returns
    // (tools and tests; the screen shows them as they arrive). False when
    // a question is not there.
    static bool openTodaysSet(std::string& record, bool wait = true);
    // The streak roll-over when "CurStreakDate" is not today.
    static void rollStreaks();
    // Daily question i of today's `record` as this screen opens it; its level
    // and statistics suffix are the previous set's (app/PuzzleChoice.h).
    static PuzzleChoice questionChoice(int i, const std::string& record);
    // Adds the texts this screen shows in that language, at their sizes.
    static void addTexts(screens::TextSet& set, bool jpn);
    // Adds the names of the pictures this screen shows besides the title bar.
    static void addPictures(std::vector<std::string>& names);

    // Today's record as playing left it (what the puzzle screen opened from
    // here reports); the check marks follow when the screen is next shown.
    void takeRecord(const std::string& record) { *record_ = record; }
    void updateCheckMarks();
    void updateStatistics();
    void onItemClicked(int i);
    void doRank();
    void editBoxReturn(engine::TextBox* box);
    void doBack();

    void onEntranceFinished() override;
    void update(float dt);

    engine::Label* titleLabel = nullptr;
    std::array<engine::Label*, 6> captions{};
    std::array<engine::Label*, 6> values{};
    std::array<engine::ImageButton*, kQuestions> questionBtns{};
    std::array<engine::Sprite*, kQuestions> checks{};
    std::array<engine::Label*, kQuestions> timeLabels{};
    engine::Label* totalLabel = nullptr;
    engine::TextBox* nameBox = nullptr;
    engine::ImageButton* rankBtn = nullptr;

private:
    bool init();
    void buildQuestion(engine::ButtonGroup* menu, int i);
    // The miniatures of the questions made since the last look.
    void showArrivedQuestions();
    bool allShown() const;
    std::array<bool, kQuestions> shown_{};
    // Today's record, shared with the change handler of the puzzle screen
    // opened from here, which may outlive this screen.
    std::shared_ptr<std::string> record_ = std::make_shared<std::string>();
};
