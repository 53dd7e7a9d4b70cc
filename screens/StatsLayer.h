// The statistics screen, opened from the random screen and the daily
// screen: per random set (Beginner..Extreme, Rank) its count, average and
// best; a chart of the chosen set's last 30 solving times with the best
// marked; and a calendar of the last 12 weeks of daily questions, each day
// whose ten questions were all solved filled, with the streaks.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/Button.h"
#include "engine/Label.h"
#include "engine/Node.h"
#include "engine/Sprite.h"

namespace screens {
class TextSet;
}

class StatsLayer : public engine::Layer {
public:
    static std::unique_ptr<engine::Scene> createScene();
    static std::unique_ptr<StatsLayer> create();
    static void addTexts(screens::TextSet& set, bool jpn);

    // Shows the chart of random set 0..5 (Beginner..Extreme, Rank).
    void chooseSet(int set);
    void doBack();

    // What the screen draws, for the tests to read.
    static constexpr int kSets = 6;
    engine::Label* rowLabels[kSets] = {};   // "N: 3, ave: 2:05, best: 1:40" (the rank: its grade)
    int chosenSet = 0;
    engine::Label* chartTitle = nullptr;
    std::vector<engine::Sprite*> bars;      // one a solve, oldest first, height from its time
    std::vector<int> barTimes;              // the seconds each bar stands for
    int bestBar = -1;                       // the bar of the fastest (the latest of equals)
    engine::Label* bestLabel = nullptr;
    engine::Label* noTimes = nullptr;       // when the set has no solve yet
    std::vector<engine::Sprite*> dayCells;  // 12 weeks, oldest first, Monday to Sunday; up to today
    std::vector<std::string> cellDates;     // the day of each cell
    std::vector<bool> cellFilled;           // its ten questions all solved
    engine::Label* streakLabel = nullptr;
    engine::Label* longestLabel = nullptr;

private:
    bool init();
    void buildCalendar(bool jpn);
    engine::Node* chart_ = nullptr;
    engine::ButtonGroup* rows_ = nullptr;
    engine::Node* rowFrame_ = nullptr;
};
