// What the puzzle screen asks of the rest of the game, in one place: puzzle
// sources, the daily challenge, the ads kit, the screens below it and the
// screens it opens. Keeps GameLayer readable and lets each link follow its
// owner's header.
#pragma once

#include <functional>
#include <string>

namespace play {

// Puzzle i of the active pack list (g.list); empty when out of range.
std::string packQuestion(int i);

// Ad slots (names in app/Global.h).
bool adReady(const char* slot);
void adShow(const char* slot);
void adPrepare(const char* slot);

// Screens below the puzzle screen. The level and random screens register
// their refreshers here when they are created (and clear them when left).
struct BelowScreenHooks {
    std::function<void()> levelUpdateAllQuestions;  // level screen: locks and checks
    std::function<void()> levelUpdateProgress;      // level screen: progress line
    std::function<void()> randomUpdateStatistics;   // random screen: statistics lines
    std::function<void()> randomUpdateRank;         // random screen: rank line
};
BelowScreenHooks& belowScreenHooks();
void refreshLevelScreenQuestions();   // after a pack solve
void refreshLevelScreenOnBack();
void refreshRandomScreen(bool rankChanged);

// Screens the puzzle screen opens.
void pushHelpScreen();       // move-in from the right, 0.5 s
void pushSettingsScreen();   // vertical flip, 1 s

}  // namespace play
