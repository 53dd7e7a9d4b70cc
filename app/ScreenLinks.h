// How a lower folder reaches a screen above it. The screens implement these
// interfaces and register themselves in `g` (app/Global.h); the puzzle
// screen, the ad listener and the settings screen call them there without
// knowing the screens' classes. The screens the puzzle screen opens are
// reached through screenOpeners(), filled once at start-up.
#pragma once

#include <functional>

// A screen that can be paid the coins of a rewarded video.
class RewardTarget {
public:
    // Adds the reward's coins and shows the new balance.
    virtual void onRewarded() = 0;

protected:
    ~RewardTarget() = default;
};

// The top screen (g.topLayer).
class TopView : public RewardTarget {
protected:
    ~TopView() = default;
};

// The pack list (g.packLayer), refreshed by the level screen when it is left.
class PackView {
public:
    virtual void updateProgress() = 0;

protected:
    ~PackView() = default;
};

// The level screen (g.levelLayer), refreshed by the puzzle screen.
class LevelView : public RewardTarget {
public:
    virtual void updateAllQuestions() = 0; // locks and solved marks of the list
    virtual void updateProgress() = 0;     // the progress line

protected:
    ~LevelView() = default;
};

// The random puzzles screen (g.randomLayer), refreshed by the puzzle screen.
class RandomView {
public:
    virtual void updateStatistics() = 0; // the statistics lines
    virtual void updateRank() = 0;       // the rank line

protected:
    ~RandomView() = default;
};

// The puzzle screen (g.gameLayer).
class GameView : public RewardTarget {
public:
    // The settings screen above it was left: take the new settings.
    virtual void onSettingsClosed() = 0;
    // The game went to the background (the page hidden, the window
    // minimised): the puzzle pauses as its pause button does, so the clock
    // stops and the record is saved with it.
    virtual void pauseForBackground() = 0;

protected:
    ~GameView() = default;
};

// Screens opened from below the screens folder. Empty functions do nothing.
struct ScreenOpeners {
    std::function<void()> pushHelp;     // the help screens, move-in from the right, 0.5 s
    std::function<void()> pushSettings; // the settings screen, vertical flip, 1 s
};
ScreenOpeners& screenOpeners();
