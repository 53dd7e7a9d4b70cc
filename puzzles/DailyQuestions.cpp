/*
 * Generates the missing questions of today's set from the local date and stores the whole set. The
 * short form passes the engine's clock, the settings store and g_dailyQuestions to the long one.
 */
#include "puzzles/DailyQuestions.h"

#include "app/Global.h"
#include "app/Keys.h"
#include "engine/Clock.h"
#include "engine/Engine.h"

void genDailyQuestionsIfEmpty(const engine::Clock& clock, engine::Store& store,
                              std::vector<std::string>& questions) {
    const engine::CalendarTime today = clock.localNow();
    fillDailyQuestions(questions, dailySeed(today.year, today.month, today.day));
    // Indexing up to 9 is valid because fillDailyQuestions has resized the list to ten.
    for (int j = 0; j < kNumDailyQuestions; ++j) keys::todayQ(j).set(store, questions[j]);
}

void genDailyQuestionsIfEmpty() {
    genDailyQuestionsIfEmpty(engine::engine().clock(), keys::store(), g_dailyQuestions);
}

std::string dailyQuestion(int i) {
    if (i < 0 || i >= static_cast<int>(g_dailyQuestions.size())) return "";
    return g_dailyQuestions[i];
}
