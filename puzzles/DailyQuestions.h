// Today's ten daily questions: made on the device from the local date, so
// every device yields the same ten puzzles on the same date.
//
// The core here needs only the board engine (the engine CLI uses it); the
// game's side, with the clock, the store and g_dailyQuestions, is
// genDailyQuestionsIfEmpty() and the daily screen's job at the end.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "board/BBoard99.h"
#include "puzzles/Levels.h"

namespace engine {
class Clock;
class Store;
}  // namespace engine

constexpr int kNumDailyQuestions = 10;

// Question i (0-based) is made with row i: 1-2 like Random Beginner, 3-5 like
// Random Easy, 6-8 like Random Normal, 9-10 like Random Hard.
inline constexpr GenParams g_gqTable[kNumDailyQuestions] = {
    {30, 0, 100},   {30, 0, 100},   {81, 0, 100},   {81, 0, 100},     {81, 0, 100},
    {81, 100, 1000}, {81, 100, 1000}, {81, 100, 1000}, {81, 1000, 10000}, {81, 1000, 10000},
};

// The seed of a local date (year as written, month 1..12, day 1..31):
// D + 31 x (12 x (year - 1900) + month - 1) + 706831. 2024-01-15 -> 752974.
constexpr int dailySeed(int year, int month, int day) {
    return day + 31 * (12 * (year - 1900) + (month - 1)) + 706831;
}

// Seeds the engine generator with `seed`, then fills each empty entry of
// `questions` in order with a puzzle of its g_gqTable row (qText form). A
// non-empty entry stays and draws nothing. The list is made 10 long first.
inline void fillDailyQuestions(std::vector<std::string>& questions, int seed) {
    questions.resize(kNumDailyQuestions);
    BBoard99 board;
    BBoard99::setSeed(seed);
    for (int i = 0; i < kNumDailyQuestions; ++i) {
        if (!questions[i].empty()) continue;
        const GenParams& row = g_gqTable[i];
        board.genQuest(row.limit, row.minScore, row.maxScore);
        questions[i] = board.qText();
    }
}

// Fills the empty entries of `questions` from today's date on `clock`, then
// stores all ten under "todayQ0".."todayQ9", on the calling thread.
void genDailyQuestionsIfEmpty(const engine::Clock& clock, engine::Store& store,
                              std::vector<std::string>& questions);

// The same away from the frame, for the daily screen: the empty entries of
// g_dailyQuestions are made by a PuzzleJob (a worker thread on the desktop,
// steps on the main loop in the browser build), the same puzzles as above.
// There is one job for the process: it goes on when the screen is left and
// is picked up at the next opening. The store takes the ten, and `day` under
// "today", only once all ten are made, so until then it holds the earlier
// day whole, and a game ended meanwhile makes the day's questions again.
//
// Starts the job for today's date unless the job in hand is today's; with
// no empty entry, stores the ten and `day` at once. Returns at once.
void startDailyQuestions(const std::string& day);
// Steps the job (browser build), copies the entries made so far into
// g_dailyQuestions and, once all ten are there, stores them and ends the
// job. True while the job goes on.
bool pumpDailyQuestions(int64_t stepMicros);
// The same, waiting until all ten are there (tools and tests).
void finishDailyQuestions();

// Today's question i from g_dailyQuestions; empty when there is none.
std::string dailyQuestion(int i);
