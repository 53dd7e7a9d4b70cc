/*
 * Makes the day's ten puzzles from a seed derived from the local date, either directly or through
 * a job that runs across frames. The job path shares one pending day: starting fills it, each pump
 * copies finished puzzles into g_dailyQuestions, and the pump that finds the job ready stores them
 * and drops the job. Finishing early is a wait followed by one last pump.
 */
#include "puzzles/DailyQuestions.h"

#include "app/Global.h"
#include "app/Keys.h"
#include "engine/Clock.h"
#include "engine/Engine.h"
#include "engine/Store.h"
#include "puzzles/PuzzleJob.h"

#include <memory>

namespace {

// Indexes without a check, so `questions` must already hold ten entries.
void storeAll(engine::Store& store, const std::vector<std::string>& questions) {
    for (int j = 0; j < kNumDailyQuestions; ++j) keys::todayQ(j).set(store, questions[j]);
}

struct PendingDay {
    int seed = 0;
    std::string day;
    std::unique_ptr<PuzzleJob> job;
};

PendingDay& pendingDay() {
    static PendingDay day;
    return day;
}

// The ten, then the day they are of: a game ended between the two still
// names the earlier day, and makes this day's questions again.
void storeDay(const std::string& day) {
    storeAll(keys::store(), g_dailyQuestions);
    keys::today.set(day);
    keys::store().flush();
}

int todaysSeed(const engine::Clock& clock) {
    const engine::CalendarTime today = clock.localNow();
    return dailySeed(today.year, today.month, today.day);
}

}  // namespace

void genDailyQuestionsIfEmpty(const engine::Clock& clock, engine::Store& store,
                              std::vector<std::string>& questions) {
    fillDailyQuestions(questions, todaysSeed(clock));
    storeAll(store, questions);
}

void startDailyQuestions(const std::string& dayText) {
    PendingDay& day = pendingDay();
    const int seed = todaysSeed(engine::engine().clock());
    // Entries added here are empty, so a short list counts as missing questions below.
    g_dailyQuestions.resize(kNumDailyQuestions);
    // An equal seed means the same date, so the running job is kept and only its finished puzzles
    // are collected.
    if (day.job && day.seed == seed) {
        pumpDailyQuestions(0);
        return;
    }
    day.job.reset();
    bool missing = false;
    for (const std::string& q : g_dailyQuestions) missing = missing || q.empty();
    if (!missing) {
        storeDay(dayText);
        return;
    }
    day.seed = seed;
    day.day = dayText;
    day.job = std::make_unique<PuzzleJob>(std::vector<GenParams>(std::begin(g_gqTable), std::end(g_gqTable)),
                                          static_cast<uint32_t>(seed), g_dailyQuestions);
}

bool pumpDailyQuestions(int64_t stepMicros) {
    PendingDay& day = pendingDay();
    if (!day.job) return false;
    if (stepMicros > 0) day.job->step(stepMicros);
    g_dailyQuestions.resize(kNumDailyQuestions);
    // Only empty entries are filled; a question already there is not replaced.
    for (int i = 0; i < kNumDailyQuestions; ++i)
        if (g_dailyQuestions[i].empty() && day.job->has(i)) g_dailyQuestions[i] = day.job->puzzle(i);
    if (!day.job->ready()) return true;
    day.job.reset();
    // Uses the day saved at the start, because the job may end after midnight.
    storeDay(day.day);
    return false;
}

void finishDailyQuestions() {
    PendingDay& day = pendingDay();
    if (!day.job) return;
    day.job->finish();
    pumpDailyQuestions(0);
}

std::string dailyQuestion(int i) {
    if (i < 0 || i >= static_cast<int>(g_dailyQuestions.size())) return "";
    return g_dailyQuestions[i];
}
