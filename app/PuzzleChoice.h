// The puzzle chosen to play, as a value: what a screen hands to the puzzle
// screen when it opens it. The puzzle screen and its session keep their own
// copy; what changes in it while playing (the question after "next", the
// pack's or the day's record after a solve) goes back to the screen that
// chose it through the change handler given with it.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "app/Global.h"

struct PuzzleChoice {
    GameMode mode = GameMode::Pack;
    int32_t difficulty = 0;   // 1..5 Beginner..Extreme; 1 for rank games; a pack's level
    std::string title;        // the set's name on the puzzle screen
    std::string statPostFix;  // suffix of the set's statistics keys ("RB".."RR", a pack's, "RC")
    std::string recKey;       // settings key of the pack's record ("recDaily" for the daily set)
    std::string pageKey;      // settings key of the level screen's last page
    std::string qixKey;       // settings key of the pack's last started question
    std::string packRec;      // the pack's or today's daily record
    const char* const* list = nullptr; // the pack's puzzles, ended by a null pointer
    int32_t qix = 0;          // 0-based index of the question
    std::string customPuzzle; // the puzzle of a custom game, 81 characters

    // The key the set's statistics are counted under.
    const std::string& statisticsKey() const { return statPostFix; }
    // Packs and the daily set number their questions; the title shows the number.
    bool numbered() const { return mode == GameMode::Pack || mode == GameMode::Daily; }
};

// Told the choice as it now stands whenever playing changed it.
using PuzzleChoiceChanged = std::function<void(const PuzzleChoice&)>;

// What the set chosen last in the run hands on to the next choice: a mode
// sets only what is its own, and a daily question keeps the level and the
// statistics suffix of the set before it, a random or rank game the
// question number last opened. The saved record writes all three, the
// daily challenge's level tasks read the level, and the statistics screen
// first shows the set last chosen.
struct PreviousSet {
    int32_t difficulty = 0;
    std::string statPostFix;
    int32_t qix = 0;
};
const PreviousSet& previousSet();
// `choice` is now the set chosen last (opened, entered, or moved on by "next").
void notePreviousSet(const PuzzleChoice& choice);
// Back to the state of a fresh run (tests).
void forgetPreviousSet();
